#include "verdicts.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "../support/code_page.h"

namespace {

// The rule's choices come first among the run's, then the own names.
constexpr int GENERAL = (int)choice::own_command;

template <typename T>
bool contains(const std::vector<T> &list, T item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
void add_once(std::vector<T> *list, T item)
{
    if (!contains(*list, item))
        list->push_back(item);
}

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

run_choice make_choice(choice which, const std::wstring &own, own_name form, std::vector<way> ways)
{
    run_choice c;
    c.which = which;
    c.own = own;
    c.form = form;
    c.ways = std::move(ways);
    return c;
}

// The run's choices (the promises' words), whatever the cases' order.
std::vector<run_choice> run_choices(shell_kind shell, const std::vector<judged_case> &cases)
{
    std::vector<run_choice> choices;
    for (int k = 0; k < GENERAL; k++)
        choices.push_back(
            make_choice((choice)k, L"", own_name::no, ways_offered(shell, (choice)k)));
    for (const judged_case &k : cases) {
        bool known = k.c.own == own_name::no;
        for (size_t key = GENERAL; key < choices.size(); key++)
            known = known || (choices[key].own == own_of(k.c) && choices[key].form == k.c.own);
        if (!known)
            choices.push_back(make_choice(choice::own_command, own_of(k.c), k.c.own,
                                          ways_offered(shell, choice::own_command, k.c.own)));
    }
    std::sort(choices.begin() + GENERAL, choices.end(),
              [](const run_choice &a, const run_choice &b) {
                  return a.own != b.own ? a.own < b.own : a.form < b.form;
              });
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

// The place of the way on the choice in play at p in the combination at
// position.
size_t place_at(const case_table &t, const case_facts &f, size_t position, size_t p)
{
    return position / f.strides[p] % t.ways[p].size();
}

// Whether the answer at position turns on the choice in play at p:
// another way there alone names another answer.
bool turns_at(const case_table &t, const case_facts &f, size_t position, size_t p)
{
    const size_t base = position - place_at(t, f, position, p) * f.strides[p];
    for (size_t v = 0; v < t.ways[p].size(); v++)
        if (f.answer_of[base + v * f.strides[p]] != f.answer_of[position])
            return true;
    return false;
}

// Whether the rule's answer under some ways is what cmd did. An own
// command may write nothing at all: rem ends with status 0 under Wine 8.0
// and 10.0, and 10.0's vol given an extension with status 1 (measured).
// Microsoft documents no status of Windows' own commands, so there any
// but that of a name not found is taken as theirs. An answer read that
// names no file and no own command's output wrote nothing on standard
// output (read_shell_output), so only standard error is left to look at.
bool explains(const rule_answer &rule, const answer &cmd)
{
    if (!cmd.readable)
        return false;
    if (rule.own_command)
        return cmd.own_output ||
               (cmd.file.empty() && cmd.errors.empty() && cmd.status != NAME_NOT_FOUND);
    return !cmd.own_output && same_file(rule.file, cmd.file);
}

// What a case shows in any world: which combinations explain it, which
// choices its answer turns on, and the ways on those that explain it.
case_facts facts_of(const judged_case &k, const std::vector<int> &keys)
{
    const case_table &t = k.table;
    case_facts f;
    f.keys = keys;
    size_t stride = 1;
    for (size_t p = 0; p < keys.size(); p++) {
        f.strides.push_back(stride);
        stride *= t.ways[p].size();
    }
    // Paths are compared without regard to case, which is slow: each
    // answer once.
    std::vector<size_t> firsts;
    std::vector<bool> explained;
    for (const rule_answer &a : t.answers) {
        size_t number = 0;
        while (number < firsts.size() && !same_answer(a, t.answers[firsts[number]]))
            number++;
        if (number == firsts.size()) {
            firsts.push_back(f.answer_of.size());
            explained.push_back(explains(a, k.cmd));
        }
        f.answer_of.push_back(number);
        f.explained.push_back(explained[number]);
    }
    for (size_t p = 0; p < keys.size(); p++) {
        bool turns = false;
        for (size_t position = 0; position < t.answers.size() && !turns; position++)
            turns = turns_at(t, f, position, p);
        f.turns.push_back(turns);
    }
    for (size_t position = 0; position < f.explained.size(); position++) {
        // Each once: a choice that the answer does not turn on at its
        // first way.
        std::vector<size_t> need;
        bool once = true;
        for (size_t p = 0; p < keys.size(); p++) {
            if (f.turns[p])
                need.push_back(place_at(t, f, position, p));
            else
                once = once && place_at(t, f, position, p) == 0;
        }
        if (once && f.explained[position])
            f.needs.push_back(need);
    }
    return f;
}

// A world (the promises' words), each way as its place in the run's list
// of ways, and beside it each own name's ways that tie.
struct world {
    std::vector<size_t> on;
    std::vector<std::vector<size_t>> own;
};

// The position in a case's table of a world's ways, the case's own name
// on the way at own_way: a case's table offers each choice in play the
// run's ways on it, in the same order. Worked out without making the
// places, since the search of the best worlds asks it of every case in
// every world.
size_t position_in(const case_table &t, const case_facts &f, const world &w, size_t own_way)
{
    size_t position = 0, stride = 1;
    for (size_t p = 0; p < f.keys.size(); p++) {
        position += (f.keys[p] < GENERAL ? w.on[f.keys[p]] : own_way) * stride;
        stride *= t.ways[p].size();
    }
    return position;
}

// The place among the run's choices of the own name that a case types,
// or -1.
int own_key(const case_facts &f)
{
    for (int key : f.keys)
        if (key >= GENERAL)
            return key;
    return -1;
}

// The own name's ways that tie beside a world, for a case that types
// one; a single place that means nothing for one that does not.
const std::vector<size_t> &own_ways(const case_facts &f, const world &w)
{
    static const std::vector<size_t> none = {0};
    int key = own_key(f);
    return key < 0 ? none : w.own[(size_t)key - GENERAL];
}

// Whether some combination explains what cmd did.
bool explicable(const case_facts &f)
{
    return contains(f.explained, true);
}

// The best worlds (the promises' words), in the order of the ways
// offered, the first choice's way moving slowest.
std::vector<world> best_worlds(const std::vector<run_choice> &choices,
                               const std::vector<judged_case> &cases,
                               const std::vector<case_facts> &facts)
{
    std::vector<world> best;
    size_t fewest = SIZE_MAX;
    world w;
    w.on.assign(GENERAL, 0);
    std::vector<std::vector<size_t>> out;
    for (size_t key = GENERAL; key < choices.size(); key++)
        out.push_back(std::vector<size_t>(choices[key].ways.size()));
    for (bool more = true; more;) {
        for (std::vector<size_t> &counts : out)
            std::fill(counts.begin(), counts.end(), 0);
        size_t left = 0;
        for (size_t n = 0; n < facts.size(); n++) {
            const case_facts &f = facts[n];
            int key = own_key(f);
            if (key < 0) {
                left += !f.explained[position_in(cases[n].table, f, w, 0)];
                continue;
            }
            std::vector<size_t> &counts = out[(size_t)key - GENERAL];
            for (size_t v = 0; v < counts.size(); v++)
                counts[v] += !f.explained[position_in(cases[n].table, f, w, v)];
        }
        w.own.resize(out.size());
        for (size_t own = 0; own < out.size(); own++) {
            const std::vector<size_t> &counts = out[own];
            size_t least = *std::min_element(counts.begin(), counts.end());
            w.own[own].clear();
            for (size_t v = 0; v < counts.size(); v++)
                if (counts[v] == least)
                    w.own[own].push_back(v);
            left += least;
        }
        if (left < fewest) {
            best.clear();
            fewest = left;
        }
        if (left == fewest)
            best.push_back(w);
        more = false;
        for (int k = GENERAL - 1; k >= 0 && !more; k--) {
            more = ++w.on[k] < choices[k].ways.size();
            if (!more)
                w.on[k] = 0;
        }
    }
    return best;
}

// The conflicts (promise 3), each joining an earlier one that shares a
// choice with it.
void find_conflicts(run_judgement *j, const std::vector<judged_case> &cases)
{
    for (size_t n = 0; n < cases.size(); n++) {
        const case_facts &f = j->facts[n];
        const case_table &t = cases[n].table;
        conflict joined = {{n}, {}};
        bool out = false;
        for (size_t position : f.in_best) {
            if (f.explained[position] || !explicable(f))
                continue;
            out = true;
            bool turned = false;
            for (size_t p = 0; p < f.keys.size(); p++)
                if (turns_at(t, f, position, p)) {
                    turned = true;
                    add_once(&joined.choices, f.keys[p]);
                }
            for (size_t p = 0; !turned && p < f.keys.size(); p++)
                if (f.turns[p])
                    add_once(&joined.choices, f.keys[p]);
        }
        if (!out)
            continue;
        // Every earlier conflict that shares a choice with it joins it.
        for (size_t k = j->conflicts.size(); k-- > 0;) {
            const conflict &other = j->conflicts[k];
            if (std::none_of(other.choices.begin(), other.choices.end(),
                             [&](int key) { return contains(joined.choices, key); }))
                continue;
            joined.cases.insert(joined.cases.end(), other.cases.begin(), other.cases.end());
            for (int key : other.choices)
                add_once(&joined.choices, key);
            j->conflicts.erase(j->conflicts.begin() + (std::ptrdiff_t)k);
        }
        std::sort(joined.cases.begin(), joined.cases.end());
        std::sort(joined.choices.begin(), joined.choices.end());
        j->conflicts.push_back(joined);
    }
    std::sort(j->conflicts.begin(), j->conflicts.end(),
              [](const conflict &a, const conflict &b) { return a.cases[0] < b.cases[0]; });
    for (const conflict &each : j->conflicts)
        for (int key : each.choices)
            j->choices[key].in_conflict = true;
}

// The ways that a world takes on one of the run's choices, a bit for each
// place: one for a choice of the rule, every tying one for an own name.
unsigned ways_taken(const world &w, size_t key)
{
    if (key < GENERAL)
        return 1u << w.on[key];
    unsigned taken = 0;
    for (size_t place : w.own[key - GENERAL])
        taken |= 1u << place;
    return taken;
}

// The places of the bits set, in their order.
std::vector<size_t> places_set(unsigned bits)
{
    std::vector<size_t> places;
    for (size_t place = 0; bits >> place; place++)
        if (bits >> place & 1)
            places.push_back(place);
    return places;
}

// The best worlds' ways on some choices, each combination a string of
// places, one per choice.
using ways_seen = std::vector<std::string>;

// How many combinations of ways there are on the choices at the places
// that in marks.
size_t distinct_on(const ways_seen &seen, const std::vector<bool> &in)
{
    std::vector<std::string> cut;
    for (const std::string &each : seen) {
        std::string part;
        for (size_t k = 0; k < in.size(); k++)
            if (in[k])
                part += each[k];
        cut.push_back(part);
    }
    std::sort(cut.begin(), cut.end());
    return (size_t)(std::unique(cut.begin(), cut.end()) - cut.begin());
}

// The finest blocks of the choices whose ways the combinations hold, such
// that the combinations are every combination of their blocks' ways.
// Each choice in turn joins the blocks of those before it that it must:
// starting from all of them, it lets go of each block whose ways, with
// the others', still multiply out to every combination so far. The
// splits that multiply out are closed under meeting, so this finds the
// finest one.
std::vector<std::vector<size_t>> finest_blocks(const ways_seen &seen, size_t count)
{
    std::vector<std::vector<size_t>> blocks;
    std::vector<size_t> block_counts;
    auto mark = [&](const std::vector<size_t> &choices) {
        std::vector<bool> in(count);
        for (size_t k : choices)
            in[k] = true;
        return in;
    };
    for (size_t v = 0; v < count; v++) {
        std::vector<size_t> upto;
        for (size_t k = 0; k <= v; k++)
            upto.push_back(k);
        const size_t whole = distinct_on(seen, mark(upto));
        std::vector<bool> joined(blocks.size(), true);
        auto multiplies_out = [&] {
            std::vector<size_t> merged = {v};
            size_t product = 1;
            for (size_t b = 0; b < blocks.size(); b++) {
                if (joined[b])
                    merged.insert(merged.end(), blocks[b].begin(), blocks[b].end());
                else
                    product *= block_counts[b];
            }
            return distinct_on(seen, mark(merged)) * product == whole;
        };
        for (size_t b = 0; b < blocks.size(); b++) {
            joined[b] = false;
            if (!multiplies_out())
                joined[b] = true;
        }
        std::vector<std::vector<size_t>> kept;
        std::vector<size_t> merged = {v};
        for (size_t b = 0; b < blocks.size(); b++)
            if (joined[b])
                merged.insert(merged.end(), blocks[b].begin(), blocks[b].end());
            else
                kept.push_back(blocks[b]);
        std::sort(merged.begin(), merged.end());
        kept.push_back(merged);
        blocks = kept;
        block_counts.clear();
        for (const std::vector<size_t> &block : blocks)
            block_counts.push_back(distinct_on(seen, mark(block)));
    }
    return blocks;
}

// The ranks by which own names' lines follow each other (promise 6).
int own_rank(way w)
{
    return w == way::runs_own_command ? 0 : w == way::own_command_where_none ? 1 : 2;
}

// Where a group's line stands (promise 6).
std::vector<int> group_order(const run_judgement &j, const way_group &g)
{
    const run_choice &first = j.choices[g.choices[0]];
    if (first.which != choice::own_command || g.choices.size() > 1)
        return {0, g.choices[0]};
    std::vector<int> order = {1, (int)first.form};
    std::vector<int> ranks;
    for (const std::vector<size_t> &each : g.combinations)
        ranks.push_back(own_rank(first.ways[each[0]]));
    std::sort(ranks.begin(), ranks.end());
    order.insert(order.end(), ranks.begin(), ranks.end());
    order.push_back(-1);
    order.push_back(g.choices[0]);
    return order;
}

// The groups (promise 4). A choice on which every best world takes the
// same ways can go with no other, nor can one in play for no case: no
// world leaves out a case more for it. Only the others are searched for
// the finest blocks.
void group_ways(run_judgement *j, const std::vector<world> &best)
{
    const size_t count = j->choices.size();
    std::vector<std::vector<unsigned>> taken(best.size());
    for (size_t w = 0; w < best.size(); w++)
        for (size_t key = 0; key < count; key++)
            taken[w].push_back(ways_taken(best[w], key));
    // A choice that no case has in play takes every way beside every
    // other choice's: no world leaves out a case more for it.
    std::vector<bool> in_play(count);
    for (const case_facts &f : j->facts)
        for (int key : f.keys)
            in_play[key] = true;
    std::vector<way_group> groups;
    std::vector<int> moving;
    for (size_t key = 0; key < count; key++) {
        run_choice &c = j->choices[key];
        if (c.in_conflict)
            continue;
        unsigned anywhere = 0;
        bool same = true;
        for (size_t w = 0; w < best.size(); w++) {
            anywhere |= taken[w][key];
            same = same && taken[w][key] == taken[0][key];
        }
        c.taken = places_set(anywhere);
        if (!same && in_play[key]) {
            moving.push_back((int)key);
            continue;
        }
        way_group g;
        g.choices = {(int)key};
        for (size_t v : c.taken)
            g.combinations.push_back({v});
        groups.push_back(g);
    }
    ways_seen seen;
    for (size_t w = 0; w < best.size(); w++) {
        ways_seen partial = {""};
        for (int key : moving) {
            ways_seen next;
            for (const std::string &each : partial)
                for (size_t v : places_set(taken[w][key]))
                    next.push_back(each + (char)v);
            partial.swap(next);
        }
        seen.insert(seen.end(), partial.begin(), partial.end());
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const std::vector<size_t> &block : finest_blocks(seen, moving.size())) {
        way_group g;
        for (size_t k : block)
            g.choices.push_back(moving[k]);
        std::vector<std::string> cut;
        for (const std::string &each : seen) {
            std::string part;
            for (size_t k : block)
                part += each[k];
            cut.push_back(part);
        }
        std::sort(cut.begin(), cut.end());
        cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
        for (const std::string &each : cut)
            g.combinations.push_back(std::vector<size_t>(each.begin(), each.end()));
        groups.push_back(g);
    }
    std::sort(groups.begin(), groups.end(), [&](const way_group &a, const way_group &b) {
        return group_order(*j, a) < group_order(*j, b);
    });
    j->groups = groups;
    for (size_t g = 0; g < groups.size(); g++)
        for (int key : groups[g].choices)
            j->choices[key].group = (int)g;
}

// The group of each choice in play for a case, -1 for one in conflict.
std::vector<int> groups_in_play(const run_judgement &j, const case_facts &f)
{
    std::vector<int> groups;
    for (int key : f.keys)
        groups.push_back(j.choices[key].group);
    return groups;
}

// Each group's cases but those counted under it (promise 5).
void find_group_cases(run_judgement *j, const std::vector<judged_case> &cases)
{
    for (size_t n = 0; n < cases.size(); n++) {
        const case_facts &f = j->facts[n];
        const case_table &t = cases[n].table;
        const std::vector<int> in_play = groups_in_play(*j, f);
        std::vector<bool> told(j->groups.size());
        std::vector<std::vector<size_t>> on(told.size());
        for (size_t p = 0; p < in_play.size(); p++)
            if (in_play[p] >= 0)
                on[in_play[p]].push_back(p);
        for (size_t position : f.in_best) {
            if (!f.explained[position])
                continue;
            for (size_t g = 0; g < told.size(); g++) {
                if (told[g] || on[g].empty())
                    continue;
                // Every combination of ways on those choices in turn, the
                // others as at position.
                size_t base = position;
                for (size_t p : on[g])
                    base -= place_at(t, f, position, p) * f.strides[p];
                std::vector<size_t> ways(on[g].size());
                for (bool more = true; more && !told[g];) {
                    size_t other = base;
                    for (size_t k = 0; k < ways.size(); k++)
                        other += ways[k] * f.strides[on[g][k]];
                    told[g] = f.answer_of[other] != f.answer_of[position];
                    more = false;
                    for (size_t k = 0; k < ways.size() && !more; k++) {
                        more = ++ways[k] < t.ways[on[g][k]].size();
                        if (!more)
                            ways[k] = 0;
                    }
                }
            }
        }
        for (size_t g = 0; g < told.size(); g++)
            if (told[g])
                j->groups[g].cases.push_back(n);
    }
}

// The group that an excused case is counted under (promise 10), or -1.
int counted_under(const run_judgement &j, const judged_case &k, const case_facts &f)
{
    const std::vector<int> in_play = groups_in_play(j, f);
    int counted = -1;
    for (size_t position : f.in_best) {
        size_t back = position;
        for (size_t p = 0; p < in_play.size(); p++)
            if (in_play[p] < 0)
                back -= place_at(k.table, f, back, p) * f.strides[p];
        if (!f.explained[back])
            return -1;
        for (int g = (int)j.groups.size() - 1; g > counted; g--) {
            for (size_t p = 0; p < in_play.size(); p++)
                if (in_play[p] == g)
                    back -= place_at(k.table, f, back, p) * f.strides[p];
            if (!f.explained[back]) {
                counted = g;
                break;
            }
        }
    }
    return counted;
}

case_verdict judge_case(const run_judgement &j, const judged_case &k, const case_facts &f)
{
    case_verdict v;
    const rule_answer &rule = k.table.answers[0];
    // Agreed (promise 2), or differed wherever a program names anything
    // else (9). A hit through the list printed relative would name another
    // file wherever the caller stands.
    for (const answer &program : k.programs)
        if (!program.readable || (rule.from_list && !program.full_path) ||
            !same_file(program.file, rule.file)) {
            v.outcome = verdict::differed;
            return v;
        }
    if (k.cmd.readable && same_file(k.cmd.file, rule.file))
        return v;
    // A best way that does not explain the case needs no test of its own:
    // either a choice in conflict alone turns the answer there, or the
    // answer turns on choices in conflict alone, and then counted_under
    // finds it unexplained with those on the rule's ways, or never finds
    // a group.
    bool differed = false;
    for (size_t position : f.in_best) {
        for (size_t p = 0; p < f.keys.size(); p++)
            differed = differed ||
                       (j.choices[f.keys[p]].in_conflict && turns_at(k.table, f, position, p));
    }
    v.counted = differed ? -1 : counted_under(j, k, f);
    if (v.counted < 0) {
        v.outcome = verdict::differed;
        return v;
    }
    // Beyond this cmd or by design (promise 11).
    const way_group &g = j.groups[v.counted];
    const bool measured = g.choices.size() == 1 && g.combinations.size() == 1 &&
                          measured_of_wine(j.choices[g.choices[0]].ways[g.combinations[0][0]]);
    v.outcome = measured ? verdict::beyond : verdict::by_design;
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

// A group of one of cmd's own names alone, which may share its line
// (promise 6).
bool own_alone(const run_judgement &j, const way_group &g)
{
    return g.choices.size() == 1 && j.choices[g.choices[0]].which == choice::own_command;
}

// The printed lines (promise 6), each the groups it states.
std::vector<std::vector<size_t>> printed_lines(const run_judgement &j,
                                               const std::vector<judged_case> *cases)
{
    bool own_read = false;
    for (size_t n = 0; cases && n < cases->size(); n++)
        own_read = own_read || ((*cases)[n].c.own != own_name::no && (*cases)[n].cmd.readable);
    const int comparison = j.choices[(int)choice::own_compare].group;
    std::vector<std::vector<size_t>> lines;
    for (size_t g = 0; g < j.groups.size(); g++) {
        const way_group &group = j.groups[g];
        if (group.cases.empty() && !(own_read && (int)g == comparison))
            continue;
        if (!lines.empty() && own_alone(j, group)) {
            const way_group &last = j.groups[lines.back().back()];
            if (j.choices[last.choices[0]].form == j.choices[group.choices[0]].form &&
                last.combinations == group.combinations) {
                lines.back().push_back(g);
                continue;
            }
        }
        lines.push_back({g});
    }
    return lines;
}

// The line of how cmd ended where nothing ran, among a line's cases
// (promise 7); empty where it has none of them.
std::string nothing_ran_text(const run_judgement &j, const std::vector<judged_case> &cases,
                             const std::vector<size_t> &told)
{
    std::map<std::pair<unsigned long, std::string>, size_t> seen;
    size_t count = 0;
    for (size_t n : told) {
        const answer &cmd = cases[n].cmd;
        // A line's cases were explained, so cmd's answer was read.
        if (!cmd.file.empty() || cmd.own_output)
            continue;
        bool own = false;
        for (size_t position : j.facts[n].in_best)
            own = own || cases[n].table.answers[position].own_command;
        if (own)
            continue;
        std::wstring first = cmd.errors.substr(0, cmd.errors.find_first_of(L"\r\n"));
        // cmd quotes the name typed, and keeps the double quotes that the
        // test puts around a name with a blank. The report reads standard
        // error in the OEM code page; Wine's cmd writes the name there in
        // the ANSI one (measured), and Microsoft documents no code page for
        // Windows' cmd there, so the name is looked for in both.
        const std::wstring &typed = cases[n].c.typed;
        for (const std::wstring &name : {typed, text_of(ansi_bytes(typed), CP_OEMCP)})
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
    return text.empty()
               ? text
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

// The ways that the best worlds take on a choice, as a line writes them.
std::string ways_text(const run_choice &c)
{
    std::string text;
    for (size_t v : c.taken)
        text += (text.empty() ? "" : " or ") + std::string(way_text(c.which, c.ways[v]));
    return text;
}

}  // namespace

const char *verdict_name(verdict v)
{
    static const char *const NAMES[] = {"agreed", "differed", "by design", "beyond this cmd"};
    return NAMES[(int)v];
}

run_judgement judge_run(shell_kind shell, const std::vector<judged_case> &cases)
{
    run_judgement j;
    j.choices = run_choices(shell, cases);
    for (const judged_case &k : cases)
        j.facts.push_back(facts_of(k, keys_of(j.choices, k)));
    std::vector<world> best = best_worlds(j.choices, cases, j.facts);
    for (size_t n = 0; n < cases.size(); n++) {
        std::vector<size_t> &in_best = j.facts[n].in_best;
        for (const world &w : best)
            for (size_t own : own_ways(j.facts[n], w))
                in_best.push_back(position_in(cases[n].table, j.facts[n], w, own));
        std::sort(in_best.begin(), in_best.end());
        in_best.erase(std::unique(in_best.begin(), in_best.end()), in_best.end());
    }
    find_conflicts(&j, cases);
    group_ways(&j, best);
    find_group_cases(&j, cases);
    for (size_t n = 0; n < cases.size(); n++)
        j.verdicts.push_back(judge_case(j, cases[n], j.facts[n]));
    for (size_t n = 0; n < cases.size(); n++) {
        int g = j.verdicts[n].counted;
        if (g >= 0 && !contains(j.groups[g].cases, n)) {
            j.groups[g].cases.push_back(n);
            std::sort(j.groups[g].cases.begin(), j.groups[g].cases.end());
        }
    }
    return j;
}

std::string line_head(const run_judgement &j, size_t group)
{
    const way_group &g = j.groups[group];
    const run_choice &first = j.choices[g.choices[0]];
    if (g.choices.size() == 1)
        return choice_label(first.which, first.form) + ": " + ways_text(first);
    std::vector<std::string> labels;
    for (int key : g.choices)
        labels.push_back(single_label(j.choices[key]));
    std::string combinations;
    for (const std::vector<size_t> &each : g.combinations) {
        std::vector<std::string> ways;
        for (size_t c = 0; c < each.size(); c++) {
            const run_choice &d = j.choices[g.choices[c]];
            ways.push_back(way_text(d.which, d.ways[each[c]]));
        }
        combinations += (combinations.empty() ? "" : "; or ") + listed(ways);
    }
    return listed(labels) + ": " + combinations;
}

std::vector<std::string> count_lines(const run_judgement &j)
{
    std::vector<std::string> lines;
    const std::vector<std::vector<size_t>> printed = printed_lines(j, nullptr);
    for (verdict outcome : {verdict::by_design, verdict::beyond})
        for (const std::vector<size_t> &line : printed) {
            size_t count = 0;
            for (const case_verdict &v : j.verdicts)
                count += v.outcome == outcome && contains(line, (size_t)v.counted);
            if (count)
                lines.push_back(std::string(verdict_name(outcome)) + ", " + std::to_string(count) +
                                ": " + line_head(j, line[0]));
        }
    return lines;
}

std::vector<std::string> way_lines(const run_judgement &j, const std::vector<judged_case> &cases)
{
    std::vector<std::string> lines;
    for (const std::vector<size_t> &line : printed_lines(j, &cases)) {
        const way_group &g = j.groups[line[0]];
        std::vector<size_t> told;
        for (size_t each : line)
            told.insert(told.end(), j.groups[each].cases.begin(), j.groups[each].cases.end());
        std::string text = "this cmd: " + line_head(j, line[0]);
        if (own_alone(j, g)) {
            std::string names;
            for (size_t each : line)
                names += (names.empty() ? "" : "; ") +
                         utf8_bytes(j.choices[j.groups[each].choices[0]].own) + ", " +
                         cases_count(j.groups[each].cases.size());
            text += ": " + names;
        } else {
            text += ", " + cases_count(told.size());
        }
        if (told.empty()) {
            // The line of own names' comparison without a case (promise 6).
            size_t typed = 0;
            for (const judged_case &k : cases)
                typed += k.c.own != own_name::no && !k.c.own_in_locale;
            text += typed ? "; " + cases_count(typed) +
                                " typed a name that the user's locale takes for another, and"
                                " none told them apart"
                          : std::string("; the user's locale took each name typed for its own");
        }
        lines.push_back(text);
        std::string nothing = nothing_ran_text(j, cases, told);
        if (!nothing.empty())
            lines.push_back(nothing);
    }
    for (const conflict &each : j.conflicts) {
        std::vector<std::string> on;
        for (int key : each.choices)
            on.push_back(single_label(j.choices[key]));
        lines.push_back("this cmd: in conflict, " + cases_count(each.cases.size()) + " (" +
                        numbers(each.cases) + ") on " + listed(on) +
                        (each.cases.size() == 1 ? ": the ways that explain the most leave it out"
                                                : ": the ways that explain the most leave them"
                                                  " out"));
        for (size_t n : each.cases)
            lines.push_back("this cmd:   " + needs_text(j, n));
    }
    return lines;
}

std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n)
{
    const judged_case &k = cases[n];
    const case_facts &f = j.facts[n];
    std::wstring under;
    std::vector<rule_answer> named;
    for (size_t position : f.in_best) {
        const rule_answer &a = k.table.answers[position];
        if (std::none_of(named.begin(), named.end(),
                         [&](const rule_answer &b) { return same_answer(a, b); })) {
            named.push_back(a);
            under += (under.empty() ? L"" : L"; or ") + answer_text(a);
        }
    }
    std::wstring text = L"  under the run's ways: " + under + L"\n";
    for (size_t p = 0; p < f.keys.size(); p++) {
        // The first combination of the best worlds where it turns
        // (promise 16).
        std::vector<size_t> places;
        for (size_t position : f.in_best)
            if (places.empty() && turns_at(k.table, f, position, p))
                places = places_of(k.table, position);
        if (places.empty())
            continue;
        const run_choice &c = j.choices[f.keys[p]];
        std::string ways = c.in_conflict ? "in conflict in this run" : ways_text(c);
        text += L"  the run's ways, " + text_of(choice_label(c.which, c.form), CP_UTF8) +
                (c.which == choice::own_command ? L" (" + c.own + L")" : L"") + L": " +
                text_of(ways, CP_UTF8) + L"\n";
        const rule_answer &here = k.table.answers[combination(k.table, places)];
        for (size_t w = 0; w < c.ways.size(); w++) {
            std::vector<size_t> other = places;
            other[p] = w;
            const rule_answer &a = k.table.answers[combination(k.table, other)];
            if (!same_answer(a, here))
                text += L"    " + text_of(way_text(c.which, c.ways[w]), CP_UTF8) + L": " +
                        answer_text(a) + L"\n";
        }
    }
    return text;
}
