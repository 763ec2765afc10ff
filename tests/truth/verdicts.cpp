#include "verdicts.h"

#include <cstdlib>

const char *verdict_name(verdict v)
{
    static const char *const NAMES[] = {"agreed", "differed", "by design", "beyond this cmd"};
    return NAMES[(int)v];
}

shell_kind shell_of(const std::string &wine_version)
{
    if (wine_version.empty())
        return shell_kind::windows;
    // Only the releases measured: a point release of one counts as it.
    char *end = nullptr;
    long major = std::strtol(wine_version.c_str(), &end, 10);
    if (end[0] != '.' || end[1] != '0' || (end[2] != 0 && end[2] != '.'))
        return shell_kind::other_wine;
    return major == 8 ? shell_kind::wine_8_0 : major == 10 ? shell_kind::wine_10_0
                                                           : shell_kind::other_wine;
}

std::vector<reason> reasons_for(shell_kind shell, const truth_case &c)
{
    std::vector<reason> reasons = {
        // A shell may pass such a match over, or try to run it and stop:
        // Wine 10.0's goes on, 8.0's ends the search (measured). Microsoft
        // documents neither for Windows' cmd, so both are offered there.
        {verdict::by_design, L"a folder or an extensionless file counts as a hit",
         {rule_change::no_folder_hits, rule_change::folder_ends_search}},
        {verdict::by_design, L"a dotted last part gets no extension",
         {rule_change::dotted_gets_extensions}},
        {verdict::by_design, L"a relative name with a folder part is also tried under the list",
         {rule_change::relative_not_under_list}},
        // A shell may stop where pathseek's limit sets a folder aside, or,
        // being long-path aware, run the file there.
        {verdict::by_design,
         L"a list folder too long to join with the name is passed over, and a hit whose full"
         L" path does not fit 259 units is no answer",
         {rule_change::stops_at_limit, rule_change::sees_past_limit}},
    };
    // Measured under Wine 8.0 and 10.0 with a program and a script of each
    // name on PATH (echo, ver, vol, dir, set, assoc, ftype, type, verify,
    // rem, help, more, path, cls): the bare name, in any case, runs cmd's
    // own command and no file. Typed with an extension (echo.exe), 8.0
    // still runs its own command for every one of them (echo.exe prints
    // "exe"), where 10.0 runs the file. What Windows' cmd does with an
    // extension the test decides there, and a difference shows in full.
    if (c.own == own_name::bare ||
        (c.own == own_name::with_extension && shell == shell_kind::wine_8_0))
        reasons.push_back({verdict::by_design, L"cmd runs its own command for this name",
                           {rule_change::runs_own_command}});

    // Windows documents none of these; there such a case must agree, or be
    // by design.
    if (shell == shell_kind::wine_8_0) {
        // Measured: 8.0 runs nothing from an element after a leading or a
        // doubled ";" (status 0, no message); 10.0 goes on. Each version's
        // limit as measured is search_rule.cpp's wine_limit_step.
        reasons.push_back({verdict::beyond,
                           L"Wine 8.0's cmd ends its search at an empty element of PATH",
                           {rule_change::ends_at_empty_element}});
        reasons.push_back({verdict::beyond,
                           L"Wine 8.0's cmd has a limit of its own where it joins a folder and the"
                           L" name into 260 units or more",
                           {rule_change::stops_at_long_join_wine8}});
    }
    if (shell == shell_kind::wine_10_0) {
        reasons.push_back({verdict::beyond,
                           L"Wine 10.0's cmd has a limit of its own where it joins a folder and the"
                           L" name into 260 units or more",
                           {rule_change::stops_at_long_join_wine10}});
        // Measured with an e acute typed upper case for a file that stores
        // it lower case: 10.0 runs nothing (status 9009) where it adds the
        // extension, and runs the file typed with its extension; 8.0 runs
        // it either way.
        reasons.push_back({verdict::beyond,
                           L"Wine 10.0's cmd misses a letter beyond ASCII typed in another case"
                           L" where it adds the extension",
                           {rule_change::misses_letter_in_other_case}});
    }
    return reasons;
}

std::vector<changed_answer> changed_answers(const std::vector<reason> &reasons,
                                            const truth_case &c, const std::wstring &cwd,
                                            const file_probe &probe)
{
    std::vector<changed_answer> changed;
    for (const reason &each : reasons) {
        changed_answer answer = {&each, {}};
        for (rule_change change : each.changes)
            answer.files.push_back(search_rule(c, cwd, change, probe).file);
        changed.push_back(answer);
    }
    return changed;
}

judgement judge(const answer &cmd, const std::vector<const answer *> &programs,
                const std::wstring &rule_file, bool rule_from_list,
                const std::vector<changed_answer> &changed)
{
    bool differed = false;
    const wchar_t *design = nullptr, *beyond = nullptr;
    for (const answer *program : programs) {
        // A hit through the list is printed as a full path; a relative one
        // would name another file wherever the caller stands.
        bool in_form = program->readable && (!rule_from_list || program->full_path);
        bool agrees = cmd.readable && in_form && same_file(program->file, cmd.file);
        if (agrees)
            continue;
        if (!cmd.readable || !in_form || !same_file(program->file, rule_file)) {
            differed = true;
            continue;
        }
        const changed_answer *match = nullptr;
        for (const changed_answer &each : changed)
            for (const std::wstring &file : each.files)
                if (!match && same_file(file, cmd.file))
                    match = &each;
        if (!match)
            differed = true;
        else if (match->from->outcome == verdict::beyond)
            beyond = beyond ? beyond : match->from->why;
        else
            design = design ? design : match->from->why;
    }
    judgement j;
    if (differed)
        j.outcome = verdict::differed;
    else if (beyond)
        j = {verdict::beyond, beyond};
    else if (design)
        j = {verdict::by_design, design};
    return j;
}
