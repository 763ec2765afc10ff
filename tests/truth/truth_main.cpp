// The truth test: on random trees, the file that the system's own cmd.exe
// runs for a name against the file that pathseek.exe and pathseek-ed2.exe
// name for it, with the same environment and current folder, and
// pathseek-ed1.exe where PATHEXT is its fixed list. Every
// difference is printed with what it takes to repeat it by hand; the
// closing line counts the cases, and the status is 1 when any differed.
//
//   truth_test [--seed N] [--cases N] [--all]
//
// --all reports every case, each with its verdict, not only the
// differences.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/reference_models.h"
#include "../support/run_program.h"
#include "answers.h"
#include "search_rule.h"
#include "truth_case.h"
#include "truth_tree.h"

namespace {

constexpr unsigned CASES_PER_TREE = 10;

// The joins of a long folder with the name that the trees draw.
constexpr unsigned SHORTEST_DRAWN_JOIN = 255, LONGEST_DRAWN_JOIN = 265;

enum class verdict { agreed, differed, by_design, beyond };

const char *const VERDICT_NAMES[] = {"agreed", "differed", "by design", "beyond this cmd"};

struct case_result {
    verdict outcome = verdict::agreed;
    const wchar_t *why = nullptr;  // the rule or the shell's limit, by design or beyond
    std::wstring report;  // for a difference: everything needed to repeat it
    bool cmd_ran = false;
    bool ed1_compared = false;
    size_t longest_join = 0;  // the longest join that the search rule reached
    where_line where = where_line::none;
};

struct setup {
    unsigned seed = 1;
    unsigned cases = 400;
    std::wstring cmd, where, probe, ed3, ed2, ed1;
    bool has_where = false;
    bool every_case = false;  // --all: report every case, not only the differences
    // Wine's cmd before 10.0 stops its search at the first empty element
    // of PATH (8.0 measured; 10.0 goes on, measured). Windows documents
    // nothing of it; there such a case must agree like any other.
    bool cmd_stops_at_empty_element = false;
    // Wine's cmd may run nothing where a path it forms for the name
    // reaches MAX_PATH units (8.0 and 10.0 measured; below).
    // Windows documents no such limit of its cmd; there such a case must
    // agree, or be by design.
    bool cmd_is_wines = false;
    // Wine 10.0's cmd runs nothing when it adds an extension to a name
    // whose letter beyond ASCII is typed in another case than stored
    // (measured with an e acute typed upper case for a file that stores
    // it lower case; 8.0 runs it, and so does 10.0 when the name is typed
    // with its extension). Windows documents nothing of it; there such a
    // case must agree.
    bool cmd_misses_letter_case = false;
    wchar_t letter = 0;
};

// A non-ASCII letter that this system's ANSI code page holds, so that the
// programs can print the tree's path exactly.
wchar_t pick_letter()
{
    for (wchar_t letter : {L'\u00e9', L'\u00fc', L'\u30a2', L'\u0436'})
        if (ansi_holds(std::wstring(1, letter)))
            return letter;
    return L'\u00e9';
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The rules by which pathseek names another file than cmd runs: the case
// is by design only when pathseek's answer is the rule's file and one of
// them explains the difference.
const wchar_t *design_rule(const truth_case &c, const rule_answer &rule, const answer &cmd)
{
    if (!rule.file.empty() && rule.runs_nothing)
        return L"a folder or an extensionless file counts as a hit";
    std::wstring typed_last = last_part(c.typed);
    if (typed_last.find(L'.') != std::wstring::npos && !cmd.file.empty() &&
        !same_file(last_part(cmd.file), typed_last))
        return L"a dotted last part gets no extension";
    if (c.typed.find_first_of(L"\\/") != std::wstring::npos && !says_where_it_stands(c.typed) &&
        rule.from_list)
        return L"a relative name with a folder part is also tried under the list";
    if (rule.limit_element && (rule.file.empty() || rule.element >= rule.limit_element))
        return L"a list folder too long to join with the name is passed over, and a hit whose"
               L" full path does not fit 259 units ends the search";
    return nullptr;
}

// Whether Wine's cmd, looking for the name where it stands or under an
// element of PATH, may join it with an extension of PATHEXT into a path
// of MAX_PATH units or more, counted as written: the current folder, the
// element (a relative one after the current folder, its "." and ".." and
// a trailing "\" kept), the name. Measured: both 8.0 and 10.0 then run the
// file now and then, and more often nothing, ending the search; 10.0 runs
// nothing at all when the current folder joined with the name as typed
// reaches MAX_PATH, and 8.0 prints "File name is too long." at a relative
// element that does. A relative element ending in "\" that reaches into a
// long folder ran nothing at 259 units of full path, where one without
// ran the file.
bool joins_past_max_path(const truth_tree &tree, const truth_case &c)
{
    size_t extension = 0;
    for (const std::wstring &token : reference_tokens(c.pathext))
        extension = std::max(extension, token.size());
    std::vector<std::wstring> places = {resolve(tree.cwd, c.typed)};
    if (!says_where_it_stands(c.typed))
        for (const std::wstring &element : reference_elements(c.path))
            if (!element.empty())
                places.push_back(resolve(resolve(tree.cwd, element), c.typed));
    for (const std::wstring &place : places)
        if (place.size() + extension >= MAX_PATH)
            return true;
    return false;
}

// The limits of this cmd that leave a case undecided: it ran nothing where
// the programs name a file, for a reason of its own.
const wchar_t *shell_limit(const setup &s, const truth_tree &tree, const truth_case &c,
                           const rule_answer &rule, const answer &cmd)
{
    if (!cmd.readable || !cmd.file.empty())
        return nullptr;
    if (s.cmd_misses_letter_case && c.letter_in_other_case && !rule.file.empty() &&
        last_part(rule.file).size() > last_part(c.typed).size())
        return L"Wine's cmd from 10.0 on misses a letter beyond ASCII typed in another case";
    if (s.cmd_is_wines && joins_past_max_path(tree, c))
        return L"Wine's cmd runs nothing where it joins the name and an extension to a folder"
               L" into 260 units or more";
    return nullptr;
}

std::wstring describe(const answer &a)
{
    std::wstring text = a.file.empty() ? (a.readable ? L"(none)" : L"(unreadable)") : a.file;
    std::wstring written = a.written;
    while (!written.empty() && (written.back() == L'\n' || written.back() == L'\r'))
        written.pop_back();
    return text + L"  [status " + std::to_wstring(a.status) + L", wrote \"" + written + L"\"]";
}

case_result run_case(const setup &s, const truth_tree &tree, const truth_case &c, unsigned number)
{
    answer cmd = shell_answer(s.cmd, tree, c);
    answer ed3 = program_answer(s.ed3, tree, c);
    answer ed2 = program_answer(s.ed2, tree, c);
    case_result r;
    r.ed1_compared = classic_pathext(c.pathext);
    answer ed1 = r.ed1_compared ? program_answer(s.ed1, tree, c) : answer();
    rule_answer rule = search_rule(c, tree.cwd);
    std::wstring rule_file = rule.file.empty() ? std::wstring() : canonical(rule.file);
    r.longest_join = rule.longest_join;

    r.cmd_ran = cmd.readable && !cmd.file.empty();
    if (s.has_where && r.cmd_ran)
        r.where = where_answer(s.where, tree, c, cmd.file);

    const wchar_t *design = nullptr, *limit = nullptr;
    bool differed = false, beyond = false, by_design = false;
    std::vector<const answer *> programs = {&ed3, &ed2};
    if (r.ed1_compared)
        programs.push_back(&ed1);
    for (const answer *program : programs) {
        bool agrees = cmd.readable && program->readable && same_file(program->file, cmd.file);
        bool follows_rule = program->readable && same_file(program->file, rule_file);
        if (!follows_rule) {
            differed = differed || !agrees;
        } else if (c.empty_element && s.cmd_stops_at_empty_element) {
            beyond = true;
            limit = L"Wine's cmd before 10.0 ends its search at an empty element of PATH";
        } else if (agrees) {
            continue;
        } else if (const wchar_t *rule_why = design_rule(c, rule, cmd)) {
            by_design = true;
            design = rule_why;
        } else if (const wchar_t *shell_why = shell_limit(s, tree, c, rule, cmd)) {
            beyond = true;
            limit = shell_why;
        } else {
            differed = true;
        }
    }
    r.outcome = differed    ? verdict::differed
                : beyond    ? verdict::beyond
                : by_design ? verdict::by_design
                            : verdict::agreed;
    r.why = r.outcome == verdict::beyond      ? limit
            : r.outcome == verdict::by_design ? design
                                              : nullptr;
    if (r.outcome != verdict::differed && !s.every_case)
        return r;

    std::wstring &t = r.report;
    std::string name = VERDICT_NAMES[(int)r.outcome];
    t = std::wstring(name.begin(), name.end()) + L": seed " + std::to_wstring(s.seed) +
        L", case " + std::to_wstring(number) + L", typed \"" + c.typed + L"\"\n";
    if (r.why)
        t += L"  " + std::wstring(name.begin(), name.end()) + L": " + r.why + L"\n";
    t += L"  current folder: " + tree.cwd + L"\n";
    t += L"  PATH=" + c.path + L"\n  PATHEXT=" + c.pathext + L"\n  the tree (" +
         tree.dir->root() + L"):";
    for (const std::wstring &entry : tree.entries)
        t += L" " + entry;
    t += L"\n  cmd.exe:          " + describe(cmd);
    t += L"\n  pathseek.exe:     " + describe(ed3);
    t += L"\n  pathseek-ed2.exe: " + describe(ed2);
    if (r.ed1_compared)
        t += L"\n  pathseek-ed1.exe: " + describe(ed1);
    t += L"\n  the rule:         " + (rule_file.empty() ? std::wstring(L"(none)") : rule_file) +
         L"\n";
    return r;
}

bool parse_number(const char *text, unsigned *value)
{
    char *end = nullptr;
    unsigned long n = std::strtoul(text, &end, 10);
    if (!*text || *end || n > 0xFFFFFFFFul)
        return false;
    *value = (unsigned)n;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    setup s;
    for (int k = 1; k < argc; k++) {
        bool ok = k + 1 < argc;
        if (std::strcmp(argv[k], "--all") == 0)
            s.every_case = ok = true;
        else if (ok && std::strcmp(argv[k], "--seed") == 0)
            ok = parse_number(argv[++k], &s.seed);
        else if (ok && std::strcmp(argv[k], "--cases") == 0)
            ok = parse_number(argv[++k], &s.cases) && s.cases > 0;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: truth_test [--seed N] [--cases N] [--all]\n");
            return 2;
        }
    }

    // cmd.exe is taken from the system folder, never through PATH.
    std::wstring system = system_directory();
    s.cmd = system + L"\\cmd.exe";
    s.where = system + L"\\where.exe";
    s.has_where = exists(s.where);
    s.probe = program_path(L"truth_probe.exe");
    s.ed3 = program_path(L"pathseek.exe");
    s.ed2 = program_path(L"pathseek-ed2.exe");
    s.ed1 = program_path(L"pathseek-ed1.exe");
    for (const std::wstring &needed : {s.cmd, s.probe, s.ed3, s.ed2, s.ed1})
        if (!exists(needed)) {
            std::printf("truth test: %s is missing\n", utf8_bytes(needed).c_str());
            return 1;
        }
    std::string wine = wine_version();
    s.cmd_stops_at_empty_element = !wine.empty() && std::atoi(wine.c_str()) < 10;
    s.cmd_is_wines = !wine.empty();
    s.cmd_misses_letter_case = !wine.empty() && std::atoi(wine.c_str()) >= 10;
    s.letter = pick_letter();
    std::printf("truth test: %u cases, seed %u, %s, %s\n", s.cases, s.seed,
                utf8_bytes(s.cmd).c_str(), platform_description().c_str());
    std::fflush(stdout);

    // Trees are independent, so several are worked at once; each has an
    // engine of its own, seeded from the run's seed and its number, and
    // the results keep the cases' order.
    DWORD started = GetTickCount();
    unsigned trees = (s.cases + CASES_PER_TREE - 1) / CASES_PER_TREE;
    std::vector<case_result> results(s.cases);
    std::atomic<unsigned> next_tree(0);
    auto work = [&] {
        for (unsigned t; (t = next_tree++) < trees;) {
            std::seed_seq seeds{s.seed, t};
            std::mt19937 rng(seeds);
            truth_tree tree = make_truth_tree(rng, t, s.probe, s.letter);
            for (unsigned k = t * CASES_PER_TREE; k < s.cases && k < (t + 1) * CASES_PER_TREE; k++)
                results[k] = run_case(s, tree, draw_truth_case(rng, tree), k);
        }
    };
    unsigned workers = std::thread::hardware_concurrency();
    workers = workers < 2 ? 4 : workers > 4 ? 8 : 2 * workers;
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < workers; k++)
        pool.emplace_back(work);
    for (std::thread &thread : pool)
        thread.join();

    unsigned counts[4] = {}, cmd_ran = 0, where_agreed = 0, where_silent = 0, ed1_cases = 0;
    unsigned joins[LONGEST_DRAWN_JOIN - SHORTEST_DRAWN_JOIN + 1] = {};
    // The reasons, each with its verdict and count: by design first, then
    // beyond this cmd, each in the order first met.
    struct reason {
        verdict outcome;
        const wchar_t *why;
        unsigned count;
    };
    std::vector<reason> reasons;
    for (const case_result &r : results) {
        counts[(int)r.outcome]++;
        cmd_ran += r.cmd_ran;
        ed1_cases += r.ed1_compared;
        where_agreed += r.where == where_line::same_file;
        where_silent += r.cmd_ran && r.where == where_line::none;
        if (r.longest_join >= SHORTEST_DRAWN_JOIN && r.longest_join <= LONGEST_DRAWN_JOIN)
            joins[r.longest_join - SHORTEST_DRAWN_JOIN]++;
        if (!r.report.empty())
            std::printf("%s", utf8_bytes(r.report).c_str());
        if (!r.why)
            continue;
        size_t k = 0;
        while (k < reasons.size() && reasons[k].why != r.why)
            k++;
        if (k == reasons.size())
            reasons.push_back({r.outcome, r.why, 0});
        reasons[k].count++;
    }
    std::stable_sort(reasons.begin(), reasons.end(), [](const reason &a, const reason &b) {
        return (int)a.outcome < (int)b.outcome;
    });
    for (const reason &each : reasons)
        std::printf("%s, %u: %s\n", VERDICT_NAMES[(int)each.outcome], each.count,
                    utf8_bytes(each.why).c_str());
    std::printf("long folders: cases whose search reached a join of");
    for (unsigned k = 0; k <= LONGEST_DRAWN_JOIN - SHORTEST_DRAWN_JOIN; k++)
        std::printf(" %u units: %u%s", SHORTEST_DRAWN_JOIN + k, joins[k],
                    k < LONGEST_DRAWN_JOIN - SHORTEST_DRAWN_JOIN ? "," : "\n");
    std::printf("pathseek-ed1.exe: compared in %u cases, where PATHEXT is its own list\n",
                ed1_cases);
    std::printf("truth test: %.1f s, cmd ran a file in %u cases\n",
                (GetTickCount() - started) / 1000.0, cmd_ran);
    if (s.has_where)
        std::printf("where.exe: its first line named the file that cmd ran in %u of %u cases"
                    " (it printed nothing in %u)\n",
                    where_agreed, cmd_ran, where_silent);
    std::printf("%u agreed, %u differed, %u by design, %u beyond this cmd\n",
                counts[(int)verdict::agreed], counts[(int)verdict::differed],
                counts[(int)verdict::by_design], counts[(int)verdict::beyond]);
    return counts[(int)verdict::differed] ? 1 : 0;
}
