#include "verdicts.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "../support/code_page.h"

namespace {

std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

// An own name: the typed name without its extension.
std::wstring own_of(const truth_case &c)
{
    return lower(c.typed.substr(0, c.typed.find(L'.')));
}

run_choice choice_of(choice which, const std::wstring &own, own_name form,
                     const std::vector<way> &ways)
{
    run_choice c;
    c.which = which;
    c.own = own;
    c.form = form;
    c.ways = ways;
    return c;
}

// The run's choices: each of the rule's, and each own name with each form
// typed.
std::vector<run_choice> run_choices(shell_kind shell, const std::vector<judged_case> &cases)
{
    std::vector<run_choice> choices;
    for (int k = 0; k < (int)choice::own_command; k++)
        choices.push_back(choice_of((choice)k, L"", own_name::no, ways_offered(shell, (choice)k)));
    for (const judged_case &k : cases) {
        if (k.c.own == own_name::no)
            continue;
        bool known = false;
        for (const run_choice &c : choices)
            known = known || (c.which == choice::own_command && c.own == own_of(k.c) &&
                              c.form == k.c.own);
        if (!known)
            choices.push_back(choice_of(choice::own_command, own_of(k.c), k.c.own,
                                        ways_offered(shell, choice::own_command, k.c.own)));
    }
    return choices;
}

// The run's choice of each choice in play for a case.
std::vector<int> keys_of(const std::vector<run_choice> &choices, const judged_case &k)
{
    std::vector<int> keys;
    for (choice which : k.table.in_play) {
        int key = (int)which;
        if (which == choice::own_command)
            for (size_t n = 0; n < choices.size(); n++)
                if (choices[n].which == which && choices[n].own == own_of(k.c) &&
                    choices[n].form == k.c.own)
                    key = (int)n;
        keys.push_back(key);
    }
    return keys;
}

// What a case shows before the solve: which combinations explain it, which
// choices its answer turns on, and the ways on those that explain it.
case_facts facts_of(const judged_case &k, const std::vector<int> &keys)
{
    case_facts f;
    f.keys = keys;
    for (const rule_answer &a : k.table.answers)
        f.explained.push_back(explains(a, k.cmd));
    for (size_t p = 0; p < keys.size(); p++)
        f.turns.push_back(turns_on(k.table, p));
    for (size_t position = 0; position < f.explained.size(); position++) {
        // Each once: a choice that the answer does not turn on at its
        // first way.
        std::vector<size_t> places = places_of(k.table, position), need;
        bool once = true;
        for (size_t p = 0; p < places.size(); p++) {
            if (f.turns[p])
                need.push_back(places[p]);
            else
                once = once && places[p] == 0;
        }
        if (once && f.explained[position])
            f.needs.push_back(need);
    }
    return f;
}

// A case as the solve sees it: the run's choices that its answer turns
// on, and the ways on them that explain it.
struct evidence {
    size_t number;
    std::vector<int> choices;
    const std::vector<std::vector<size_t>> *needs;
};

// The ways still open to each of the run's choices.
using open_ways = std::vector<std::vector<bool>>;

// Takes from each choice not in conflict the ways that no combination of
// the cases holds any more, until none goes; a choice in conflict holds
// any way. False where a choice has none left.
bool narrow(open_ways &open, const std::vector<const evidence *> &cases,
            const std::vector<bool> &conflicted)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (const evidence *e : cases) {
            std::vector<std::vector<bool>> held(e->choices.size());
            for (size_t k = 0; k < e->choices.size(); k++)
                held[k].assign(open[e->choices[k]].size(), false);
            for (const std::vector<size_t> &ways : *e->needs) {
                bool all_open = true;
                for (size_t k = 0; k < ways.size(); k++)
                    all_open = all_open && (conflicted[e->choices[k]] ||
                                            open[e->choices[k]][ways[k]]);
                if (all_open)
                    for (size_t k = 0; k < ways.size(); k++)
                        held[k][ways[k]] = true;
            }
            for (size_t k = 0; k < e->choices.size(); k++) {
                if (conflicted[e->choices[k]])
                    continue;
                std::vector<bool> &ways = open[e->choices[k]];
                bool any = false;
                for (size_t w = 0; w < ways.size(); w++) {
                    changed = changed || (ways[w] && !held[k][w]);
                    ways[w] = ways[w] && held[k][w];
                    any = any || ways[w];
                }
                if (!any)
                    return false;
            }
        }
    }
    return true;
}

// Far more than the narrowing ever leaves to try: a search that needs
// more counts as finding nothing, which shows as a conflict, never as a
// pass.
constexpr unsigned MOST_STEPS = 100000;

// Takes one way on each choice not in conflict from first on, the
// earliest open one that leaves every case explained.
bool settle(open_ways &open, size_t first, const std::vector<const evidence *> &cases,
            const std::vector<bool> &conflicted, unsigned *steps)
{
    while (first < open.size() && conflicted[first])
        first++;
    if (first == open.size())
        return true;
    for (size_t w = 0; w < open[first].size(); w++) {
        if (!open[first][w])
            continue;
        if (++*steps > MOST_STEPS)
            return false;
        open_ways tried = open;
        tried[first].assign(tried[first].size(), false);
        tried[first][w] = true;
        if (narrow(tried, cases, conflicted) && settle(tried, first + 1, cases, conflicted, steps)) {
            open = tried;
            return true;
        }
    }
    return false;
}

// Whether one way on each choice not in conflict explains every case;
// *taken then holds the place of each, -1 for a choice in conflict.
bool solve(const std::vector<run_choice> &choices, const std::vector<const evidence *> &cases,
           const std::vector<bool> &conflicted, std::vector<int> *taken)
{
    open_ways open;
    for (const run_choice &c : choices)
        open.push_back(std::vector<bool>(c.ways.size(), true));
    unsigned steps = 0;
    if (!narrow(open, cases, conflicted) || !settle(open, 0, cases, conflicted, &steps))
        return false;
    if (taken) {
        taken->clear();
        for (size_t k = 0; k < open.size(); k++)
            taken->push_back(conflicted[k] ? -1
                                           : (int)(std::find(open[k].begin(), open[k].end(), true) -
                                                   open[k].begin()));
    }
    return true;
}

// The run's ways: solved over all the cases; where they cannot be, a
// smallest set of cases that still cannot, found by leaving out each case
// in turn and keeping it out where the rest still conflict, is set aside
// and its choices are in conflict. The cases that turn on more choices are
// left out first, so that a conflict takes in as few choices as it can.
// Returns the cases still solved.
std::vector<bool> take_ways(run_judgement *j, const std::vector<evidence> &all)
{
    std::vector<bool> conflicted(j->choices.size()), solved(j->facts.size());
    std::vector<const evidence *> left;
    for (const evidence &e : all)
        left.push_back(&e);
    std::stable_sort(left.begin(), left.end(), [](const evidence *a, const evidence *b) {
        return a->choices.size() > b->choices.size();
    });
    std::vector<int> taken;
    while (!solve(j->choices, left, conflicted, &taken)) {
        std::vector<const evidence *> set = left;
        for (size_t k = 0; k < set.size();) {
            std::vector<const evidence *> without = set;
            without.erase(without.begin() + (std::ptrdiff_t)k);
            if (solve(j->choices, without, conflicted, nullptr))
                k++;
            else
                set = without;
        }
        std::sort(set.begin(), set.end(),
                  [](const evidence *a, const evidence *b) { return a->number < b->number; });
        conflict c;
        for (const evidence *e : set) {
            c.cases.push_back(e->number);
            for (int key : e->choices)
                if (std::find(c.choices.begin(), c.choices.end(), key) == c.choices.end())
                    c.choices.push_back(key);
            left.erase(std::find(left.begin(), left.end(), e));
        }
        std::sort(c.choices.begin(), c.choices.end());
        for (int key : c.choices)
            conflicted[key] = true;
        j->conflicts.push_back(c);
    }
    for (size_t k = 0; k < j->choices.size(); k++)
        j->choices[k].taken = taken[k];
    for (const evidence *e : left)
        solved[e->number] = true;
    return solved;
}

// Whether places hold the run's way on every choice not in conflict but
// the choice in play at skip.
bool under_run(const run_judgement &j, const case_facts &f, const std::vector<size_t> &places,
               size_t skip = SIZE_MAX)
{
    for (size_t p = 0; p < places.size(); p++) {
        int taken = j.choices[f.keys[p]].taken;
        if (p != skip && taken >= 0 && places[p] != (size_t)taken)
            return false;
    }
    return true;
}

// The case under the run's ways: their combination, and the choices that
// its answer turns on there.
void place_under_run(const run_judgement &j, const judged_case &k, case_facts *f)
{
    std::vector<size_t> places(f->keys.size());
    for (size_t p = 0; p < places.size(); p++)
        places[p] = (size_t)std::max(j.choices[f->keys[p]].taken, 0);
    f->run_position = combination(k.table, places);
    for (size_t p = 0; p < places.size(); p++)
        f->turns_under_run.push_back(turns_on(k.table, p, [&](const std::vector<size_t> &at) {
            return under_run(j, *f, at, p);
        }));
}

// Whether the way at place w of the choice in play at p, with the run's
// ways on the others, explains the case.
bool explained_with(const run_judgement &j, const judged_case &k, const case_facts &f, size_t p,
                    size_t w)
{
    for (size_t position = 0; position < f.explained.size(); position++) {
        std::vector<size_t> places = places_of(k.table, position);
        if (places[p] == w && f.explained[position] && under_run(j, f, places, p))
            return true;
    }
    return false;
}

// The place of the run's choice key among a case's choices in play.
size_t place_of(const case_facts &f, int key)
{
    return (size_t)(std::find(f.keys.begin(), f.keys.end(), key) - f.keys.begin());
}

// Each case that the solve explained tells the choices that its answer
// turns on with the run's ways on the others; another way fits a choice
// where it explains each of them as well.
void tell(run_judgement *j, const std::vector<judged_case> &cases,
          const std::vector<bool> &solved)
{
    for (size_t n = 0; n < cases.size(); n++)
        for (size_t p = 0; solved[n] && p < j->facts[n].keys.size(); p++)
            if (j->facts[n].turns_under_run[p])
                j->choices[j->facts[n].keys[p]].told.push_back(n);
    for (size_t key = 0; key < j->choices.size(); key++) {
        run_choice &c = j->choices[key];
        if (c.taken < 0 || c.told.empty())
            continue;
        for (size_t w = 0; w < c.ways.size(); w++) {
            bool fits = w != (size_t)c.taken;
            for (size_t n : c.told)
                fits = fits &&
                       explained_with(*j, cases[n], j->facts[n], place_of(j->facts[n], (int)key), w);
            if (fits)
                c.fitting.push_back(w);
        }
    }
}

case_verdict judge_case(const run_judgement &j, const judged_case &k, const case_facts &f)
{
    case_verdict v;
    const rule_answer &rule = k.table.answers[0];
    bool differed = false, needs_excuse = false;
    for (const answer &program : k.programs) {
        // A hit through the list is printed as a full path; a relative
        // one would name another file wherever the caller stands.
        bool in_form = program.readable && (!rule.from_list || program.full_path);
        if (k.cmd.readable && in_form && same_file(program.file, k.cmd.file))
            continue;
        if (!k.cmd.readable || !in_form || !same_file(program.file, rule.file))
            differed = true;
        needs_excuse = true;
    }
    if (needs_excuse && !differed) {
        // Excused only by the run's ways all together: not where the
        // answer turns on a choice in conflict, whatever its way.
        differed = !f.explained[f.run_position];
        for (size_t p = 0; p < f.keys.size(); p++)
            differed = differed || (j.choices[f.keys[p]].taken < 0 && f.turns_under_run[p]);
        // The way that explained it: of the run's ways other than the
        // rule's, the first without which it is not explained, one of
        // Wine's own where one is. Where it is explained without any one
        // of them (two ways that each end the search), the first of those
        // on a choice that its answer turns on.
        std::vector<size_t> run_places = places_of(k.table, f.run_position);
        int needed[2] = {-1, -1}, alone[2] = {-1, -1};  // by design, beyond
        for (size_t p = 0; !differed && p < f.keys.size(); p++) {
            if (run_places[p] == 0 || !f.turns[p])
                continue;
            std::vector<size_t> without = run_places;
            without[p] = 0;
            int key = f.keys[p];
            bool wine = measured_of_wine(k.table.ways[p][run_places[p]]);
            alone[wine] = alone[wine] < 0 ? key : alone[wine];
            if (!f.explained[combination(k.table, without)])
                needed[wine] = needed[wine] < 0 ? key : needed[wine];
        }
        for (int key : {needed[1], needed[0], alone[1], alone[0]})
            v.counted = v.counted < 0 ? key : v.counted;
        differed = differed || v.counted < 0;
        if (!differed) {
            const run_choice &c = j.choices[v.counted];
            v.outcome =
                measured_of_wine(c.ways[c.taken]) ? verdict::beyond : verdict::by_design;
        }
    }
    if (differed)
        v.outcome = verdict::differed;
    return v;
}

std::string choice_label(choice which, own_name form)
{
    if (which != choice::own_command)
        return choice_text(which);
    return form == own_name::bare ? "own names typed bare" : "own names typed with an extension";
}

// One choice alone: an own name with its form.
std::string single_label(const run_choice &c)
{
    if (c.which != choice::own_command)
        return choice_text(c.which);
    return utf8_bytes(c.own) +
           (c.form == own_name::bare ? " typed bare" : " typed with an extension");
}

std::string numbers(const std::vector<size_t> &cases)
{
    std::string text;
    for (size_t n : cases)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

std::string cases_count(size_t count)
{
    return std::to_string(count) + (count == 1 ? " case" : " cases");
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &items)
{
    std::string text;
    for (size_t k = 0; k < items.size(); k++)
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return text;
}

// The other ways that fit the cases of a choice, or nothing where none.
std::string fitting_text(const run_choice &c)
{
    std::vector<std::string> ways;
    for (size_t w : c.fitting)
        ways.push_back(way_text(c.which, c.ways[w]));
    if (ways.empty())
        return "";
    return listed(ways) + (ways.size() == 1 ? " fits" : " fit") + " them too";
}

// How cmd ended in the cases where nothing ran: each status with the
// first line of standard error, the name typed written NAME, and a count.
std::string nothing_ran_text(const std::vector<judged_case> &cases,
                             const std::vector<size_t> &told)
{
    std::map<std::pair<unsigned long, std::string>, size_t> seen;
    size_t count = 0;
    for (size_t n : told) {
        const answer &cmd = cases[n].cmd;
        if (!cmd.readable || !cmd.file.empty() || cmd.own_output)
            continue;
        std::wstring first = cmd.errors.substr(0, cmd.errors.find_first_of(L"\r\n"));
        // cmd quotes the name typed, and keeps the double quotes that the
        // test puts around a name with a blank. The report reads standard
        // error in the OEM code page; Wine's cmd writes the name there in
        // the ANSI one (measured), and Microsoft documents no code page for
        // Windows' cmd there, so the name is looked for in both.
        const std::wstring &typed = cases[n].c.typed;
        bool inexact = false;
        for (const std::wstring &name : {typed, text_of(ansi_bytes(typed, &inexact), CP_OEMCP)})
            for (const std::wstring &quoted : {L"\"" + name + L"\"", L"'" + name + L"'"}) {
                std::wstring named = quoted[0] == L'"' ? L"NAME" : L"'NAME'";
                for (size_t at; (at = first.find(quoted)) != std::wstring::npos;)
                    first.replace(at, quoted.size(), named);
            }
        seen[{cmd.status, utf8_bytes(first)}]++;
        count++;
    }
    std::string text;
    for (const auto &each : seen)
        text += std::string(text.empty() ? "" : "; ") + "status " +
                std::to_string(each.first.first) + ", " +
                (each.first.second.empty() ? std::string("nothing on standard error")
                                           : "\"" + each.first.second + "\"") +
                ", " + cases_count(each.second);
    return text.empty() ? text
                        : "this cmd:   nothing ran in " + std::to_string(count) + " of them: " + text;
}

// The ways that explain a case of a conflict, on the choices it turns on.
std::string needs_text(const run_judgement &j, size_t n)
{
    const case_facts &f = j.facts[n];
    std::vector<std::string> on, combinations;
    for (size_t p = 0; p < f.keys.size(); p++)
        if (f.turns[p])
            on.push_back(single_label(j.choices[f.keys[p]]));
    for (const std::vector<size_t> &need : f.needs) {
        std::vector<std::string> ways;
        size_t k = 0;
        for (size_t p = 0; p < f.keys.size(); p++)
            if (f.turns[p]) {
                const run_choice &c = j.choices[f.keys[p]];
                ways.push_back(way_text(c.which, c.ways[need[k++]]));
            }
        combinations.push_back(listed(ways));
    }
    std::string text;
    for (const std::string &each : combinations)
        text += (text.empty() ? "" : "; or ") + each;
    return "case " + std::to_string(n) + " needs, on " + listed(on) + ": " + text;
}

std::wstring answer_text(const rule_answer &a)
{
    if (a.own_command)
        return L"(its own command)";
    return a.file.empty() ? L"(none)" : a.file;
}

}  // namespace

const char *verdict_name(verdict v)
{
    static const char *const NAMES[] = {"agreed", "differed", "by design", "beyond this cmd"};
    return NAMES[(int)v];
}

// An own command may write nothing: rem ends with status 0 under Wine 8.0
// and 10.0, and 10.0's vol given an extension with status 1 (measured).
// Microsoft documents no status of Windows' own commands, so there any
// but that of a name not found is taken as theirs.
bool explains(const rule_answer &rule, const answer &cmd)
{
    if (!cmd.readable)
        return false;
    if (rule.own_command)
        return cmd.own_output ||
               (cmd.file.empty() && cmd.written.empty() && cmd.status != NAME_NOT_FOUND);
    return !cmd.own_output && same_file(rule.file, cmd.file);
}

run_judgement judge_run(shell_kind shell, const std::vector<judged_case> &cases)
{
    run_judgement j;
    j.choices = run_choices(shell, cases);
    for (const judged_case &k : cases)
        j.facts.push_back(facts_of(k, keys_of(j.choices, k)));
    // The cases that may decide a choice: some ways explain them, and
    // they turn on it.
    std::vector<evidence> all;
    for (size_t n = 0; n < cases.size(); n++) {
        const case_facts &f = j.facts[n];
        evidence e = {n, {}, &f.needs};
        for (size_t p = 0; p < f.keys.size(); p++)
            if (f.turns[p])
                e.choices.push_back(f.keys[p]);
        if (!e.choices.empty() && !f.needs.empty())
            all.push_back(e);
    }
    std::vector<bool> solved = take_ways(&j, all);
    for (size_t n = 0; n < cases.size(); n++)
        place_under_run(j, cases[n], &j.facts[n]);
    tell(&j, cases, solved);
    for (size_t n = 0; n < cases.size(); n++)
        j.verdicts.push_back(judge_case(j, cases[n], j.facts[n]));
    return j;
}

std::vector<std::string> count_lines(const run_judgement &j)
{
    // By design first, then beyond this cmd; each choice's way once, in
    // the order of the choices.
    std::vector<std::string> lines;
    for (verdict outcome : {verdict::by_design, verdict::beyond})
        for (int which = 0; which < CHOICE_COUNT; which++)
            for (int w = 0; w <= (int)way::own_command_where_none; w++) {
                unsigned count = 0;
                for (const case_verdict &v : j.verdicts) {
                    if (v.outcome != outcome)
                        continue;
                    const run_choice &c = j.choices[v.counted];
                    count += (int)c.which == which && (int)c.ways[c.taken] == w;
                }
                if (count)
                    lines.push_back(std::string(verdict_name(outcome)) + ", " +
                                    std::to_string(count) + ": " + choice_text((choice)which) +
                                    ": " + way_text((choice)which, (way)w));
            }
    return lines;
}

std::vector<std::string> way_lines(const run_judgement &j, const std::vector<judged_case> &cases)
{
    std::vector<std::string> lines;
    auto add_nothing_ran = [&](const std::vector<size_t> &told) {
        std::string text = nothing_ran_text(cases, told);
        if (!text.empty())
            lines.push_back(text);
    };
    for (const run_choice &c : j.choices) {
        if (c.which == choice::own_compare && c.told.empty() && c.taken >= 0) {
            // One comparison matches every own name, so the run names it
            // wherever cmd's answer to an own name was read, told or not.
            size_t typed = 0, other = 0;
            for (const judged_case &k : cases) {
                bool own = k.c.own != own_name::no && k.cmd.readable;
                typed += own;
                other += own && !k.c.own_in_locale;
            }
            if (typed)
                lines.push_back(
                    "this cmd: " + choice_label(c.which, c.form) + ": " +
                    way_text(c.which, way::rule) + " and " +
                    way_text(c.which, way::in_user_locale) + " fit alike: " +
                    (other ? cases_count(other) +
                                 " typed a name that the user's locale takes for another, and"
                                 " none told them apart"
                           : std::string("the user's locale took each name typed for its own")));
            continue;
        }
        if (c.which == choice::own_command || c.told.empty() || c.taken < 0)
            continue;
        std::string fitting = fitting_text(c);
        lines.push_back("this cmd: " + choice_label(c.which, c.form) + ": " +
                        way_text(c.which, c.ways[c.taken]) + ", " + cases_count(c.told.size()) +
                        (fitting.empty() ? "" : "; " + fitting));
        add_nothing_ran(c.told);
    }
    // Own names, by form: those run as cmd's own command, those whose file
    // ran where one is found, and those whose file ran.
    for (own_name form : {own_name::bare, own_name::with_extension})
        for (way w : {way::runs_own_command, way::own_command_where_none, way::rule}) {
            std::string names;
            std::vector<size_t> told;
            for (const run_choice &c : j.choices) {
                if (c.which != choice::own_command || c.form != form || c.told.empty() ||
                    c.taken < 0 || c.ways[c.taken] != w)
                    continue;
                std::string fitting = fitting_text(c);
                names += (names.empty() ? "" : "; ") + utf8_bytes(c.own) + ", " +
                         cases_count(c.told.size()) +
                         (fitting.empty() ? "" : " (" + fitting + ")");
                told.insert(told.end(), c.told.begin(), c.told.end());
            }
            if (names.empty())
                continue;
            lines.push_back("this cmd: " + choice_label(choice::own_command, form) + ": " +
                            way_text(choice::own_command, w) + ": " + names);
            // Where cmd may run its own command, one that writes nothing
            // shows as nothing.
            std::sort(told.begin(), told.end());
            if (w == way::rule)
                add_nothing_ran(told);
        }
    for (const conflict &each : j.conflicts) {
        std::vector<std::string> on;
        for (int key : each.choices)
            on.push_back(single_label(j.choices[key]));
        lines.push_back("this cmd: in conflict, " + cases_count(each.cases.size()) + " (" +
                        numbers(each.cases) + ") on " + listed(on) +
                        ": no one way on each explains them all");
        for (size_t n : each.cases)
            lines.push_back("this cmd:   " + needs_text(j, n));
    }
    return lines;
}

std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n)
{
    const judged_case &k = cases[n];
    const case_facts &f = j.facts[n];
    std::vector<size_t> run_places = places_of(k.table, f.run_position);
    std::wstring text;
    for (size_t p = 0; p < f.keys.size(); p++) {
        if (!f.turns_under_run[p])
            continue;
        const run_choice &c = j.choices[f.keys[p]];
        std::string way = c.taken >= 0 ? way_text(c.which, c.ways[c.taken])
                                       : "in conflict in this run";
        text += L"  the run's way, " + text_of(choice_label(c.which, c.form), CP_UTF8) +
                (c.which == choice::own_command ? L" (" + c.own + L")" : L"") + L": " +
                text_of(way, CP_UTF8) + L"\n";
        for (size_t w = 0; w < c.ways.size(); w++) {
            std::vector<size_t> other = run_places;
            other[p] = w;
            const rule_answer &a = k.table.answers[combination(k.table, other)];
            if (w != run_places[p] && !same_answer(a, k.table.answers[f.run_position]))
                text += L"    " + text_of(way_text(c.which, c.ways[w]), CP_UTF8) + L": " +
                        answer_text(a) + L"\n";
        }
    }
    if (!text.empty())
        text = L"  under the run's ways: " + answer_text(k.table.answers[f.run_position]) + L"\n" +
               text;
    return text;
}
