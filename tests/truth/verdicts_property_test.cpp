// The judge's promises, each checked on thousands of generated runs: a
// run draws a few of the tables' cases under one of the four shells, has
// cmd answer most of them as one hidden world of ways would and some
// otherwise, and has the programs name mostly the rule's answer. The best
// worlds are counted here, from the cases' tables alone. Beside the
// promises, three relations between two runs: the same cases shuffled, a
// case repeated, and a case that turns on nothing added.
//
// Each run is seeded by its number. A failure names the seed and prints
// the run, so that it can become a row of the tables; a read out of range
// stops the program with the standard library's message, after the run.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../support/code_page.h"
#include "hand_made_trees.h"

namespace {

constexpr unsigned RUNS = 4000;
constexpr int RULE_CHOICES = (int)choice::own_command;
const shell_kind SHELLS[] = {shell_kind::windows, shell_kind::wine_8_0, shell_kind::wine_10_0,
                             shell_kind::other_wine};
const char *const SHELL_NAMES[] = {"Windows", "Wine 8.0", "Wine 10.0", "another Wine"};

int shell_place(shell_kind shell)
{
    return (int)(std::find(std::begin(SHELLS), std::end(SHELLS), shell) - std::begin(SHELLS));
}

// The run that is being judged, for the message of a stop out of range.
std::string current_run;

// A case of the pool, with its table under each shell worked out once.
struct shape {
    tree_case row;
    judged_case under[4];
    // Its answer is the same under every combination of ways, each shell.
    bool inert = true;
};

std::string shape_key(const tree_case &row)
{
    std::wstring key = row.cwd + L"|" + row.path + L"|" + row.pathext + L"|" + row.typed + L"|";
    for (const std::wstring &entry : row.tree)
        key += entry + L"|";
    return text(key) + std::to_string(row.letter_in_other_case) +
           std::to_string((int)row.own) + std::to_string(row.own_in_locale);
}

// Cases whose answer no way changes, for the third relation: a name found
// where it stands, and a full path.
std::vector<tree_case> inert_cases()
{
    const std::wstring exe = L".EXE";
    return {
        {"x found in the current folder", {CUR + L"\\x.exe", A + L"\\x.exe"}, CUR, ABC_PATH, exe,
         L"x", NOTHING, verdict::agreed, nullptr},
        {"a full path to a file", {A + L"\\x.exe", B + L"\\x.exe"}, CUR, ABC_PATH, exe,
         A + L"\\x.exe", NOTHING, verdict::agreed, nullptr},
    };
}

// Every case of the tables once, and each of their runs: its shell, and
// its cases as places in the pool, each with what cmd did there.
struct run_case {
    size_t shape;
    answer cmd;
};

struct pool_run {
    int shell;
    std::vector<run_case> cases;
};

struct case_pool {
    std::vector<shape> shapes;
    std::vector<pool_run> runs;
};

const case_pool &the_pool()
{
    static const case_pool made = [] {
        case_pool p;
        std::map<std::string, size_t> seen;
        std::vector<run_row> runs = hand_made_runs();
        runs.push_back({"cases that turn on nothing", shell_kind::windows, inert_cases()});
        for (const run_row &run : runs) {
            p.runs.push_back({shell_place(run.shell), {}});
            for (const tree_case &row : run.cases) {
                auto known = seen.find(shape_key(row));
                if (known == seen.end()) {
                    shape s;
                    s.row = row;
                    for (int k = 0; k < 4; k++) {
                        s.under[k] = judged_on_tree(SHELLS[k], row);
                        const std::vector<rule_answer> &all = s.under[k].table.answers;
                        for (const rule_answer &a : all)
                            s.inert = s.inert && same_answer(a, all[0]);
                    }
                    known = seen.insert({shape_key(row), p.shapes.size()}).first;
                    p.shapes.push_back(s);
                }
                p.runs.back().cases.push_back({known->second, row.cmd});
            }
        }
        return p;
    }();
    return made;
}

const std::vector<shape> &pool()
{
    return the_pool().shapes;
}

std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

// The run's choice that a case's choice in play at p is: the rule's by
// its number, an own name by its name and form.
int key_of(const run_judgement &j, const judged_case &k, size_t p)
{
    choice which = k.table.in_play[p];
    if (which != choice::own_command)
        return (int)which;
    std::wstring own = lower(k.c.typed.substr(0, k.c.typed.find(L'.')));
    for (size_t key = RULE_CHOICES; key < j.choices.size(); key++)
        if (j.choices[key].own == own && j.choices[key].form == k.c.own)
            return (int)key;
    return -1;
}

// One way on each of the rule's choices; each own name's tying ways,
// from the first own name; and for a best world, the ways it takes on
// each of the run's choices.
struct world {
    std::vector<size_t> on;
    std::vector<std::vector<size_t>> own, ways;
};

const std::vector<size_t> &ways_in(const world &w, int key)
{
    return w.ways[key];
}

bool takes(const world &w, int key, size_t way_at)
{
    const std::vector<size_t> &ways = ways_in(w, key);
    return std::find(ways.begin(), ways.end(), way_at) != ways.end();
}

struct counted_run {
    std::vector<std::vector<int>> keys;       // per case, per choice in play
    std::vector<std::vector<bool>> explains;  // per case, per combination
    std::vector<bool> explicable;
    std::vector<world> best;
    size_t fewest = 0;
    // Per case: the combinations that the best worlds give it, each once.
    std::vector<std::set<size_t>> in_best;
    // Each best world by its ways on the rule's choices.
    std::map<std::vector<size_t>, size_t> world_at;
};

// A case's places in a world, its own name on the way at own.
std::vector<size_t> places_in(const counted_run &r, size_t n, const world &w, size_t own)
{
    std::vector<size_t> places;
    for (int key : r.keys[n])
        places.push_back(key < RULE_CHOICES ? w.on[key] : own);
    return places;
}

// The same as a position in the case's table.
size_t position_in(const counted_run &r, const case_table &t, size_t n, const world &w,
                   size_t own)
{
    size_t position = 0, stride = 1;
    for (size_t p = 0; p < r.keys[n].size(); p++) {
        int key = r.keys[n][p];
        position += (key < RULE_CHOICES ? w.on[key] : own) * stride;
        stride *= t.ways[p].size();
    }
    return position;
}

// The own name's ways beside a world, for a case; one place for a case
// that types none.
std::vector<size_t> own_places(const counted_run &r, size_t n, const world &w)
{
    for (int key : r.keys[n])
        if (key >= RULE_CHOICES)
            return w.own[key - RULE_CHOICES];
    return {0};
}

// Every world, the first choice's way moving slowest; the best leave out
// the fewest of the cases that some combination explains.
counted_run count_worlds(const run_judgement &j, const std::vector<judged_case> &cases)
{
    counted_run r;
    for (const judged_case &k : cases) {
        std::vector<int> keys;
        for (size_t p = 0; p < k.table.in_play.size(); p++)
            keys.push_back(key_of(j, k, p));
        r.keys.push_back(keys);
        std::vector<bool> explains_it;
        for (const rule_answer &a : k.table.answers)
            explains_it.push_back(explains(a, k.cmd));
        r.explicable.push_back(std::find(explains_it.begin(), explains_it.end(), true) !=
                               explains_it.end());
        r.explains.push_back(explains_it);
    }
    r.fewest = SIZE_MAX;
    world w;
    w.on.assign(RULE_CHOICES, 0);
    std::vector<std::vector<size_t>> out(j.choices.size() - RULE_CHOICES);
    w.own.resize(out.size());
    for (bool more = true; more;) {
        size_t left = 0;
        for (size_t key = RULE_CHOICES; key < j.choices.size(); key++)
            out[key - RULE_CHOICES].assign(j.choices[key].ways.size(), 0);
        for (size_t n = 0; n < cases.size(); n++) {
            if (!r.explicable[n])
                continue;
            int own = -1;
            for (int key : r.keys[n])
                own = key >= RULE_CHOICES ? key : own;
            if (own < 0) {
                left += !r.explains[n][position_in(r, cases[n].table, n, w, 0)];
                continue;
            }
            std::vector<size_t> &counts = out[own - RULE_CHOICES];
            for (size_t v = 0; v < counts.size(); v++)
                counts[v] += !r.explains[n][position_in(r, cases[n].table, n, w, v)];
        }
        for (size_t own = 0; own < out.size(); own++) {
            size_t least = *std::min_element(out[own].begin(), out[own].end());
            w.own[own].clear();
            for (size_t v = 0; v < out[own].size(); v++)
                if (out[own][v] == least)
                    w.own[own].push_back(v);
            left += least;
        }
        if (left < r.fewest) {
            r.best.clear();
            r.fewest = left;
        }
        if (left == r.fewest)
            r.best.push_back(w);
        more = false;
        for (int k = RULE_CHOICES - 1; k >= 0 && !more; k--) {
            more = ++w.on[k] < j.choices[k].ways.size();
            if (!more)
                w.on[k] = 0;
        }
    }
    for (size_t w = 0; w < r.best.size(); w++) {
        for (size_t v : r.best[w].on)
            r.best[w].ways.push_back({v});
        for (const std::vector<size_t> &ties : r.best[w].own)
            r.best[w].ways.push_back(ties);
        r.world_at[r.best[w].on] = w;
    }
    r.in_best.resize(cases.size());
    for (size_t n = 0; n < cases.size(); n++)
        for (const world &w : r.best)
            for (size_t own : own_places(r, n, w))
                r.in_best[n].insert(position_in(r, cases[n].table, n, w, own));
    return r;
}

// Whether another way at p alone names another answer.
bool turns_at(const case_table &t, const std::vector<size_t> &places, size_t p)
{
    std::vector<size_t> other = places;
    for (other[p] = 0; other[p] < t.ways[p].size(); other[p]++)
        if (!same_answer(t.answers[combination(t, places)], t.answers[combination(t, other)]))
            return true;
    return false;
}

bool excused(verdict v)
{
    return v == verdict::by_design || v == verdict::beyond;
}

// A program's line names what cmd ran, or the rule's answer, as a full
// path where the hit is through the list.
bool names(const answer &program, const rule_answer &rule, const std::wstring &file)
{
    return program.readable && (!rule.from_list || program.full_path) &&
           same_file(program.file, file);
}

std::string label(const run_choice &c)
{
    if (c.which != choice::own_command)
        return choice_text(c.which);
    return text(c.own) + (c.form == own_name::bare ? " typed bare" : " typed with an extension");
}

// The number in "N case" or "N cases" at the end of an item.
size_t count_in(const std::string &item)
{
    size_t at = item.rfind(", ");
    return at == std::string::npos ? 0 : std::stoul(item.substr(at + 2));
}

// The items of an own names' line, split where no parenthesis is open.
std::vector<std::string> own_items(const std::string &names)
{
    std::vector<std::string> items(1);
    int depth = 0;
    for (size_t k = 0; k < names.size(); k++) {
        depth += names[k] == '(' ? 1 : names[k] == ')' ? -1 : 0;
        if (depth == 0 && names.compare(k, 2, "; ") == 0) {
            items.emplace_back();
            k++;
        } else if (depth == 0 && names[k] != ')') {
            items.back() += names[k];
        }
    }
    return items;
}

bool starts(const std::string &line, const std::string &start)
{
    return line.compare(0, start.size(), start) == 0;
}

// Whether every combination of the ways that a set names, and on the
// other choices the ways that a reader takes from the lines (read), is a
// best world with the way at v on key: a best world takes the same way on
// each of the rule's choices, and each own name's among its tying ways.
bool every_combination_best(const counted_run &r, const run_judgement &j, size_t key, size_t v,
                            const needs &set, const std::vector<std::set<size_t>> &read)
{
    std::vector<std::set<size_t>> ways = read;
    for (const beside &other : set)
        ways[other.choice] = std::set<size_t>(other.ways.begin(), other.ways.end());
    ways[key] = {v};
    // Each combination of the ways on the rule's choices in turn, the last
    // choice's moving fastest.
    std::vector<std::set<size_t>::const_iterator> at;
    std::vector<size_t> on;
    for (int k = 0; k < RULE_CHOICES; k++) {
        if (ways[k].empty())
            return false;
        at.push_back(ways[k].begin());
        on.push_back(*ways[k].begin());
    }
    for (bool more = true; more;) {
        auto found = r.world_at.find(on);
        if (found == r.world_at.end())
            return false;
        for (size_t d = RULE_CHOICES; d < j.choices.size(); d++)
            for (size_t way_at : ways[d])
                if (!takes(r.best[found->second], (int)d, way_at))
                    return false;
        more = false;
        for (int k = RULE_CHOICES - 1; k >= 0 && !more; k--) {
            more = ++at[k] != ways[k].end();
            if (!more)
                at[k] = ways[k].begin();
            on[k] = *at[k];
        }
    }
    return true;
}

// The way lines of the choice at key: its own line, or the own names'
// line of its form and way.
std::vector<std::string> way_lines_of(const run_judgement &j,
                                      const std::vector<std::string> &all_lines, size_t key)
{
    const run_choice &c = j.choices[key];
    std::string start =
        c.which == choice::own_command
            ? std::string("this cmd: own names typed ") +
                  (c.form == own_name::bare ? "bare" : "with an extension") + ": " +
                  way_text(c.which, c.ways[c.taken]) + ": "
            : "this cmd: " + std::string(choice_text(c.which)) + ": " +
                  way_text(c.which, c.ways[c.taken]) + ", ";
    std::vector<std::string> lines;
    for (const std::string &line : all_lines)
        if (starts(line, start))
            lines.push_back(line);
    return lines;
}

// The ways that each Wine version's cmd was measured to take, which a
// case counted under is beyond this cmd. Windows has none: Microsoft
// documents none of these steps of its cmd, so the judge never offers
// them there; nor does another Wine, whose cmd was not measured.
bool wine_own(shell_kind shell, choice which, way w)
{
    if (shell == shell_kind::wine_8_0)
        return (which == choice::limit && w == way::wine_8_0_limit) ||
               (which == choice::empty_element && w == way::ends_at_empty_element);
    if (shell == shell_kind::wine_10_0)
        return (which == choice::limit && w == way::wine_10_0_limit) ||
               (which == choice::letter && w == way::misses_letter);
    return false;
}

// One run as the checks read it: the judge's answer, the best worlds
// counted here, the choices in conflict, what a reader takes of each
// choice from the lines, and the lines.
struct run_view {
    shell_kind shell;
    const std::vector<judged_case> &cases;
    const run_judgement &j;
    counted_run r;
    std::set<int> in_conflict;
    std::vector<std::set<size_t>> read;
    std::vector<std::string> lines;
};

// The conflicts and the choices drawn into them.
void check_conflicts(const run_view &v, std::vector<std::string> *broken)
{
    const std::vector<judged_case> &cases = v.cases;
    const run_judgement &j = v.j;
    const counted_run &r = v.r;
    const std::set<int> &in_conflict = v.in_conflict;
    auto expect = [&](bool kept, const std::string &promise) {
        if (!kept)
            broken->push_back(promise);
    };
    // Every case that a best world leaves out is a conflict's, and every
    // choice that it turns on there is in conflict (where no one choice
    // alone would change its answer there, every choice that it turns on
    // under some ways); no other choice is.
    std::set<size_t> left_out, conflict_cases;
    std::set<int> drawn_in;
    for (size_t n = 0; n < cases.size(); n++) {
        const case_table &t = cases[n].table;
        auto turns_anywhere = [&] {
            std::set<int> keys;
            for (size_t position = 0; position < t.answers.size(); position++)
                for (size_t p = 0; p < t.in_play.size(); p++)
                    if (turns_at(t, places_of(t, position), p))
                        keys.insert(r.keys[n][p]);
            return keys;
        };
        for (size_t position : r.in_best[n]) {
            std::vector<size_t> places = places_of(t, position);
            if (!r.explicable[n] || r.explains[n][position])
                continue;
            left_out.insert(n);
            std::set<int> turned;
            for (size_t p = 0; p < places.size(); p++)
                if (turns_at(t, places, p))
                    turned.insert(r.keys[n][p]);
            for (int key : turned.empty() ? turns_anywhere() : turned) {
                drawn_in.insert(key);
                expect(in_conflict.count(key),
                       "case " + std::to_string(n) + ", left out by a best world, turns there on " +
                           label(j.choices[key]) + ", which is not in conflict");
            }
        }
    }
    expect(drawn_in == in_conflict, "only the choices that a left-out case draws in are in"
                                    " conflict");
    std::set<int> blamed;
    for (const conflict &each : j.conflicts) {
        conflict_cases.insert(each.cases.begin(), each.cases.end());
        for (int key : each.choices) {
            expect(blamed.insert(key).second, "two conflicts on " + label(j.choices[key]));
            expect(in_conflict.count(key), "a conflict's choice takes a way");
        }
    }
    expect(left_out == conflict_cases, "the conflicts' cases are those a best world leaves out");
    expect(!left_out.empty() || in_conflict.empty(), "no choice in conflict without a conflict");
    expect(blamed.size() == in_conflict.size(), "every choice in conflict is a conflict's");
}

// The ways that each choice takes, and what those that fit as well need.
void check_ways(const run_view &v, std::vector<std::string> *broken)
{
    const run_judgement &j = v.j;
    const counted_run &r = v.r;
    const world &first = v.r.best[0];
    const std::vector<std::set<size_t>> &read = v.read;
    const std::vector<std::string> &lines = v.lines;
    auto expect = [&](bool kept, const std::string &promise) {
        if (!kept)
            broken->push_back(promise);
    };
    // The ways: each taken in the first best world, every other that some
    // best world takes fitting as well, with what it needs of the others.
    for (size_t key = 0; key < j.choices.size(); key++) {
        const run_choice &c = j.choices[key];
        if (c.taken < 0)
            continue;
        std::string on = label(c) + ": ";
        expect((size_t)c.taken == ways_in(first, (int)key)[0],
               on + "the way taken is the first best world's");
        std::set<size_t> taken_somewhere, stated(c.fitting.begin(), c.fitting.end());
        for (const world &w : r.best)
            for (size_t v : ways_in(w, (int)key))
                taken_somewhere.insert(v);
        stated.insert((size_t)c.taken);
        expect(stated == taken_somewhere && c.fitting.size() + 1 == stated.size(),
               on + "the ways stated are those that the best worlds take");
        if (c.fitting_with.size() != c.fitting.size()) {
            broken->push_back(on + "what each fitting way needs");
            continue;
        }
        for (size_t f = 0; f < c.fitting.size(); f++) {
            std::string fit = on + way_text(c.which, c.ways[c.fitting[f]]) + " fits as well";
            const std::vector<needs> &sets = c.fitting_with[f];
            // What a reader takes of a choice that a set does not name.
            auto ways_named = [&](const needs &set, size_t d) {
                for (const beside &other : set)
                    if ((size_t)other.choice == d)
                        return std::set<size_t>(other.ways.begin(), other.ways.end());
                return read[d];
            };
            for (const needs &set : sets) {
                expect(every_combination_best(r, j, key, c.fitting[f], set, read),
                       fit + ": every combination of the ways it names and the lines' is a best"
                             " world");
                for (const beside &other : set) {
                    needs without = set;
                    for (beside &each : without)
                        if (each.choice == other.choice)
                            each.ways.assign(read[other.choice].begin(),
                                             read[other.choice].end());
                    expect(!every_combination_best(r, j, key, c.fitting[f], without, read),
                           fit + ": it needs what it names of " + label(j.choices[other.choice]));
                    expect(std::set<size_t>(other.ways.begin(), other.ways.end()) !=
                               read[other.choice],
                           fit + ": it names of " + label(j.choices[other.choice]) +
                               " other ways than the line's");
                }
                expect(set.size() > 0 || sets.size() == 1,
                       fit + ": one that needs nothing is said alone");
            }
            for (const world &w : r.best) {
                if (!takes(w, (int)key, c.fitting[f]))
                    continue;
                bool held = false;
                for (const needs &set : sets) {
                    bool holds = true;
                    for (const beside &other : set) {
                        std::set<size_t> ways = ways_named(set, (size_t)other.choice);
                        holds = holds && std::any_of(ways_in(w, other.choice).begin(),
                                                     ways_in(w, other.choice).end(),
                                                     [&](size_t v) { return ways.count(v); });
                    }
                    held = held || holds;
                }
                expect(held, fit + ": every best world that takes it holds what one of its sets"
                                   " names");
            }
            // The line says what each set names.
            for (const std::string &line : way_lines_of(j, lines, key))
                for (const needs &set : sets)
                    for (const beside &other : set) {
                        const run_choice &d = j.choices[other.choice];
                        std::string ways;
                        for (size_t v : other.ways)
                            ways += (ways.empty() ? "" : " or ") +
                                    std::string(way_text(d.which, d.ways[v]));
                        expect(line.find("with " + label(d) + (d.taken < 0 ? " (in conflict)" : "") +
                                         ": " + ways) != std::string::npos,
                               fit + ": its line names what it needs: " + line);
                    }
        }
    }
}

// Each case's verdict, and the way it is counted under.
void check_verdicts(const run_view &v, std::vector<std::string> *broken)
{
    const std::vector<judged_case> &cases = v.cases;
    const run_judgement &j = v.j;
    const counted_run &r = v.r;
    const world &first = v.r.best[0];
    const std::set<int> &in_conflict = v.in_conflict;
    const shell_kind shell = v.shell;
    auto expect = [&](bool kept, const std::string &promise) {
        if (!kept)
            broken->push_back(promise);
    };
    // Each case's verdict: agreed, excused where every condition of an
    // excuse holds and only there, and counted under a way that plays a
    // part in the first best world.
    for (size_t n = 0; n < cases.size(); n++) {
        const judged_case &k = cases[n];
        const case_verdict &v = j.verdicts[n];
        const rule_answer &rule = k.table.answers[0];
        std::string at = "case " + std::to_string(n) + ", " + verdict_name(v.outcome) + ": ";
        bool all_agree = k.cmd.readable, all_in_rule = k.cmd.readable;
        for (const answer &program : k.programs) {
            bool agrees = k.cmd.readable && names(program, rule, k.cmd.file);
            all_agree = all_agree && agrees;
            all_in_rule = all_in_rule && (agrees || names(program, rule, rule.file));
        }
        expect((v.outcome == verdict::agreed) == all_agree,
               at + "agreed where every program names what cmd ran, and only there");
        bool every_best = true, clear_of_conflict = true;
        for (size_t position : r.in_best[n]) {
            std::vector<size_t> places = places_of(k.table, position);
            every_best = every_best && r.explains[n][position];
            for (size_t p = 0; p < places.size(); p++)
                clear_of_conflict = clear_of_conflict && (!turns_at(k.table, places, p) ||
                                                          !in_conflict.count(r.keys[n][p]));
        }
        // The choices that play a part in the first best world: off the
        // rule's way there, and in some set of such choices whose return
        // to the rule's ways leaves the case unexplained, where the set
        // without it does not.
        std::vector<size_t> run = places_in(r, n, first, own_places(r, n, first)[0]), off;
        for (size_t q = 0; q < run.size(); q++)
            if (run[q] != 0)
                off.push_back(q);
        auto explained_back = [&](size_t set) {
            std::vector<size_t> places = run;
            for (size_t b = 0; b < off.size(); b++)
                if (set >> b & 1)
                    places[off[b]] = 0;
            return r.explains[n][combination(k.table, places)];
        };
        std::vector<bool> part(run.size()), alone(run.size());
        for (size_t b = 0; b < off.size(); b++) {
            alone[off[b]] = !explained_back((size_t)1 << b);
            for (size_t set = 0; set < (size_t)1 << off.size(); set++)
                part[off[b]] = part[off[b]] || (!(set >> b & 1) && explained_back(set) &&
                                                !explained_back(set | (size_t)1 << b));
        }
        bool a_part = false;
        for (size_t q : off)
            a_part = a_part || (part[q] && !in_conflict.count(r.keys[n][q]));
        bool excusable = !all_agree && all_in_rule && r.explicable[n] && every_best &&
                         clear_of_conflict && a_part;
        expect(excused(v.outcome) == excusable,
               at + "excused where the programs name the rule's answer, every best world"
                    " explains it, it turns in none on a choice in conflict and a choice that"
                    " takes a way plays a part; and only there");
        if (!excused(v.outcome)) {
            expect(v.counted < 0, at + "counted under no way");
            continue;
        }
        size_t p = 0;
        while (p < r.keys[n].size() && r.keys[n][p] != v.counted)
            p++;
        if (v.counted < 0 || in_conflict.count(v.counted) || p == r.keys[n].size() ||
            run[p] == 0) {
            broken->push_back(at + "counted under a choice in play that takes a way, not the"
                                  " rule's");
            continue;
        }
        expect(part[p], at + "a set that needs the way it is counted under");
        for (size_t q : off)
            if (alone[q] && !in_conflict.count(r.keys[n][q])) {
                expect(q == p, at + "counted under the first way needed alone");
                break;
            }
        const run_choice &c = j.choices[v.counted];
        expect((size_t)c.taken == run[p], at + "counted under the first best world's way");
        expect(std::find(c.told.begin(), c.told.end(), n) != c.told.end(),
               at + "the line of its way counts it");
        expect((v.outcome == verdict::beyond) == wine_own(shell, c.which, c.ways[c.taken]),
               at + "beyond this cmd under a measured Wine's own way alone");
    }
}

// The count lines and the nothing-ran lines.
void check_lines(const run_view &v, std::vector<std::string> *broken)
{
    const std::vector<judged_case> &cases = v.cases;
    const run_judgement &j = v.j;
    const counted_run &r = v.r;
    const world &first = v.r.best[0];
    const std::vector<std::string> &lines = v.lines;
    const shell_kind shell = v.shell;
    auto expect = [&](bool kept, const std::string &promise) {
        if (!kept)
            broken->push_back(promise);
    };
    // The count lines add up to the verdicts, each no more than its way's
    // line; no nothing-ran line counts a case whose own command ran.
    const std::vector<std::string> counts = count_lines(j);
    size_t by_design = 0, beyond = 0, counted_by_design = 0, counted_beyond = 0;
    for (const case_verdict &v : j.verdicts) {
        by_design += v.outcome == verdict::by_design;
        beyond += v.outcome == verdict::beyond;
    }
    std::set<std::string> measured;
    for (int which = 0; which < CHOICE_COUNT; which++)
        for (way w : ways_offered(shell, (choice)which))
            if (wine_own(shell, (choice)which, w))
                measured.insert(std::string(choice_text((choice)which)) + ": " +
                                way_text((choice)which, w));
    for (const std::string &line : counts) {
        bool design = starts(line, "by design, ");
        std::string rest = line.substr(line.find(", ") + 2);
        size_t n = std::stoul(rest);
        std::string way_named = rest.substr(rest.find(": ") + 2);
        (design ? counted_by_design : counted_beyond) += n;
        expect(design || measured.count(way_named), "beyond only under a measured way: " + line);
        size_t on_line = 0;
        const std::string own_names = std::string(choice_text(choice::own_command)) + ": ";
        for (const std::string &way_line : lines) {
            if (starts(way_named, own_names)) {
                std::string w = way_named.substr(own_names.size());
                for (const char *form : {"own names typed bare: ", "own names typed with an"
                                                                    " extension: "})
                    if (starts(way_line, "this cmd: " + std::string(form) + w + ": "))
                        for (const std::string &item : own_items(way_line.substr(
                                 std::string("this cmd: ").size() + std::string(form).size() +
                                 w.size() + 2)))
                            on_line += count_in(item);
            } else if (starts(way_line, "this cmd: " + way_named + ", ")) {
                on_line += std::stoul(way_line.substr(("this cmd: " + way_named + ", ").size()));
            }
        }
        expect(n <= on_line, "no more cases than its way's line counts: " + line);
    }
    expect(counted_by_design == by_design && counted_beyond == beyond,
           "the count lines add up to the verdicts");

    std::vector<size_t> ran_nothing_as_run;
    for (size_t n = 0; n < cases.size(); n++) {
        const answer &cmd = cases[n].cmd;
        std::vector<size_t> run = places_in(r, n, first, own_places(r, n, first)[0]);
        if (cmd.readable && cmd.file.empty() && !cmd.own_output &&
            !cases[n].table.answers[combination(cases[n].table, run)].own_command)
            ran_nothing_as_run.push_back(n);
    }
    auto nothing_ran = [&](const std::vector<size_t> &told) {
        size_t count = 0;
        for (size_t n : told)
            count += std::count(ran_nothing_as_run.begin(), ran_nothing_as_run.end(), n);
        return count;
    };
    auto line_after = [&](size_t at) {
        return at + 1 < lines.size() && starts(lines[at + 1], "this cmd:   nothing ran in ")
                   ? std::stoul(lines[at + 1].substr(std::string("this cmd:   nothing ran in ")
                                                         .size()))
                   : 0;
    };
    for (size_t at = 0; at < lines.size(); at++) {
        const std::string &line = lines[at];
        for (const run_choice &c : j.choices)
            if (c.which != choice::own_command && c.taken >= 0 &&
                starts(line, "this cmd: " + std::string(choice_text(c.which)) + ": " +
                                 way_text(c.which, c.ways[c.taken]) + ", "))
                expect(line_after(at) == nothing_ran(c.told),
                       "nothing ran in those of its cases where cmd ran neither a file nor its"
                       " own command: " + line);
        for (way w : {way::rule, way::runs_own_command, way::own_command_where_none})
            for (own_name form : {own_name::bare, own_name::with_extension}) {
                std::string start = std::string("this cmd: own names typed ") +
                                    (form == own_name::bare ? "bare" : "with an extension") +
                                    ": " + way_text(choice::own_command, w) + ": ";
                if (!starts(line, start))
                    continue;
                std::vector<size_t> told;
                for (const run_choice &c : j.choices)
                    if (c.which == choice::own_command && c.form == form && c.taken >= 0 &&
                        c.ways[c.taken] == w)
                        told.insert(told.end(), c.told.begin(), c.told.end());
                expect(line_after(at) == (w == way::rule ? nothing_ran(told) : 0),
                       "nothing ran under the file run alone, in the cases where cmd ran"
                       " neither a file nor its own command: " + line);
            }
    }
}

// Every promise of the judge on one run; what broke, a line each.
std::vector<std::string> broken_promises(shell_kind shell, const std::vector<judged_case> &cases,
                                         const run_judgement &j)
{
    if (j.verdicts.size() != cases.size() || j.facts.size() != cases.size())
        return {"a verdict for each case"};
    for (int k = 0; k < RULE_CHOICES; k++)
        if (j.choices[k].which != (choice)k || j.choices[k].ways != ways_offered(shell, (choice)k))
            return {"the rule's choices first, each with the ways offered"};
    run_view v = {shell, cases, j, count_worlds(j, cases), {}, {}, way_lines(j, cases)};
    // What a reader takes of each choice: the first way of its line, or
    // every way that a best world takes, on a choice in conflict.
    v.read.resize(j.choices.size());
    for (size_t key = 0; key < j.choices.size(); key++) {
        if (j.choices[key].taken >= 0) {
            v.read[key] = {ways_in(v.r.best[0], (int)key)[0]};
            continue;
        }
        v.in_conflict.insert((int)key);
        for (const world &w : v.r.best)
            v.read[key].insert(ways_in(w, (int)key).begin(), ways_in(w, (int)key).end());
    }
    std::vector<std::string> broken;
    check_conflicts(v, &broken);
    check_ways(v, &broken);
    check_verdicts(v, &broken);
    check_lines(v, &broken);
    return broken;
}

// A path as a row writes it: under the tables' root, T.
std::string row_text(std::wstring path)
{
    for (size_t at; (at = path.find(T)) != std::wstring::npos;)
        path.replace(at, T.size(), L"T");
    return text(path);
}

std::string answer_text(const answer &a)
{
    if (!a.readable)
        return "unreadable";
    if (a.own_output)
        return "its own command's output";
    std::string ran = a.file.empty() ? std::string("nothing") : row_text(a.file);
    if (!a.full_path)
        ran += " (relative)";
    return ran + ", status " + std::to_string(a.status) + (a.errors.empty() ? "" : ", a message");
}

// The run, each case as a row of the tables would hold it.
std::string run_text(unsigned seed, shell_kind shell, const std::vector<judged_case> &cases,
                     const std::vector<size_t> &shapes)
{
    std::string t = "seed " + std::to_string(seed) + ", " + SHELL_NAMES[(int)shell] + ", " +
                    std::to_string(cases.size()) + " cases\n";
    for (size_t n = 0; n < cases.size(); n++) {
        const tree_case &row = pool()[shapes[n]].row;
        t += "  case " + std::to_string(n) + " (\"" + row.name + "\"): tree";
        for (const std::wstring &entry : row.tree)
            t += " " + row_text(entry);
        t += "; cwd " + row_text(row.cwd) + "; PATH=" + row_text(row.path) +
             "; PATHEXT=" + text(row.pathext) + "; typed " + text(row.typed);
        if (row.own != own_name::no)
            t += row.own == own_name::bare ? " (own, bare" : " (own, with an extension";
        if (row.own != own_name::no)
            t += row.own_in_locale ? ")" : ", parted by the locale)";
        if (row.letter_in_other_case)
            t += " (its letter in the other case)";
        t += "\n    cmd: " + answer_text(cases[n].cmd) + "; programs:";
        for (const answer &program : cases[n].programs)
            t += " [" + answer_text(program) + "]";
        t += "\n";
    }
    return t;
}

// What one run draws: its shell, its cases from a few shapes of the
// pool, cmd's answers (mostly one hidden world's) and the programs'.
struct drawn_run {
    shell_kind shell;
    std::vector<judged_case> cases;
    std::vector<size_t> shapes;
};

answer as_cmd(const rule_answer &a, std::mt19937 &rng)
{
    if (a.own_command)
        return rng() % 2 ? own_output() : SILENT;
    if (a.file.empty())
        return rng() % 4 ? NOTHING : SILENT;
    return ran(a.file);
}

drawn_run draw_run(unsigned seed)
{
    std::mt19937 rng(seed);
    drawn_run d;
    int shell = (int)(rng() % 4);
    // Half the runs are one of the tables' runs, whose cases were made to
    // meet, now and then joined by another of the same shell, most of
    // them as the table has cmd answer; the others draw cases from a few
    // cases of one such run or of any.
    const std::vector<shape> &shapes = pool();
    const std::vector<pool_run> &runs = the_pool().runs;
    bool as_the_table = rng() % 2 == 0;
    const pool_run &table_run = runs[rng() % runs.size()];
    std::vector<run_case> few = table_run.cases;
    if (as_the_table) {
        shell = table_run.shell;
        const pool_run &other = runs[rng() % runs.size()];
        if (rng() % 3 == 0 && other.shell == shell)
            few.insert(few.end(), other.cases.begin(), other.cases.end());
    }
    d.shell = SHELLS[shell];
    if (!as_the_table && rng() % 3 == 0) {
        few.resize(1 + rng() % 4);
        for (run_case &each : few) {
            each.shape = rng() % shapes.size();
            each.cmd = shapes[each.shape].row.cmd;
        }
    }
    std::vector<run_case> drawn = few;
    if (as_the_table)
        while (drawn.size() > 8)
            drawn.erase(drawn.begin() + (std::ptrdiff_t)(rng() % drawn.size()));
    else {
        drawn.clear();
        for (size_t count = 1 + rng() % 8; drawn.size() < count;)
            drawn.push_back(few[rng() % few.size()]);
    }
    // The hidden world: a way on each of the rule's choices, and on each
    // own name with its form.
    size_t hidden[CHOICE_COUNT];
    for (int k = 0; k < CHOICE_COUNT; k++)
        hidden[k] = rng() % ways_offered(d.shell, (choice)k).size();
    std::map<std::pair<std::wstring, int>, size_t> hidden_own;
    for (const run_case &which : drawn) {
        judged_case k = shapes[which.shape].under[shell];
        const case_table &t = k.table;
        std::vector<size_t> places;
        for (size_t p = 0; p < t.in_play.size(); p++) {
            size_t way_at = hidden[(int)t.in_play[p]];
            if (t.in_play[p] == choice::own_command) {
                auto key = std::make_pair(lower(k.c.typed.substr(0, k.c.typed.find(L'.'))),
                                          (int)k.c.own);
                if (!hidden_own.count(key))
                    hidden_own[key] = rng() % t.ways[p].size();
                way_at = hidden_own[key];
            }
            places.push_back(way_at);
        }
        // What cmd did: as the table has it, as the hidden world would,
        // as another combination would, a file that no combination names,
        // or nothing, nothing at all, its own command's output, or output
        // that cannot be read.
        enum { table, hidden_world, other, foreign, odd };
        unsigned r = rng() % 100;
        int answer_kind = as_the_table ? (r < 85 ? table : r < 92 ? hidden_world : r < 96 ? other
                                                       : r < 98 ? foreign : odd)
                                       : (r < 60 ? hidden_world : r < 75 ? other
                                                   : r < 83 ? foreign : odd);
        if (answer_kind == table)
            k.cmd = which.cmd;
        else if (answer_kind == hidden_world)
            k.cmd = as_cmd(t.answers[combination(t, places)], rng);
        else if (answer_kind == other)
            k.cmd = as_cmd(t.answers[rng() % t.answers.size()], rng);
        else if (answer_kind == foreign)
            k.cmd = ran(T + L"\\nowhere\\x.exe");
        else
            k.cmd = std::vector<answer>{NOTHING, SILENT, own_output(), unreadable()}[rng() % 4];
        k.programs.assign(2 + rng() % 2, ran(t.answers[0].file));
        for (answer &program : k.programs) {
            unsigned p = rng() % 100;
            if (p >= 90)
                program = ran(t.answers[rng() % t.answers.size()].file);
            else if (p >= 80)
                program.full_path = false;
        }
        d.cases.push_back(k);
        d.shapes.push_back(which.shape);
    }
    return d;
}


extern "C" void on_abort(int)
{
    std::fprintf(stderr, "the judge stopped on this run:\n%s", current_run.c_str());
    std::fflush(stderr);
}

// What each case's verdict is, and the way it is counted under.
std::vector<std::string> verdicts_of(const run_judgement &j)
{
    std::vector<std::string> said;
    for (size_t n = 0; n < j.verdicts.size(); n++)
        said.push_back(verdict_name(j.verdicts[n].outcome) + std::string(", ") + counted_as(j, n));
    return said;
}

// The relations between the run and another run of the same cases: in
// another order; with one repeated, where the run has no conflict; with a
// case that turns on nothing added.

std::vector<std::string> broken_relations(const drawn_run &d, const run_judgement &j,
                                          std::mt19937 &rng)
{
    const std::string run = current_run;
    std::vector<std::string> broken;
    std::vector<size_t> order(d.cases.size());
    for (size_t n = 0; n < order.size(); n++)
        order[n] = n;
    const std::vector<std::string> first = said_in_order(j, d.cases, order);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<judged_case> shuffled;
    for (size_t n : order)
        shuffled.push_back(d.cases[n]);
    current_run = run + "  its cases in the order " + numbers(order) + "\n";
    if (said_in_order(judge_run(d.shell, shuffled), shuffled, order) != first)
        broken.push_back("the same cases in the order " + numbers(order) + " say otherwise");

    if (j.conflicts.empty()) {
        size_t again = rng() % d.cases.size();
        std::vector<judged_case> more = d.cases;
        more.push_back(d.cases[again]);
        current_run = run + "  case " + std::to_string(again) + " again at its end\n";
        const run_judgement k = judge_run(d.shell, more);
        std::vector<std::string> expected = verdicts_of(j);
        expected.push_back(expected[again]);
        if (verdicts_of(k) != expected || ways_said(k) != ways_said(j))
            broken.push_back("case " + std::to_string(again) +
                             " repeated changes a verdict or a way");
    }

    std::vector<size_t> inert;
    for (size_t s = 0; s < pool().size(); s++)
        if (pool()[s].inert)
            inert.push_back(s);
    size_t inert_at = inert[rng() % inert.size()];
    judged_case added = pool()[inert_at].under[shell_place(d.shell)];
    added.cmd = std::vector<answer>{ran(added.table.answers[0].file), NOTHING, SILENT,
                                    unreadable()}[rng() % 4];
    added.programs = {ran(added.table.answers[0].file), ran(added.table.answers[0].file)};
    size_t at = rng() % (d.cases.size() + 1);
    current_run = run + "  added at " + std::to_string(at) + ": \"" + pool()[inert_at].row.name +
                  "\", cmd: " + answer_text(added.cmd) + "\n";
    std::vector<judged_case> with_it = d.cases;
    with_it.insert(with_it.begin() + (std::ptrdiff_t)at, added);
    std::vector<std::string> before = verdicts_of(j), after;
    const run_judgement k = judge_run(d.shell, with_it);
    for (size_t n = 0; n < k.verdicts.size(); n++)
        if (n != at)
            after.push_back(verdict_name(k.verdicts[n].outcome));
    for (std::string &each : before)
        each = each.substr(0, each.find(", "));
    if (after != before)
        broken.push_back("a case that turns on nothing, added at " + std::to_string(at) +
                         ", changes another's verdict");
    return broken;
}

// PATHSEEK_VERDICT_SEED=N runs seed N alone and prints it, so that a run
// that failed can be read whole and turned into a row.
TEST(VerdictProperties, EveryPromiseOnGeneratedRuns)
{
    ASSERT_FALSE(pool().empty());
    unsigned first = 1, last = RUNS;
    if (const char *one = std::getenv("PATHSEEK_VERDICT_SEED"))
        first = last = (unsigned)std::strtoul(one, nullptr, 10);
    std::signal(SIGABRT, on_abort);
    unsigned failed = 0;
    for (unsigned seed = first; seed <= last && failed < 5; seed++) {
        drawn_run d = draw_run(seed);
        current_run = run_text(seed, d.shell, d.cases, d.shapes);
        if (first == last)
            std::printf("%s", current_run.c_str());
        std::mt19937 rng(seed ^ 0x9e3779b9u);
        const run_judgement j = judge_run(d.shell, d.cases);
        std::vector<std::string> broken = broken_promises(d.shell, d.cases, j);
        for (const std::string &each : broken_relations(d, j, rng))
            broken.push_back(each);
        if (broken.empty())
            continue;
        failed++;
        std::string what;
        for (const std::string &each : broken)
            what += "  broken: " + each + "\n";
        ADD_FAILURE() << current_run << what;
    }
    std::signal(SIGABRT, SIG_DFL);
}

}  // namespace
