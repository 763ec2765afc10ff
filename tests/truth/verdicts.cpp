#include "verdicts.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "../support/code_page.h"

namespace {

// The ways still open to each of the run's choices.
using open_ways = std::vector<std::vector<bool>>;

// A case whose answer turns on some choices: the run's choices, and each
// combination of their ways that explains what cmd did.
struct evidence {
    size_t number;
    std::vector<int> choices;
    std::vector<std::vector<size_t>> explaining;
};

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

// Takes from each choice the ways that no combination of the active cases
// holds any more, until none goes. False where a choice has none left.
bool narrow(open_ways &open, const std::vector<const evidence *> &active)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (const evidence *e : active) {
            std::vector<std::vector<bool>> held(e->choices.size());
            for (size_t k = 0; k < e->choices.size(); k++)
                held[k].assign(open[e->choices[k]].size(), false);
            for (const std::vector<size_t> &ways : e->explaining) {
                bool all_open = true;
                for (size_t k = 0; k < ways.size(); k++)
                    all_open = all_open && open[e->choices[k]][ways[k]];
                if (all_open)
                    for (size_t k = 0; k < ways.size(); k++)
                        held[k][ways[k]] = true;
            }
            for (size_t k = 0; k < e->choices.size(); k++) {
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

// Takes one way on each choice from first on, the earliest open one that
// leaves every active case explained. *steps bounds the search.
bool settle(open_ways &open, size_t first, const std::vector<const evidence *> &active,
            unsigned *steps)
{
    if (first == open.size())
        return true;
    for (size_t w = 0; w < open[first].size(); w++) {
        if (!open[first][w] || ++*steps > 100000)
            continue;
        open_ways tried = open;
        tried[first].assign(tried[first].size(), false);
        tried[first][w] = true;
        if (narrow(tried, active) && settle(tried, first + 1, active, steps)) {
            open = tried;
            return true;
        }
    }
    return false;
}

// The cases that may decide the choices up to last (all where last is -1)
// and touch none that went more than one way.
std::vector<const evidence *> active_cases(const std::vector<evidence> &all,
                                           const std::vector<bool> &split, int last)
{
    std::vector<const evidence *> active;
    for (const evidence &e : all) {
        bool in = true;
        for (int key : e.choices)
            in = in && !split[key] && (last < 0 || key <= last);
        if (in)
            active.push_back(&e);
    }
    return active;
}

// Whether one way on each choice explains every active case; *open then
// holds the ways taken.
bool decide(const std::vector<run_choice> &choices, const std::vector<evidence> &all,
            const std::vector<bool> &split, int last, open_ways *open)
{
    open->clear();
    for (size_t k = 0; k < choices.size(); k++)
        open->push_back(std::vector<bool>(choices[k].ways.size(), !split[k]));
    std::vector<const evidence *> active = active_cases(all, split, last);
    unsigned steps = 0;
    if (!narrow(*open, active))
        return false;
    // A choice that went more than one way keeps no way; the search passes
    // over it by leaving it one.
    for (size_t k = 0; k < choices.size(); k++)
        if (split[k])
            (*open)[k][0] = true;
    return settle(*open, 0, active, &steps);
}

// The combination of the run's ways. Where a choice went more than one
// way, and at the choice in play at kept, the way is places' own.
size_t position_under(const run_judgement &j, const judged_case &k, const std::vector<int> &keys,
                      std::vector<size_t> places, size_t kept = SIZE_MAX)
{
    for (size_t p = 0; p < keys.size(); p++)
        if (p != kept && j.choices[keys[p]].taken >= 0)
            places[p] = (size_t)j.choices[keys[p]].taken;
    return combination(k.table, places);
}

// Whether the answer turns on the choice in play at p with the run's ways
// on the others (any way on one that went more than one).
bool turns_under_run(const run_judgement &j, const judged_case &k, const std::vector<int> &keys,
                     size_t p)
{
    return turns_on(k.table, p, [&](const std::vector<size_t> &places) {
        return position_under(j, k, keys, places, p) == combination(k.table, places);
    });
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

std::string choice_label(choice which, own_name form)
{
    if (which != choice::own_command)
        return choice_text(which);
    return form == own_name::bare ? "own names typed bare" : "own names typed with an extension";
}

std::string choice_label(const run_choice &c)
{
    return choice_label(c.which, c.form);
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

const char *const HOW_MANY[] = {"more than one way", "more than one way", "two ways",
                                "three ways", "four ways"};

// Where a choice went more than one way: each way with its cases.
std::string split_text(const run_choice &c)
{
    std::string text;
    size_t ways = 0;
    for (size_t w = 0; w < c.by_way.size(); w++) {
        if (c.by_way[w].empty())
            continue;
        bool none = w == c.ways.size();
        ways += !none;
        text += std::string(text.empty() ? "" : "; ") +
                (none ? "no way with the run's others" : way_text(c.which, c.ways[w])) + ", " +
                cases_count(c.by_way[w].size()) + " (" + numbers(c.by_way[w]) + ")";
    }
    return std::string(HOW_MANY[std::min<size_t>(ways, 4)]) + ": " + text;
}

std::wstring answer_text(const rule_answer &a)
{
    if (a.own_command)
        return L"(its own command)";
    return a.file.empty() ? L"(none)" : a.file;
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

// What case number n may decide: the choices it turns on and the ways on
// them that explain what cmd did; none where cmd's answer is unreadable.
evidence evidence_of(size_t n, const judged_case &k, const std::vector<int> &keys)
{
    evidence e = {n, {}, {}};
    std::vector<size_t> turning;
    for (size_t p = 0; p < k.table.in_play.size(); p++)
        if (turns_on(k.table, p)) {
            turning.push_back(p);
            e.choices.push_back(keys[p]);
        }
    for (size_t position = 0; position < k.table.answers.size(); position++) {
        // Each combination once: a choice that the answer does not turn on
        // at its first way.
        std::vector<size_t> places = places_of(k.table, position), ways;
        bool once = true;
        for (size_t p = 0; p < places.size(); p++)
            once = once && (places[p] == 0 ||
                            std::find(turning.begin(), turning.end(), p) != turning.end());
        if (!once || !explains(k.table.answers[position], k.cmd))
            continue;
        for (size_t p : turning)
            ways.push_back(places[p]);
        e.explaining.push_back(ways);
    }
    return e;
}

// One way on each choice, where one explains all its cases; otherwise the
// earliest choice that no way settles went more than one way, and the rest
// are decided without its cases.
void take_ways(std::vector<run_choice> *choices, const std::vector<evidence> &all)
{
    std::vector<bool> split(choices->size());
    open_ways open;
    while (!decide(*choices, all, split, -1, &open))
        for (int last = 0; last < (int)choices->size(); last++) {
            open_ways part;
            if (!split[last] && !decide(*choices, all, split, last, &part)) {
                split[last] = true;
                break;
            }
        }
    for (size_t k = 0; k < choices->size(); k++) {
        auto first_open = std::find(open[k].begin(), open[k].end(), true);
        (*choices)[k].taken = split[k] ? -1 : (int)(first_open - open[k].begin());
    }
}

// The cases of each way of a choice that went more than one: the first way
// that explains each with the run's ways on the others.
void sort_by_way(run_judgement *j, const std::vector<judged_case> &cases,
                 const std::vector<std::vector<int>> &keys)
{
    for (size_t key = 0; key < j->choices.size(); key++) {
        run_choice &c = j->choices[key];
        if (c.taken >= 0)
            continue;
        c.by_way.assign(c.ways.size() + 1, {});
        for (size_t n : c.told) {
            const judged_case &k = cases[n];
            size_t p = std::find(keys[n].begin(), keys[n].end(), (int)key) - keys[n].begin();
            size_t first = c.ways.size();
            for (size_t position = 0; position < k.table.answers.size(); position++) {
                std::vector<size_t> places = places_of(k.table, position);
                if (position_under(*j, k, keys[n], places) == position &&
                    explains(k.table.answers[position], k.cmd))
                    first = std::min(first, places[p]);
            }
            c.by_way[first].push_back(n);
        }
    }
}

case_verdict judge_case(const run_judgement &j, const judged_case &k, const std::vector<int> &keys)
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
        std::vector<size_t> places(keys.size());
        size_t under = position_under(j, k, keys, places);
        std::vector<size_t> run_places = places_of(k.table, under);
        // Not excused where the answer turns on a choice that went more
        // than one way, nor where the run's ways name another answer.
        differed = !explains(k.table.answers[under], k.cmd);
        for (size_t p = 0; p < keys.size(); p++)
            differed = differed ||
                       (j.choices[keys[p]].taken < 0 && turns_under_run(j, k, keys, p));
        // The way that explained it: of the run's ways other than the
        // rule's, the first without which it is not explained, one of
        // Wine's own where one is. Where each would do alone (two ways
        // that both end the search), the first so on a choice that the
        // answer turns on.
        int needed[2] = {-1, -1}, alone[2] = {-1, -1};  // by design, beyond
        for (size_t p = 0; !differed && p < keys.size(); p++) {
            if (run_places[p] == 0 || !turns_on(k.table, p))
                continue;
            std::vector<size_t> without = run_places;
            without[p] = 0;
            int key = keys[p];
            bool wine = measured_of_wine(k.table.ways[p][run_places[p]]);
            alone[wine] = alone[wine] < 0 ? key : alone[wine];
            if (!explains(k.table.answers[combination(k.table, without)], k.cmd))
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

}  // namespace

const char *verdict_name(verdict v)
{
    static const char *const NAMES[] = {"agreed", "differed", "by design", "beyond this cmd"};
    return NAMES[(int)v];
}

bool explains(const rule_answer &rule, const answer &cmd)
{
    if (!cmd.readable)
        return false;
    if (rule.own_command)
        return cmd.file.empty();
    return !cmd.own_output && same_file(rule.file, cmd.file);
}

run_judgement judge_run(shell_kind shell, const std::vector<judged_case> &cases)
{
    run_judgement j;
    j.choices = run_choices(shell, cases);
    // The cases that may decide a choice: cmd's answer is readable, some
    // ways explain it, and it turns on the choice.
    std::vector<std::vector<int>> keys;
    std::vector<evidence> all;
    for (size_t n = 0; n < cases.size(); n++) {
        keys.push_back(keys_of(j.choices, cases[n]));
        evidence e = evidence_of(n, cases[n], keys[n]);
        if (!e.choices.empty() && !e.explaining.empty())
            all.push_back(e);
    }
    take_ways(&j.choices, all);
    // The cases that told each choice: those that decided the run, whose
    // answer turns on it with the run's ways on the others.
    for (const evidence &e : all)
        for (size_t p = 0; p < keys[e.number].size(); p++)
            if (turns_under_run(j, cases[e.number], keys[e.number], p))
                j.choices[keys[e.number][p]].told.push_back(e.number);
    sort_by_way(&j, cases, keys);
    for (size_t n = 0; n < cases.size(); n++)
        j.verdicts.push_back(judge_case(j, cases[n], keys[n]));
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

std::vector<std::string> way_lines(const run_judgement &j)
{
    std::vector<std::string> lines;
    for (const run_choice &c : j.choices) {
        if (c.which == choice::own_command || c.told.empty())
            continue;
        lines.push_back("this cmd: " + choice_label(c) + ": " +
                        (c.taken >= 0 ? std::string(way_text(c.which, c.ways[c.taken])) + ", " +
                                            cases_count(c.told.size())
                                      : split_text(c)));
    }
    // Own names, by form: those run as cmd's own command, those whose file
    // ran, and each that went more than one way.
    for (own_name form : {own_name::bare, own_name::with_extension}) {
        for (way w : {way::runs_own_command, way::own_command_where_none, way::rule}) {
            std::string names;
            for (const run_choice &c : j.choices)
                if (c.which == choice::own_command && c.form == form && !c.told.empty() &&
                    c.taken >= 0 && c.ways[c.taken] == w)
                    names += (names.empty() ? "" : "; ") + utf8_bytes(c.own) + ", " +
                             cases_count(c.told.size());
            if (!names.empty())
                lines.push_back("this cmd: " +
                                choice_label(choice::own_command, form) + ": " +
                                way_text(choice::own_command, w) + ": " + names);
        }
        for (const run_choice &c : j.choices)
            if (c.which == choice::own_command && c.form == form && !c.told.empty() &&
                c.taken < 0)
                lines.push_back("this cmd: " + choice_label(c) + ": " + utf8_bytes(c.own) +
                                " went " + split_text(c));
    }
    return lines;
}

std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n)
{
    const judged_case &k = cases[n];
    std::vector<int> keys = keys_of(j.choices, k);
    std::vector<size_t> places(keys.size());
    size_t under = position_under(j, k, keys, places);
    std::vector<size_t> run_places = places_of(k.table, under);
    std::wstring text;
    for (size_t p = 0; p < keys.size(); p++) {
        if (!turns_under_run(j, k, keys, p))
            continue;
        const run_choice &c = j.choices[keys[p]];
        std::string way = c.taken >= 0 ? way_text(c.which, c.ways[c.taken])
                                       : "more than one way in this run";
        text += L"  the run's way, " + text_of(choice_label(c), CP_UTF8) +
                (c.which == choice::own_command ? L" (" + c.own + L")" : L"") + L": " +
                text_of(way, CP_UTF8) + L"\n";
        for (size_t w = 0; w < c.ways.size(); w++) {
            std::vector<size_t> other = run_places;
            other[p] = w;
            const rule_answer &a = k.table.answers[combination(k.table, other)];
            if (w != run_places[p] && !same_answer(a, k.table.answers[under]))
                text += L"    " + text_of(way_text(c.which, c.ways[w]), CP_UTF8) + L": " +
                        answer_text(a) + L"\n";
        }
    }
    if (!text.empty())
        text = L"  under the run's ways: " + answer_text(k.table.answers[under]) + L"\n" + text;
    return text;
}
