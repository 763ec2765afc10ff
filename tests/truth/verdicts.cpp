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

// The run's choices: each of the rule's, then each own name with each
// form typed, in the order of their names and forms whatever the cases'
// order.
std::vector<run_choice> run_choices(shell_kind shell, const std::vector<judged_case> &cases)
{
    std::vector<run_choice> choices;
    for (int k = 0; k < GENERAL; k++)
        choices.push_back(
            {(choice)k, L"", own_name::no, ways_offered(shell, (choice)k), 0, {}, {}, {}});
    for (const judged_case &k : cases) {
        bool known = k.c.own == own_name::no;
        for (size_t key = GENERAL; key < choices.size(); key++)
            known = known || (choices[key].own == own_of(k.c) && choices[key].form == k.c.own);
        if (!known)
            choices.push_back({choice::own_command, own_of(k.c), k.c.own,
                               ways_offered(shell, choice::own_command, k.c.own), 0, {}, {}, {}});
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

// What a case shows in any world: which combinations explain it, which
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

// One way on each of the rule's choices, each as its place in the run's
// list of ways; beside it, for each own name, the ways that leave the
// fewest of its cases out, every one that ties.
struct world {
    std::vector<size_t> on;
    std::vector<std::vector<size_t>> own;
};

// A case's table offers each choice in play the run's ways on it, in the
// same order: a world's places are the table's. The places of a world's
// ways, the case's own name on the way at own_way.
std::vector<size_t> places_in(const case_facts &f, const world &w, size_t own_way)
{
    std::vector<size_t> places(f.keys.size());
    for (size_t p = 0; p < places.size(); p++)
        places[p] = f.keys[p] < GENERAL ? w.on[f.keys[p]] : own_way;
    return places;
}

// The position of the same combination in the case's table, worked out
// without making the places: the search of the best worlds asks it of
// every case in every world.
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

// Whether the answer at places turns on the choice in play at p: another
// way there alone names another answer.
bool turns_at(const case_table &t, const std::vector<size_t> &places, size_t p)
{
    const rule_answer &here = t.answers[combination(t, places)];
    std::vector<size_t> other = places;
    for (other[p] = 0; other[p] < t.ways[p].size(); other[p]++)
        if (other[p] != places[p] && !same_answer(here, t.answers[combination(t, other)]))
            return true;
    return false;
}

// Every world in the order of the ways offered, the first choice's way
// moving slowest; those that leave out the fewest cases.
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
            if (!explicable(f))
                continue;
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

// What the best worlds show of each case. Where one explains it, each
// choice that its answer turns on there is told by it. Where one leaves it
// out, the case is in conflict on the choices that it turns on there, or,
// where no one of them alone would change its answer, on every choice
// that it turns on under some ways; cases that share a choice are one
// conflict.
void read_best_worlds(run_judgement *j, const std::vector<judged_case> &cases)
{
    for (size_t n = 0; n < cases.size(); n++) {
        const case_facts &f = j->facts[n];
        const case_table &t = cases[n].table;
        conflict joined = {{n}, {}};
        std::vector<bool> told(f.keys.size());
        bool out = false;
        for (size_t position : f.in_best) {
            std::vector<size_t> places = places_of(t, position);
            bool explained = f.explained[position];
            if (!explained && !explicable(f))
                continue;
            out = out || !explained;
            bool turned = false;
            for (size_t p = 0; p < places.size(); p++) {
                if (!turns_at(t, places, p))
                    continue;
                turned = true;
                if (explained)
                    told[p] = true;
                else
                    add_once(&joined.choices, f.keys[p]);
            }
            for (size_t p = 0; !explained && !turned && p < places.size(); p++)
                if (f.turns[p])
                    add_once(&joined.choices, f.keys[p]);
        }
        for (size_t p = 0; p < told.size(); p++)
            if (told[p])
                j->choices[f.keys[p]].told.push_back(n);
        // Every earlier conflict that shares a choice with it joins it.
        for (size_t k = j->conflicts.size(); out && k-- > 0;) {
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
        if (out)
            j->conflicts.push_back(joined);
    }
    std::sort(j->conflicts.begin(), j->conflicts.end(),
              [](const conflict &a, const conflict &b) { return a.cases[0] < b.cases[0]; });
    for (const conflict &each : j->conflicts)
        for (int key : each.choices)
            j->choices[key].taken = -1;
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

unsigned bit_count(unsigned bits)
{
    unsigned count = 0;
    for (; bits; bits &= bits - 1)
        count++;
    return count;
}

// What the way at v of the choice at key needs of the other choices, so
// that it fits as well: one set of ways on other choices for each kind
// of best world that takes it. A reader takes, on each choice that a set
// does not name, the first way of its line, or on a choice in conflict
// any way that a best world takes; every combination of the ways named
// and those is a best world, and every best world that takes the way
// holds the ways that one of the sets names. taken holds the ways of each
// best world on each choice, a bit each.
std::vector<needs> needs_of(const run_judgement &j, const std::vector<world> &best,
                            const std::vector<std::vector<unsigned>> &taken, size_t key,
                            size_t v)
{
    const size_t count = j.choices.size();
    std::vector<unsigned> read(count);
    for (size_t d = 0; d < count; d++)
        for (size_t w = 0; w < best.size(); w++)
            read[d] |= j.choices[d].taken < 0 || w == 0 ? taken[w][d] : 0;
    for (size_t d = 0; d < count; d++)
        if (j.choices[d].taken >= 0)
            read[d] &= ~(read[d] - 1);  // the first way only
    auto takes_it = [&](size_t w) { return (taken[w][key] >> v & 1) != 0; };
    // Whether every combination of a set of ways on each other choice is
    // a best world: as many best worlds hold them as there are
    // combinations of the rule's choices (each best world has a
    // combination of its own), and each gives each own name all its ways.
    auto all_best = [&](const std::vector<unsigned> &ways) {
        size_t combinations = 1, inside = 0;
        for (size_t d = 0; d < GENERAL; d++)
            combinations *= d == key ? 1 : bit_count(ways[d]);
        for (size_t w = 0; w < best.size(); w++) {
            bool in = takes_it(w);
            for (size_t d = 0; in && d < count; d++)
                in = d == key || (d < GENERAL ? (taken[w][d] & ways[d]) != 0
                                              : (ways[d] & ~taken[w][d]) == 0);
            inside += in;
        }
        return inside == combinations;
    };
    std::vector<std::vector<unsigned>> sets;
    // Whether a best world holds the ways that a set names.
    auto holds = [&](const std::vector<unsigned> &ways, size_t w) {
        for (size_t d = 0; d < count; d++)
            if (d != key && ways[d] != read[d] && !(taken[w][d] & ways[d]))
                return false;
        return true;
    };
    for (size_t x = 0; x < best.size(); x++) {
        if (!takes_it(x) || std::any_of(sets.begin(), sets.end(), [&](const auto &ways) {
                return holds(ways, x);
            }))
            continue;
        // That world's ways where the reader's differ, each widened by the
        // other ways that keep every combination a best world; a set that
        // comes to hold the reader's ways names nothing on that choice.
        std::vector<unsigned> ways = read;
        for (size_t d = 0; d < count; d++)
            if (d != key && (j.choices[d].taken < 0 || !(taken[x][d] & read[d])))
                ways[d] = taken[x][d];
        for (size_t d = 0; d < count; d++) {
            for (size_t u = 0; d != key && ways[d] != read[d] && u < j.choices[d].ways.size();
                 u++) {
                std::vector<unsigned> wider = ways;
                wider[d] |= 1u << u;
                if (wider[d] != ways[d] && all_best(wider))
                    ways = wider;
            }
            if ((ways[d] & read[d]) == read[d])
                ways[d] = read[d];
        }
        sets.push_back(ways);
    }
    // A set that names more than another, or narrower ways, adds nothing.
    auto weaker = [&](const std::vector<unsigned> &a, const std::vector<unsigned> &b) {
        for (size_t d = 0; d < count; d++)
            if (d != key && a[d] != read[d] && (b[d] == read[d] || (b[d] & ~a[d])))
                return false;
        return true;
    };
    std::vector<needs> kept;
    for (size_t k = 0; k < sets.size(); k++) {
        bool needed = true;
        for (size_t other = 0; other < sets.size() && needed; other++)
            needed = other == k || !weaker(sets[other], sets[k]) ||
                     (weaker(sets[k], sets[other]) && other > k);
        if (!needed)
            continue;
        needs named;
        for (size_t d = 0; d < count; d++)
            if (d != key && sets[k][d] != read[d])
                named.push_back({(int)d, places_set(sets[k][d])});
        kept.push_back(named);
    }
    return kept;
}

// The way each choice takes in the first best world, the others that it
// takes in some best world, and what those need of other choices.
void take_ways(run_judgement *j, const std::vector<world> &best)
{
    std::vector<std::vector<unsigned>> taken(best.size());
    for (size_t w = 0; w < best.size(); w++)
        for (size_t key = 0; key < j->choices.size(); key++)
            taken[w].push_back(ways_taken(best[w], key));
    for (size_t key = 0; key < j->choices.size(); key++) {
        run_choice &c = j->choices[key];
        if (c.taken < 0)
            continue;
        c.taken = (int)places_set(taken[0][key])[0];
        unsigned anywhere = 0;
        for (size_t w = 0; w < best.size(); w++)
            anywhere |= taken[w][key];
        for (size_t v : places_set(anywhere & ~(1u << c.taken))) {
            c.fitting.push_back(v);
            c.fitting_with.push_back(needs_of(*j, best, taken, key, v));
        }
    }
}

// The case in the first best world: its combination, and the choices that
// its answer turns on there.
void place_under_run(const judged_case &k, const world &first, case_facts *f)
{
    std::vector<size_t> places = places_in(*f, first, own_ways(*f, first)[0]);
    f->run_position = combination(k.table, places);
    for (size_t p = 0; p < places.size(); p++)
        f->turns_under_run.push_back(turns_at(k.table, places, p));
}

// The choice that an excused case is counted under, of those whose way in
// the first best world is not the rule's and that take a way: the first,
// in the order of the choices, without which alone it would not be
// explained (back on the rule's way, the others on that world's). Where
// no one alone is needed (two ways that each end the search), one that
// some set of them needs: the set back on the rule's ways leaves the case
// unexplained, the set without it does not; the first whose other ways
// change the answer in that world, else the first. -1 where the case
// needs only choices in conflict.
int counted_under(const run_judgement &j, const judged_case &k, const case_facts &f)
{
    const std::vector<size_t> run = places_of(k.table, f.run_position);
    std::vector<size_t> off;
    for (size_t p = 0; p < run.size(); p++)
        if (run[p] != 0)
            off.push_back(p);
    // With the places of off that the bits of back name on the rule's way.
    auto explained_with_back = [&](size_t back) {
        std::vector<size_t> places = run;
        for (size_t b = 0; b < off.size(); b++)
            if (back >> b & 1)
                places[off[b]] = 0;
        return f.explained[combination(k.table, places)];
    };
    auto needed = [&](size_t b, bool alone) {
        for (size_t others = 0; others < (size_t)1 << off.size(); others++)
            if (!(others >> b & 1) && (!alone || others == 0) && explained_with_back(others) &&
                !explained_with_back(others | (size_t)1 << b))
                return true;
        return false;
    };
    for (int pass = 0; pass < 3; pass++)
        for (size_t b = 0; b < off.size(); b++)
            if (j.choices[f.keys[off[b]]].taken >= 0 && needed(b, pass == 0) &&
                (pass != 1 || turns_at(k.table, run, off[b])))
                return f.keys[off[b]];
    return -1;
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
        // Excused only where every best world explains it, and where no
        // choice that its answer turns on in one of them is in conflict.
        for (size_t position : f.in_best) {
            std::vector<size_t> places = places_of(k.table, position);
            differed = differed || !f.explained[position];
            for (size_t p = 0; p < places.size(); p++)
                differed = differed ||
                           (j.choices[f.keys[p]].taken < 0 && turns_at(k.table, places, p));
        }
        v.counted = differed ? -1 : counted_under(j, k, f);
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

// The other ways that a best world takes on a choice, those that need
// the same of other choices together, those that need nothing first;
// nothing where none.
std::string fitting_text(const run_judgement &j, const run_choice &c)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (size_t k = 0; k < c.fitting.size(); k++) {
        std::string with;
        for (const needs &each : c.fitting_with[k]) {
            std::string set;
            for (const beside &other : each) {
                const run_choice &d = j.choices[other.choice];
                std::string ways;
                for (size_t w : other.ways)
                    ways += (ways.empty() ? "" : " or ") +
                            std::string(way_text(d.which, d.ways[w]));
                set += (set.empty() ? "with " : " and with ") + single_label(d) +
                       (d.taken < 0 ? " (in conflict)" : "") + ": " + ways;
            }
            if (!set.empty())
                with += (with.empty() ? ", " : ", or ") + set;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto &each) { return each.first == with; });
        if (group == groups.end())
            group = groups.insert(with.empty() ? groups.begin() : groups.end(), {with, {}});
        group->second.push_back(way_text(c.which, c.ways[c.fitting[k]]));
    }
    std::string text;
    for (const auto &group : groups)
        text += (text.empty() ? "" : "; ") + listed(group.second) +
                (group.second.size() == 1 ? " fits" : " fit") + " as well" + group.first;
    return text;
}

// How cmd ended in the cases where nothing ran, its own command neither:
// each status with the first line of standard error, the name typed
// written NAME, and a count.
std::string nothing_ran_text(const run_judgement &j, const std::vector<judged_case> &cases,
                             const std::vector<size_t> &told)
{
    std::map<std::pair<unsigned long, std::string>, size_t> seen;
    size_t count = 0;
    for (size_t n : told) {
        const answer &cmd = cases[n].cmd;
        // Where the run's ways have cmd run its own command, one that
        // wrote nothing ran.
        if (!cmd.readable || !cmd.file.empty() || cmd.own_output ||
            cases[n].table.answers[j.facts[n].run_position].own_command)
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
    std::vector<world> best = best_worlds(j.choices, cases, j.facts);
    for (size_t n = 0; n < cases.size(); n++) {
        std::vector<size_t> &in_best = j.facts[n].in_best;
        for (const world &w : best)
            for (size_t own : own_ways(j.facts[n], w))
                in_best.push_back(position_in(cases[n].table, j.facts[n], w, own));
        std::sort(in_best.begin(), in_best.end());
        in_best.erase(std::unique(in_best.begin(), in_best.end()), in_best.end());
    }
    read_best_worlds(&j, cases);
    take_ways(&j, best);
    for (size_t n = 0; n < cases.size(); n++) {
        place_under_run(cases[n], best[0], &j.facts[n]);
        j.verdicts.push_back(judge_case(j, cases[n], j.facts[n]));
    }
    // A case counted under a way is one of those that its line counts,
    // though it may turn on that choice alone in no best world.
    for (size_t n = 0; n < cases.size(); n++) {
        int key = j.verdicts[n].counted;
        if (key >= 0 && !contains(j.choices[key].told, n)) {
            j.choices[key].told.push_back(n);
            std::sort(j.choices[key].told.begin(), j.choices[key].told.end());
        }
    }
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
        std::string text = nothing_ran_text(j, cases, told);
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
        std::string fitting = fitting_text(j, c);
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
                std::string fitting = fitting_text(j, c);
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
