// The judge's promises, each checked by a function of its own, whose name
// stands at its item of CONTRIBUTING's "The judge's promises"; the last
// three relate two runs. The runs are drawn by generated_runs.h. Which
// promises each run is checked on, and what of the judge's code the checks
// take, CONTRIBUTING's paragraph on this test says; they work out all the
// rest here.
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
#include "generated_runs.h"

namespace {

// Applies when PATHSEEK_VERDICT_RUNS is unset or empty. It is far below the 100000 runs from which
// the test also demands that each shape was met, so a default run only prints the shape counts.
constexpr unsigned DEFAULT_RUNS = 4000;
// A choice's number in a run, its key: 0 to 6 are the rule's choices, cast straight from the enum,
// and 7 upwards are the run's own names. Code below tells the two apart by comparing a key with
// this number, and subtracts it to index tables kept per own name. It must therefore equal the
// number of choices that stand before own_command.
constexpr int RULE_CHOICES = 7;

// ---- The rules restated ----

// The shells, a bit each.
constexpr int WINDOWS = 1, WINE_8 = 2, WINE_10 = 4, OTHER_WINE = 8;
// The mask for rows that hold whatever the shell. Such a row works as the fallback after the rows
// that name one Wine version.
constexpr int EVERY_SHELL = WINDOWS | WINE_8 | WINE_10 | OTHER_WINE;

// Turns the shell into its bit for the masks in ROWS. A kind that is none of the three named falls
// to OTHER_WINE, so it meets only the EVERY_SHELL rows.
int shell_bit(shell_kind shell)
{
    return shell == shell_kind::windows     ? WINDOWS
           : shell == shell_kind::wine_8_0  ? WINE_8
           : shell == shell_kind::wine_10_0 ? WINE_10
                                            : OTHER_WINE;
}

// The ways each shell offers on each choice, in the order that a run
// tries them: the rule's, the way measured of that shell, then the
// others. The first row that fits holds; own_name::no fits either form.
struct offered_row {
    choice which;
    int shells;
    own_name form;
    // The order is part of the data: a way's index here is its place, which the tables, worlds and
    // groups use in its stead. Place 0 is the rule's own way, and the code that puts a choice back
    // on the rule's way simply writes 0.
    std::vector<way> ways;
};

// Looks the ways up by choice, shell and form of own name. This list is compared with the judge's
// choices and with each case's table before anything else, because every place and stride in the
// model is counted from it.
std::vector<way> offered(shell_kind shell, choice which, own_name form)
{
    using w = way;
    using c = choice;
    // The row for one version must stand before the EVERY_SHELL row of the same choice. For folder
    // under Wine 8.0 the first row gives rule, ends_search, passed_over; with the two rows swapped
    // the general one would hold first and put passed_over at place 1.
    static const offered_row ROWS[] = {
        {c::folder, WINE_8, own_name::no, {w::rule, w::ends_search, w::passed_over}},
        {c::folder, EVERY_SHELL, own_name::no, {w::rule, w::passed_over, w::ends_search}},
        {c::dotted, EVERY_SHELL, own_name::no, {w::rule, w::with_extensions}},
        {c::relative, EVERY_SHELL, own_name::no, {w::rule, w::where_it_stands}},
        {c::limit,
         WINE_8,
         own_name::no,
         {w::rule, w::wine_8_0_limit, w::stops_at_limit, w::sees_past_limit}},
        {c::limit,
         WINE_10,
         own_name::no,
         {w::rule, w::wine_10_0_limit, w::stops_at_limit, w::sees_past_limit}},
        {c::limit, EVERY_SHELL, own_name::no, {w::rule, w::stops_at_limit, w::sees_past_limit}},
        {c::empty_element, WINE_8, own_name::no, {w::rule, w::ends_at_empty_element}},
        {c::empty_element, EVERY_SHELL, own_name::no, {w::rule}},
        {c::letter, WINE_10, own_name::no, {w::rule, w::misses_letter}},
        {c::letter, EVERY_SHELL, own_name::no, {w::rule}},
        {c::own_compare, EVERY_SHELL, own_name::no, {w::rule, w::in_user_locale}},
        {c::own_command,
         WINE_10,
         own_name::with_extension,
         {w::rule, w::own_command_where_none, w::runs_own_command}},
        {c::own_command,
         EVERY_SHELL,
         own_name::no,
         {w::rule, w::runs_own_command, w::own_command_where_none}},
    };
    // A row's own_name::no matches either form, while a row with a form matches that form alone.
    // So own_command typed bare under Wine 10.0 passes over the with_extension row and takes the
    // general one, where runs_own_command is at place 1 and own_command_where_none at place 2.
    for (const offered_row &row : ROWS)
        if (row.which == which && (row.shells & shell_bit(shell)) &&
            (row.form == own_name::no || row.form == form))
            return row.ways;
    return {};
}

// The ways that a Wine version's cmd was measured to take, offered under
// that version alone.
bool measured_of_this_wine(shell_kind shell, choice which, way w)
{
    // Only these ways can turn an excused case from by design into beyond. The other ways that a
    // Wine version lists, such as stops_at_limit, are offered elsewhere too and so do not count.
    if (shell == shell_kind::wine_8_0)
        return (which == choice::limit && w == way::wine_8_0_limit) ||
               (which == choice::empty_element && w == way::ends_at_empty_element);
    if (shell == shell_kind::wine_10_0)
        return (which == choice::limit && w == way::wine_10_0_limit) ||
               (which == choice::letter && w == way::misses_letter);
    // Windows and the other Wines have no such way, so no case of theirs comes out as beyond in
    // the model.
    return false;
}

// cmd's status where it found the name neither as its own command nor as
// a file.
constexpr unsigned long NOT_FOUND = 9009;

bool same_path(const std::wstring &a, const std::wstring &b)
{
    // Ordinal and without regard to case, so the user's locale has no say in whether two paths are
    // one. Lengths are passed, not taken from a terminator. Two empty strings, which stand for no
    // file, count as the same.
    return CompareStringOrdinal(a.c_str(), (int)a.size(), b.c_str(), (int)b.size(), TRUE) ==
           CSTR_EQUAL;
}

// The equality of answers that the model uses throughout. Both parts must match: an answer that is
// cmd's own command differs from one that names no file, even when both leave the file empty.
bool same_named(const rule_answer &a, const rule_answer &b)
{
    return a.own_command == b.own_command && same_path(a.file, b.file);
}

// Whether the rule's answer explains what cmd did, as the words of
// CONTRIBUTING's "The judge's promises" define it.
bool explained_by(const rule_answer &rule, const answer &cmd)
{
    // An own command may print nothing, so complete silence also counts as one, unless the status
    // says not found. With nothing written, status 0 fits an own command and 9009 does not. Where
    // the rule names no file, that_file holds for a cmd that ran none, silent or not. Output that
    // could not be read is explained by no answer.
    const bool nothing_at_all = cmd.file.empty() && cmd.written.empty() && cmd.errors.empty();
    const bool as_its_own = cmd.own_output || (nothing_at_all && cmd.status != NOT_FOUND);
    const bool that_file = !cmd.own_output && same_path(rule.file, cmd.file);
    return cmd.readable && (rule.own_command ? as_its_own : that_file);
}

// A program names a file: its line was read, as a full path where the
// rule's hit is through the list.
bool names(const answer &program, const rule_answer &rule, const std::wstring &file)
{
    // A relative path is enough when the hit did not come through the list; when it did, the
    // program must have printed a full path. An unreadable program names nothing, not even the
    // empty file.
    return program.readable && (!rule.from_list || program.full_path) &&
           same_path(program.file, file);
}

// Takes its argument by value and lowers that copy in place. Own names are keyed by the result, so
// spellings that differ in case fall to one choice of the run.
std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

// ---- One run as the rules make it ----

struct model_choice {
    // A choice of the run; its index in run_model::choices is the key that cases, conflicts and
    // groups refer to. The name is empty and the form own_name::no for the rule's seven.
    choice which;
    std::wstring own;
    own_name form;
    std::vector<way> ways;
};

// A case with its table worked out into places and strides. The table's answers form a grid with
// one dimension per choice in play, and a position is an index into that flat list.
struct model_case {
    // Not owned: it points into the vector of cases that the model was made from, which must
    // outlive the model and must not be resized meanwhile.
    const judged_case *k = nullptr;
    std::vector<int> keys;                    // the run's choice of each choice in play
    // The first choice in play moves fastest. With 3 ways on the first and 2 on the second the
    // strides are 1 and 3, so position 5 has the places 2 and 1, since 2 * 1 + 1 * 3 = 5.
    std::vector<size_t> strides;              // a choice in play's step in the table
    std::vector<bool> explains;               // per combination
    std::vector<std::vector<size_t>> places;  // per combination, its ways' places
    std::vector<bool> turns;  // per choice in play: its answer turns on it somewhere
    // Some combination explains what cmd did. A case without one says nothing about cmd's ways, so
    // it is kept out of the count that picks the best worlds and out of the conflicts.
    bool explicable = false;
    // A key, thus 7 or more, or -1 where own_command is not in play. Subtract RULE_CHOICES before
    // indexing a world's ties with it.
    int own = -1;              // the own name it types
    std::vector<size_t> best;  // the combinations that best worlds give it, in order
};

// One way on each of the rule's choices; beside it, each own name's ways
// that leave the fewest of its cases out.
struct model_world {
    // A place per rule choice, indexed by key, 0 to 6.
    std::vector<size_t> on;
    // Indexed by key less RULE_CHOICES. Once the rule's choices are set, an own name's way touches
    // only the cases that type it, so each name is settled by itself and the worlds need not be
    // multiplied by every name's ways.
    std::vector<std::vector<size_t>> ties;
};

// A group as the checks use it. Choices and combinations are copied from the judge; the cases, the
// head and the order are worked out here.
struct model_group {
    std::vector<int> choices;
    std::vector<std::vector<size_t>> combinations;
    std::set<size_t> cases;
    std::string head;
    // One choice, and that an own name. Such groups sort after the others, and those with equal
    // heads share one line.
    bool own_alone = false;
};

// The rules' own account of a run, filled in two steps: model_of does all up to taken, and
// finish_model adds the rest once the judge's groups have been checked.
struct run_model {
    shell_kind shell = shell_kind::windows;
    std::vector<model_choice> choices;
    std::vector<model_case> cases;
    // Every world that leaves the fewest explicable cases out, not just one of them. What is said
    // of a case must take all of these into account.
    std::vector<model_world> best;
    // Per case: the choices that it is left out on, its own before the
    // conflicts join; empty for a case that no best world leaves out.
    std::vector<std::set<int>> left_out_on;
    // Each pair is the cases, then the choices, both ascending. The pairs stand in the order of
    // their lowest case, and the judge's list is compared with them as it stands.
    std::vector<std::pair<std::vector<size_t>, std::vector<int>>> conflicts;
    std::set<int> in_conflict;
    // Left empty for a choice in conflict. One way here makes the choice decided, several make it
    // open.
    std::vector<std::set<size_t>> taken;  // per choice, the ways that best worlds take
    // Once the groups are known: them, in the order of their lines, and
    // each case's verdict and group.
    std::vector<model_group> groups;
    std::vector<verdict> verdicts;
    // An index into groups above, in the order of the lines, or -1 for none. It need not be the
    // judge's index for the same group, so the two are compared by the group's choices.
    std::vector<int> counted;
    // Per case: not agreed, but excused were it counted under a group
    // (promise 9 without 10).
    std::vector<bool> excusable;
    // Then the lines of the groups, each the groups it states, and their
    // texts.
    std::vector<std::vector<size_t>> lines;
    std::vector<std::string> line_texts;
};

// The way back from places to a position: the sum of place times stride. It lets a check move some
// places and look up the answer there.
size_t position_of(const model_case &m, const std::vector<size_t> &places)
{
    size_t position = 0;
    for (size_t p = 0; p < places.size(); p++)
        position += places[p] * m.strides[p];
    return position;
}

const std::vector<size_t> &places_at(const model_case &m, size_t position)
{
    return m.places[position];
}

// Refers into the judged case's own table, so the reference stays good as long as the cases do,
// even when the model is moved.
const rule_answer &answer_at(const model_case &m, size_t position)
{
    return m.k->table.answers[position];
}

// Another way on the choice in play at p alone names another answer.
bool turns_alone(const model_case &m, size_t position, size_t p)
{
    // The position with this choice on place 0 and the others unmoved. With strides 1 and 3,
    // position 5 and p = 1 give 5 - 1 * 3 = 2, and the loop then tries 2 and 5. Its own way comes
    // up too but compares equal to itself.
    const size_t base = position - m.places[position][p] * m.strides[p];
    for (size_t v = 0; v < m.k->table.ways[p].size(); v++)
        if (!same_named(answer_at(m, position), answer_at(m, base + v * m.strides[p])))
            return true;
    return false;
}

bool turns_somewhere(const model_case &m, size_t p)
{
    return m.turns[p];
}

// A world's combination for a case, its own name on the way at own.
size_t world_position(const model_case &m, const std::vector<size_t> &on, size_t own)
{
    // The own way is passed apart because a best world may hold several that tie. For a case with
    // no own name in play the argument is never read, and callers pass 0.
    size_t position = 0;
    for (size_t p = 0; p < m.keys.size(); p++)
        position += (m.keys[p] < RULE_CHOICES ? on[m.keys[p]] : own) * m.strides[p];
    return position;
}

// Works everything out by brute force: it lays out the choices and each case's table, tries every
// world, then derives the best combinations, the conflicts and the ways taken. It asks the judge
// for nothing, so a slip there cannot hide itself here.
run_model model_of(shell_kind shell, const std::vector<judged_case> &cases)
{
    run_model r;
    r.shell = shell;
    // Pushed first and in the order of the enum, so that a rule choice's key equals its enum
    // value. The own names follow from index 7.
    for (int k = 0; k < RULE_CHOICES; k++)
        r.choices.push_back(
            {(choice)k, L"", own_name::no, offered(shell, (choice)k, own_name::no)});
    // A set of name and form, which drops repeats and sorts by name, then form. That is the order
    // in which the judge must list its own names.
    std::set<std::pair<std::wstring, int>> owns;
    for (const judged_case &k : cases)
        if (k.c.own != own_name::no)
            owns.insert({lower(k.c.typed.substr(0, k.c.typed.find(L'.'))), (int)k.c.own});
    // The name is what was typed up to the first dot, in lower case, so a name typed with an
    // extension and the same name typed bare share the name but differ in form, and make two
    // choices.
    for (const auto &each : owns)
        r.choices.push_back({choice::own_command, each.first, (own_name)each.second,
                             offered(shell, choice::own_command, (own_name)each.second)});
    for (const judged_case &k : cases) {
        model_case m;
        m.k = &k;
        size_t stride = 1;
        for (size_t p = 0; p < k.table.in_play.size(); p++) {
            int key = (int)k.table.in_play[p];
            // The enum value does not tell which own name is meant, so the key is looked up by
            // name and form, cut and lowered just as when the names were collected.
            if (k.table.in_play[p] == choice::own_command)
                for (size_t c = RULE_CHOICES; c < r.choices.size(); c++)
                    if (r.choices[c].form == k.c.own &&
                        r.choices[c].own == lower(k.c.typed.substr(0, k.c.typed.find(L'.'))))
                        key = m.own = (int)c;
            m.keys.push_back(key);
            // Stored before it is multiplied: a choice steps by the product of the numbers of ways
            // of those before it, so the first one steps by 1.
            m.strides.push_back(stride);
            stride *= k.table.ways[p].size();
        }
        for (size_t position = 0; position < k.table.answers.size(); position++) {
            m.explains.push_back(explained_by(k.table.answers[position], k.cmd));
            m.places.emplace_back();
            // Reads one digit of the position, each digit having its own base. For strides 1 and 3
            // with 3 and 2 ways, position 4 gives 4 / 1 % 3 = 1 and 4 / 3 % 2 = 1.
            for (size_t p = 0; p < m.keys.size(); p++)
                m.places.back().push_back(position / m.strides[p] % k.table.ways[p].size());
        }
        // Asked at every position, not only the best ones: a choice may change nothing under the
        // best worlds and yet matter under others. It has to follow the loop above, since
        // turns_alone reads the places.
        for (size_t p = 0; p < m.keys.size(); p++) {
            bool turns = false;
            for (size_t position = 0; position < m.places.size() && !turns; position++)
                turns = turns_alone(m, position, p);
            m.turns.push_back(turns);
        }
        m.explicable = std::find(m.explains.begin(), m.explains.end(), true) != m.explains.end();
        r.cases.push_back(m);
    }
    // Every world, the first choice's way moving slowest.
    const size_t owns_count = r.choices.size() - RULE_CHOICES;
    // Starts above any possible count, so the first world tried is taken.
    size_t fewest = SIZE_MAX;
    std::vector<size_t> on(RULE_CHOICES, 0);
    for (bool more = true; more;) {
        std::vector<std::vector<size_t>> out(owns_count);
        // A count per way of each own name: how many of the name's cases would be left out on that
        // way, given the rule's ways of this world.
        for (size_t o = 0; o < owns_count; o++)
            out[o].assign(r.choices[RULE_CHOICES + o].ways.size(), 0);
        size_t left = 0;
        for (const model_case &m : r.cases) {
            if (!m.explicable)
                continue;
            // A case with no own name is decided by the rule's ways alone and adds 0 or 1 at once.
            // One with an own name adds to the count of each way, and only the least of those is
            // added below.
            if (m.own < 0)
                left += !m.explains[world_position(m, on, 0)];
            else
                for (size_t v = 0; v < out[m.own - RULE_CHOICES].size(); v++)
                    out[m.own - RULE_CHOICES][v] += !m.explains[world_position(m, on, v)];
        }
        model_world w = {on, {}};
        for (const std::vector<size_t> &counts : out) {
            // Ways that share the least count all stay. Counts of 2, 0 and 0 add 0 to the world's
            // total and leave the places 1 and 2 as ties. A name with no explicable case has only
            // zeros, so all its ways tie.
            size_t least = *std::min_element(counts.begin(), counts.end());
            left += least;
            w.ties.emplace_back();
            for (size_t v = 0; v < counts.size(); v++)
                if (counts[v] == least)
                    w.ties.back().push_back(v);
        }
        // A strictly better world throws out those kept so far; the test after it then adds both a
        // new best and an equal.
        if (left < fewest) {
            fewest = left;
            r.best.clear();
        }
        if (left == fewest)
            r.best.push_back(w);
        more = false;
        // Counts up like an odometer with the last choice fastest: a choice past its last way
        // returns to 0 and the one before it advances. When the first one wraps as well, more
        // stays false and every world has been tried once.
        for (int k = RULE_CHOICES - 1; k >= 0 && !more; k--) {
            more = ++on[k] < r.choices[k].ways.size();
            if (!more)
                on[k] = 0;
        }
    }
    for (model_case &m : r.cases) {
        // A set, because many worlds agree on the choices that this case has in play and so give
        // it the same position. It also leaves the positions in the table's order, on which the
        // report's wording depends.
        std::set<size_t> best;
        // Done for inexplicable cases too, since the report and the groups' cases ask for their
        // best combinations. The single 0 makes the loop run once for a case with no own name.
        for (const model_world &w : r.best)
            for (size_t v : m.own < 0 ? std::vector<size_t>{0} : w.ties[m.own - RULE_CHOICES])
                best.insert(world_position(m, w.on, v));
        m.best.assign(best.begin(), best.end());
    }
    // The conflicts (promise 3).
    r.left_out_on.resize(r.cases.size());
    std::vector<size_t> left_out;
    for (size_t n = 0; n < r.cases.size(); n++) {
        const model_case &m = r.cases[n];
        bool out = false;
        for (size_t position : m.best) {
            // Only the best combinations that fail to explain the case add choices. One such
            // combination is enough to leave the case out, even if another best world explains it.
            if (!m.explicable || m.explains[position])
                continue;
            out = true;
            std::set<int> on_choices;
            for (size_t p = 0; p < m.keys.size(); p++)
                if (turns_alone(m, position, p))
                    on_choices.insert(m.keys[p]);
            // Where no one choice alone would change its answer there.
            const bool none_alone = on_choices.empty();
            // Several choices may have to move together before the answer changes. Then those that
            // matter anywhere in the table are taken. There is at least one: some combination
            // explains the case and this one does not, so going from one to the other a choice at
            // a time must change the answer somewhere.
            for (size_t p = 0; none_alone && p < m.keys.size(); p++)
                if (turns_somewhere(m, p))
                    on_choices.insert(m.keys[p]);
            r.left_out_on[n].insert(on_choices.begin(), on_choices.end());
        }
        if (out)
            left_out.push_back(n);
    }
    std::vector<bool> placed(r.cases.size());
    for (size_t n : left_out) {
        if (placed[n])
            continue;
        std::set<size_t> cases = {n};
        std::set<int> choices = r.left_out_on[n];
        // Conflicts that share a choice are one, and the joining runs on. If case 1 is left out on
        // choice 0, case 4 on 0 and 3, and case 6 on 3, then 4 brings in choice 3 and 3 brings in
        // 6. The loop repeats until a pass adds nothing, because a late case may open the way for
        // an earlier one.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t other : left_out)
                if (!cases.count(other) &&
                    std::any_of(r.left_out_on[other].begin(), r.left_out_on[other].end(),
                                [&](int key) { return choices.count(key) > 0; })) {
                    cases.insert(other);
                    choices.insert(r.left_out_on[other].begin(), r.left_out_on[other].end());
                    grew = true;
                }
        }
        for (size_t each : cases)
            placed[each] = true;
        // Both come from sets, so they are ascending, and the outer loop starts each conflict at
        // its lowest unplaced case. That gives the order that check_conflicts expects.
        r.conflicts.push_back({std::vector<size_t>(cases.begin(), cases.end()),
                               std::vector<int>(choices.begin(), choices.end())});
        r.in_conflict.insert(choices.begin(), choices.end());
    }
    r.taken.resize(r.choices.size());
    for (size_t key = 0; key < r.choices.size(); key++)
        for (const model_world &w : r.best)
            if (!r.in_conflict.count((int)key)) {
                // The rule's choices have one way in a world, an own name all of its ties. This is
                // the same split by key as elsewhere, with the ties indexed from 0.
                if (key < (size_t)RULE_CHOICES)
                    r.taken[key].insert(w.on[key]);
                else
                    r.taken[key].insert(w.ties[key - RULE_CHOICES].begin(),
                                        w.ties[key - RULE_CHOICES].end());
            }
    return r;
}

// Combinations of ways on some choices, two bits a choice: no choice has
// more than four ways.
using packed = unsigned long long;
using combinations_of = std::vector<packed>;

size_t way_in(packed combination, size_t k)
{
    // Shifts by two bits a choice, then keeps two: from binary 1001 choice 0 reads 1 and choice 1
    // reads 2. With 64 bits there is room for 32 choices, which check_groups makes sure of before
    // it packs anything.
    return (size_t)(combination >> 2 * k & 3);
}

// Sorts as plain numbers and drops repeats. What that order means depends on which choice the
// caller packed into the high bits.
combinations_of each_once(combinations_of all)
{
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// The best worlds' ways on the open choices: each best world's one way on
// each of the rule's choices, beside every one of each own name's ties.
combinations_of open_ways(const run_model &r, const std::vector<int> &open)
{
    combinations_of seen;
    for (const model_world &w : r.best) {
        // Starts from one empty combination, so that the first choice has something to extend. It
        // also makes the result a single 0 when no choice is open, which fits a product of 1 in
        // check_groups.
        combinations_of partial = {0};
        for (size_t k = 0; k < open.size(); k++) {
            const int key = open[k];
            combinations_of next;
            const std::vector<size_t> ways = key < RULE_CHOICES ? std::vector<size_t>{w.on[key]}
                                                                : w.ties[key - RULE_CHOICES];
            // Multiplies out within one world only. A world on way 1 with an own name tied on 0
            // and 2 gives two combinations, (1, 0) and (1, 2). Ways from different worlds are
            // never mixed, since such a mix need not be a best world.
            for (packed each : partial)
                for (size_t v : ways)
                    next.push_back(each | (packed)v << 2 * k);
            partial.swap(next);
        }
        seen.insert(seen.end(), partial.begin(), partial.end());
    }
    return each_once(seen);
}

// The combinations of the ways on the choices at the places that some
// marks, each once, in the order of their ways.
combinations_of cut_to(const combinations_of &seen, const std::vector<size_t> &some)
{
    combinations_of cut;
    for (packed each : seen) {
        packed part = 0;
        // The first of the choices goes into the highest bits, the reverse of the order in the
        // full combination. Sorting the numbers then sorts by the first choice's way, then the
        // second's: ways 2 and 1 become 2 * 4 + 1 = 9, after 1 and 3, which become 7. Readers must
        // unpack from the high end.
        for (size_t k = 0; k < some.size(); k++)
            part |= (packed)way_in(each, some[k]) << 2 * (some.size() - 1 - k);
        cut.push_back(part);
    }
    return each_once(cut);
}

// Names a choice for a line. An own name carries its form, as the same name typed bare and typed
// with an extension are two choices.
std::string label_of(const model_choice &c)
{
    if (c.which != choice::own_command)
        return choice_text(c.which);
    return text(c.own) + (c.form == own_name::bare ? " typed bare" : " typed with an extension");
}

// The wording for an own name that stands alone leaves the name out. Names that took the same ways
// thereby get the same head, which is what lets them share a line.
std::string form_label(own_name form)
{
    return form == own_name::bare ? "own names typed bare" : "own names typed with an extension";
}

// Gives "a", "a and b", "a, b and c", and an empty text for no items.
std::string and_list(const std::vector<std::string> &items)
{
    std::string t;
    for (size_t k = 0; k < items.size(); k++)
        t += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return t;
}

std::string case_count(size_t n)
{
    return std::to_string(n) + (n == 1 ? " case" : " cases");
}

// What a group's line states before its count.
std::string head_of(const run_model &r, const model_group &g)
{
    const model_choice &first = r.choices[g.choices[0]];
    std::vector<std::string> labels, combinations;
    for (int key : g.choices)
        labels.push_back(label_of(r.choices[key]));
    for (const std::vector<size_t> &each : g.combinations) {
        std::vector<std::string> ways;
        for (size_t c = 0; c < each.size(); c++) {
            const model_choice &d = r.choices[g.choices[c]];
            ways.push_back(way_text(d.which, d.ways[each[c]]));
        }
        combinations.push_back(and_list(ways));
    }
    std::string ways;
    // Combinations of one choice are single ways and are joined by "or". With several choices each
    // combination already holds an "and", so a semicolon keeps them apart, as in "x and y; or z
    // and w".
    for (const std::string &each : combinations)
        ways += (ways.empty() ? "" : g.choices.size() == 1 ? " or " : "; or ") + each;
    return (g.own_alone ? form_label(first.form) : and_list(labels)) + ": " + ways;
}

// Where a group's line stands (promise 6).
std::vector<int> line_order(const run_model &r, const model_group &g)
{
    const model_choice &first = r.choices[g.choices[0]];
    // Groups with a rule choice, and groups of several own names, sort by their first and lowest
    // key. An own name alone begins with 1 and so comes after all of them.
    if (!g.own_alone)
        return {0, g.choices[0]};
    std::vector<int> order = {1, (int)first.form}, ranks;
    for (const std::vector<size_t> &each : g.combinations) {
        way w = first.ways[each[0]];
        ranks.push_back(w == way::runs_own_command ? 0 : w == way::own_command_where_none ? 1 : 2);
    }
    std::sort(ranks.begin(), ranks.end());
    order.insert(order.end(), ranks.begin(), ranks.end());
    // Ends the ranks with something lower than any rank, so that a shorter list precedes a longer
    // one that begins alike. For ranks 0 against 0, 1 the third step compares -1 with 1; without
    // it the key, 7 or more, would be compared with 1 and the order would flip.
    order.push_back(-1);
    order.push_back(g.choices[0]);
    return order;
}

// The group of each choice in play for a case; -1 for one in conflict.
std::vector<int> groups_of(const run_model &r, const model_case &m)
{
    // One entry per choice in play, holding indexes into the groups as they are ordered now. It
    // must be asked after finish_model has sorted them.
    std::vector<int> groups;
    for (int key : m.keys) {
        int found = -1;
        for (size_t g = 0; g < r.groups.size(); g++)
            if (std::find(r.groups[g].choices.begin(), r.groups[g].choices.end(), key) !=
                r.groups[g].choices.end())
                found = (int)g;
        groups.push_back(found);
    }
    return groups;
}

// The groups as the judge gives them, in the order of their lines; each
// group's cases; each case's verdict and the group it is counted under.
void finish_model(run_model *r, const run_judgement &j)
{
    // The groups are the one thing taken from the judge, and only after check_groups has shown
    // them to be what the best worlds give. Their cases and order are not copied but worked out
    // below.
    for (const way_group &g : j.groups) {
        model_group m;
        m.choices = g.choices;
        m.combinations = g.combinations;
        m.own_alone = g.choices.size() == 1 && g.choices[0] >= RULE_CHOICES;
        m.head = head_of(*r, m);
        r->groups.push_back(m);
    }
    // Sorted before any case is looked at: the indexes stored from here on, and the choice of the
    // group that a case is counted under, both rest on the order of the lines. It also brings
    // groups with equal heads next to each other.
    std::stable_sort(r->groups.begin(), r->groups.end(),
                     [&](const model_group &a, const model_group &b) {
                         return line_order(*r, a) < line_order(*r, b);
                     });
    for (size_t n = 0; n < r->cases.size(); n++) {
        const model_case &m = r->cases[n];
        const judged_case &k = *m.k;
        const std::vector<int> in_group = groups_of(*r, m);
        // The group's cases, as promise 5 has them.
        for (size_t position : m.best) {
            if (!m.explains[position])
                continue;
            // Looks for a combination that differs from an explaining best one in the ways of one
            // group only and names another answer. Then what cmd did tells that group's ways from
            // others, and the case is the group's.
            for (size_t other = 0; other < k.table.answers.size(); other++) {
                const std::vector<size_t> &here = places_at(m, position),
                                          &there = places_at(m, other);
                // The one group whose ways alone differ, or -1.
                int moved = -1;
                bool one = true;
                for (size_t p = 0; p < here.size(); p++)
                    if (here[p] != there[p]) {
                        // Holds while each differing choice lies in the same group. With groups 0,
                        // 0 and 1, moving the first two choices qualifies and moving the first and
                        // third does not. A choice in conflict has group -1 and rules the
                        // combination out. The combination itself leaves moved at -1 and is passed
                        // over.
                        one = one && in_group[p] >= 0 && (moved < 0 || moved == in_group[p]);
                        moved = in_group[p];
                    }
                if (one && moved >= 0 && !same_named(answer_at(m, position), answer_at(m, other)))
                    r->groups[moved].cases.insert(n);
            }
        }
        // Agreed or not (promise 2).
        const rule_answer &rule = k.table.answers[0];
        // Stays true with no programs at all. The programs are held to the rule's first answer,
        // place 0 on each choice, never to the run's ways.
        bool in_rule = true;
        for (const answer &program : k.programs)
            in_rule = in_rule && names(program, rule, rule.file);
        const bool agreed = in_rule && k.cmd.readable && same_path(k.cmd.file, rule.file);
        // The group it is counted under (promise 10).
        int counted = -1;
        // What must hold over all the best combinations: each explains the case, none lets a
        // conflicting choice alone change the answer, and each still explains it with the
        // conflicting choices back on the rule's ways.
        bool every_best = true, clear = true, before = true;
        for (size_t position : m.best) {
            every_best = every_best && m.explains[position];
            for (size_t p = 0; p < m.keys.size(); p++)
                clear = clear && !(r->in_conflict.count(m.keys[p]) && turns_alone(m, position, p));
            std::vector<size_t> places = places_at(m, position);
            for (size_t p = 0; p < places.size(); p++)
                if (in_group[p] < 0)
                    places[p] = 0;
            before = before && m.explains[position_of(m, places)];
            // Puts the groups back on the rule's ways one after another, last line first, without
            // undoing the earlier ones. The group whose step ends the explaining is the one
            // counted. If group 0 alone explains the case, undoing 2 is harmless and undoing 0
            // breaks it, giving 0; if both are needed, undoing 2 breaks it, giving 2.
            for (int g = (int)r->groups.size() - 1; g >= 0; g--) {
                for (size_t p = 0; p < places.size(); p++)
                    if (in_group[p] == g)
                        places[p] = 0;
                if (!m.explains[position_of(m, places)]) {
                    // Best combinations may point to different groups; the latest line wins. If no
                    // step breaks the explaining, the rule's own answers suffice and nothing is
                    // counted from this combination.
                    counted = std::max(counted, g);
                    break;
                }
            }
        }
        if (!before)
            counted = -1;
        verdict v = agreed ? verdict::agreed : verdict::differed;
        // Kept apart from the verdict so that the shapes can find cases that met all these
        // conditions and still had no group to be counted under.
        r->excusable.push_back(!agreed && in_rule && every_best && clear);
        if (r->excusable.back() && counted >= 0) {
            // Beyond this cmd or by design (promise 11).
            const model_group &g = r->groups[counted];
            const model_choice &d = r->choices[g.choices[0]];
            // Beyond needs a group whose line is settled: one choice on one way, and that way
            // measured of this very version. An open choice or a group of several choices gives by
            // design even when a measured way is among its ways.
            v = g.choices.size() == 1 && g.combinations.size() == 1 &&
                        measured_of_this_wine(r->shell, d.which, d.ways[g.combinations[0][0]])
                    ? verdict::beyond
                    : verdict::by_design;
            // A case can reach its group this way without the test of single moves above having
            // put it there. Being a set, the group still holds it once.
            r->groups[counted].cases.insert(n);
        } else {
            // A group may have been found for a case that agreed or may not be excused. It is
            // dropped, so that counted is set for by design and beyond alone.
            counted = -1;
        }
        r->verdicts.push_back(v);
        r->counted.push_back(counted);
    }
}

// The lines of the groups that promise 6 writes, in order, each the
// groups it states.
std::vector<std::vector<size_t>> model_lines(const run_model &r)
{
    // Whether some own name was typed and cmd's output for it could be read. That alone earns the
    // comparison's group a line even if no case tells its ways apart; other groups need a case.
    bool own_read = false;
    for (const model_case &m : r.cases)
        own_read = own_read || (m.k->c.own != own_name::no && m.k->cmd.readable);
    std::vector<std::vector<size_t>> lines;
    for (size_t g = 0; g < r.groups.size(); g++) {
        const model_group &group = r.groups[g];
        bool comparison = std::find(group.choices.begin(), group.choices.end(),
                                    (int)choice::own_compare) != group.choices.end();
        if (group.cases.empty() && !(comparison && own_read))
            continue;
        // Equal heads are adjacent after the sort, so looking at the last line is enough. The
        // line's first group stands for all of them, their heads being the same.
        if (!lines.empty() && group.own_alone && r.groups[lines.back()[0]].own_alone &&
            r.groups[lines.back()[0]].head == group.head) {
            lines.back().push_back(g);
            continue;
        }
        lines.push_back({g});
    }
    return lines;
}

// A union, not a sum of sizes: a case that two groups of a line both hold counts once.
std::set<size_t> line_cases(const run_model &r, const std::vector<size_t> &line)
{
    std::set<size_t> cases;
    for (size_t g : line)
        cases.insert(r.groups[g].cases.begin(), r.groups[g].cases.end());
    return cases;
}

// ---- The checks ----

using broken_list = std::vector<std::string>;

// What the checks share. The cases and the judgement are referred to, not copied, so they must
// outlive the view. The model is held by value because broken_promises finishes it in place.
struct run_view {
    shell_kind shell;
    const std::vector<judged_case> &cases;
    const run_judgement &j;
    run_model r;
    std::vector<std::string> lines;  // the judge's way lines
};

std::string lines_text(const std::vector<std::string> &lines)
{
    std::string t;
    for (const std::string &line : lines)
        t += "\n      " + line;
    return t.empty() ? " (none)" : t;
}

void expect_lines(broken_list *broken, const std::vector<std::string> &said,
                  const std::vector<std::string> &expected, const char *what)
{
    // Compares text and order exactly. Both lists are printed whole, since one line moved or
    // missing shows better in its surroundings.
    if (said != expected)
        broken->push_back(what + std::string(": the judge's") + lines_text(said) +
                          "\n    the rules'" + lines_text(expected));
}

// Returns whether it added nothing itself, by comparing the list's length before and after. A
// false stops the later checks, which would otherwise read places that mean different ways on the
// two sides.
bool check_ways_offered(const run_view &v, broken_list *broken)
{
    const size_t before = broken->size();
    if (!(v.j.choices.size() == v.r.choices.size()))
        broken->push_back("check_ways_offered: the choices");
    for (size_t key = 0; key < v.j.choices.size() && key < v.r.choices.size(); key++) {
        const run_choice &c = v.j.choices[key];
        const model_choice &m = v.r.choices[key];
        if (!(c.which == m.which && c.own == m.own && c.form == m.form && c.ways == m.ways))
            broken->push_back("check_ways_offered: choice " + std::to_string(key) + ", " +
                              label_of(m));
    }
    for (size_t n = 0; n < v.cases.size(); n++) {
        const case_table &t = v.cases[n].table;
        // The table must offer the same ways in the same order as the run's choice, because one
        // place indexes both. The form of own name matters for own_command only; the rows of the
        // other choices accept any.
        for (size_t p = 0; p < t.in_play.size(); p++)
            if (!(t.ways[p] == offered(v.shell, t.in_play[p], v.cases[n].c.own)))
                broken->push_back("check_ways_offered: case " + std::to_string(n) +
                                  "'s table offers " + choice_text(t.in_play[p]) + " other ways");
    }
    return broken->size() == before;
}

// Looks at agreed against the rest and no more. How the rest divides is left to check_excused and
// check_beyond, so a single slip is reported under the promise it breaks.
void check_agreed(const run_view &v, broken_list *broken)
{
    for (size_t n = 0; n < v.cases.size(); n++)
        if (!((v.j.verdicts[n].outcome == verdict::agreed) == (v.r.verdicts[n] == verdict::agreed)))
            broken->push_back("check_agreed: case " + std::to_string(n) + " is " +
                              verdict_name(v.j.verdicts[n].outcome));
}

void check_conflicts(const run_view &v, broken_list *broken)
{
    std::vector<std::pair<std::vector<size_t>, std::vector<int>>> said;
    for (const conflict &each : v.j.conflicts)
        said.push_back({each.cases, each.choices});
    std::string what;
    for (const auto &each : said) {
        std::vector<std::string> keys;
        for (int key : each.second)
            keys.push_back(std::to_string(key));
        what += " (" + numbers(each.first) + " on " + and_list(keys) + ")";
    }
    if (!(said == v.r.conflicts))
        broken->push_back("check_conflicts: the judge's conflicts" + what);
    // The flags on the choices are compared as well as the list of conflicts, as the judge keeps
    // the two separately.
    for (size_t key = 0; key < v.j.choices.size(); key++)
        if (!(v.j.choices[key].in_conflict == (v.r.in_conflict.count((int)key) > 0)))
            broken->push_back("check_conflicts: " + label_of(v.r.choices[key]) +
                              " in conflict or not");
}

// The groups, which the rest of the checks take once they pass.
bool check_groups(const run_view &v, broken_list *broken)
{
    const size_t before = broken->size();
    const run_judgement &j = v.j;
    const run_model &r = v.r;
    std::vector<int> open, seen(j.choices.size());
    for (size_t key = 0; key < j.choices.size(); key++) {
        const std::string at = "check_groups: " + label_of(r.choices[key]);
        if (!(std::set<size_t>(j.choices[key].taken.begin(), j.choices[key].taken.end()) ==
              r.taken[key]))
            broken->push_back(at + ": the ways that the best worlds take");
        // Open means that the best worlds take more than one way. Only these can depend on each
        // other; a decided choice is the same in all the best worlds and so needs no company.
        if (!r.in_conflict.count((int)key) && r.taken[key].size() > 1)
            open.push_back((int)key);
    }
    // Two bits a choice fill 64 bits at 32. Past that the shifts would leave the number, so the
    // check gives up before any packing.
    if (open.size() > 32) {
        broken->push_back("check_groups: more open choices than a combination holds");
        return false;
    }
    const combinations_of ways = open_ways(r, open);
    // Grows by the number of combinations of each group of open choices. It is compared at the end
    // with the number of ways that the best worlds take on the open choices together.
    size_t product = 1;
    for (const way_group &g : j.groups) {
        std::string at = "check_groups: the group of " + label_of(r.choices[g.choices[0]]);
        std::vector<size_t> places;  // among the open choices
        for (size_t c = 0; c < g.choices.size(); c++) {
            int key = g.choices[c];
            seen[key]++;
            if (!(c == 0 || key > g.choices[c - 1]))
                broken->push_back(at + ": its choices in order");
            if (!(!r.in_conflict.count(key)))
                broken->push_back(at + ": a choice in conflict");
            // Translates the key to its position among the open choices, which is what the packed
            // combinations are indexed by. A key that is not open adds no place, so fewer places
            // than choices marks a group that holds a decided choice.
            size_t place = std::find(open.begin(), open.end(), key) - open.begin();
            if (place < open.size())
                places.push_back(place);
        }
        if (places.size() < g.choices.size()) {
            // A choice on which every best world takes one way stands alone.
            if (!(g.choices.size() == 1 && g.combinations.size() == 1 &&
                  g.combinations[0].size() == 1 &&
                  r.taken[g.choices[0]].count(g.combinations[0][0])))
                broken->push_back(at + ": a decided choice alone, with its way");
            continue;
        }
        const combinations_of cut = cut_to(ways, places);
        std::vector<std::vector<size_t>> expected;
        for (packed each : cut) {
            expected.emplace_back();
            // Read from the high end, since cut_to put the first choice in the highest bits. The
            // result is in the group's own order of choices and can be compared directly.
            for (size_t c = places.size(); c-- > 0;)
                expected.back().push_back(way_in(each, c));
        }
        if (!(g.combinations == expected))
            broken->push_back(at + ": its combinations are those of the best worlds, in order");
        product *= cut.size();
        // The finest: no split of it multiplies out to it.
        for (size_t split = 1; split + 1 < (size_t)1 << places.size(); split += 2) {
            std::vector<size_t> one, other;
            for (size_t c = 0; c < places.size(); c++)
                (split >> c & 1 ? one : other).push_back(places[c]);
            // The group's combinations always lie within the product of the two sides'
            // combinations. Equal sizes therefore mean that they are that whole product: the sides
            // do not depend on each other and belong in two groups.
            if (!(cut_to(ways, one).size() * cut_to(ways, other).size() != cut.size()))
                broken->push_back(at + ": it splits into two that multiply out to it");
        }
    }
    // The same reasoning across groups: the best worlds' ways lie within the product of the
    // groups' combinations, so equal sizes show that nothing links one group to another.
    if (!(product == ways.size()))
        broken->push_back(
            "check_groups: the groups' combinations multiply out to the best worlds' ways");
    // Each choice must have been met exactly once above, or not at all if it is in conflict. This
    // also catches an open choice that was left out of every group.
    for (size_t key = 0; key < j.choices.size(); key++)
        if (!(seen[key] == (r.in_conflict.count((int)key) ? 0 : 1)))
            broken->push_back("check_groups: " + label_of(r.choices[key]) +
                              " stands in one group, or none where in conflict");
    return broken->size() == before;
}

// A judge's group by its choices.
const way_group *group_with(const run_judgement &j, const std::vector<int> &choices)
{
    // Searched by choices because the model has sorted its own copies and the judge's order is not
    // taken for granted. Null where there is none; otherwise it points into the judgement.
    for (const way_group &g : j.groups)
        if (g.choices == choices)
            return &g;
    return nullptr;
}

void check_line_cases(const run_view &v, broken_list *broken)
{
    // Both sides become sets, so neither the judge's order nor a repeated number is tested here.
    for (const model_group &g : v.r.groups) {
        const way_group *said = group_with(v.j, g.choices);
        if (!(said && std::set<size_t>(said->cases.begin(), said->cases.end()) == g.cases))
            broken->push_back("check_line_cases: " + g.head + ": the judge's cases " +
                              (said ? numbers(said->cases) : std::string("none")) +
                              ", the rules' " +
                              numbers(std::vector<size_t>(g.cases.begin(), g.cases.end())));
    }
}

// The lines of the groups, without what follows them.
std::vector<std::string> model_group_lines(const run_view &v)
{
    const run_model &r = v.r;
    std::vector<std::string> lines;
    for (const std::vector<size_t> &line : r.lines) {
        const model_group &g = r.groups[line[0]];
        std::string t = "this cmd: " + g.head;
        // Own names that share a line are listed one by one with a count each, as in "x, 2 cases;
        // y, 1 case". Any other line has one count over its cases.
        if (g.own_alone) {
            std::string names;
            for (size_t each : line)
                names += (names.empty() ? "" : "; ") +
                         text(r.choices[r.groups[each].choices[0]].own) + ", " +
                         case_count(r.groups[each].cases.size());
            t += ": " + names;
        } else {
            t += ", " + case_count(line_cases(r, line).size());
        }
        // Only the comparison's group can reach a line without cases, and the line then says why
        // nothing was told apart. The number is of cases that type an own name which the locale
        // does not take for its own; with none, the other wording holds.
        if (line_cases(r, line).empty()) {
            size_t parted = 0;
            for (const model_case &m : r.cases)
                parted += m.k->c.own != own_name::no && !m.k->c.own_in_locale;
            t += parted ? "; " + case_count(parted) +
                              " typed a name that the user's locale takes for another, and none"
                              " told them apart"
                        : std::string("; the user's locale took each name typed for its own");
        }
        lines.push_back(t);
    }
    return lines;
}

bool starts(const std::string &line, const std::string &start)
{
    return line.compare(0, start.size(), start) == 0;
}

// These beginnings sort the judge's lines into kinds for the three checks on them. The indented
// ones have three spaces after the colon; a change in the judge's wording has to be matched here,
// or its lines land in the wrong check.
const std::string NOTHING_RAN = "this cmd:   nothing ran in ";
const std::string IN_CONFLICT = "this cmd: in conflict, ";
const std::string NEEDS = "this cmd:   case ";

// A conflict's lines, wherever they stand.
bool of_a_conflict(const std::string &line)
{
    return starts(line, IN_CONFLICT) || starts(line, NEEDS);
}

// Every line of the judge's but those of the conflicts and of nothing ran,
// wherever they stand.
void check_way_lines(const run_view &v, broken_list *broken)
{
    std::vector<std::string> said;
    for (const std::string &line : v.lines)
        if (!of_a_conflict(line) && !starts(line, NOTHING_RAN))
            said.push_back(line);
    expect_lines(broken, said, v.r.line_texts, "check_way_lines");
}

// The line that promise 7 writes after a line with these cases, or
// nothing.
std::string nothing_ran(const run_view &v, const std::set<size_t> &cases)
{
    // Keyed by status, then message, so the parts come out in ascending status and the cases that
    // ended alike are added up.
    std::map<std::pair<unsigned long, std::string>, size_t> ended;
    size_t count = 0;
    for (size_t n : cases) {
        const answer &cmd = v.cases[n].cmd;
        bool own = false;
        for (size_t position : v.r.cases[n].best)
            own = own || answer_at(v.r.cases[n], position).own_command;
        // Counts only cases where cmd demonstrably ran nothing. If even one best combination makes
        // the name cmd's own command, the case is left out, since the silence or message may then
        // be that command's.
        if (!cmd.readable || !cmd.file.empty() || cmd.own_output || own)
            continue;
        // The name typed, quoted either way and read in either code page,
        // written NAME.
        std::wstring first = cmd.errors.substr(0, cmd.errors.find_first_of(L"\r\n"));
        const std::wstring typed = v.cases[n].c.typed;
        // The second spelling is the name's ANSI bytes read as OEM, which is how a name outside
        // ASCII can turn up in a message. Double quotes go together with the name, leaving NAME,
        // while single quotes stay, leaving 'NAME'; the two extra characters replaced are the
        // quotes.
        for (const std::wstring &name : {typed, text_of(ansi_bytes(typed), CP_OEMCP)})
            for (const std::wstring quote : {L"\"", L"'"})
                for (size_t at; (at = first.find(quote + name + quote)) != std::wstring::npos;)
                    first.replace(at, name.size() + 2, quote == L"'" ? L"'NAME'" : L"NAME");
        ended[{cmd.status, utf8_bytes(first)}]++;
        count++;
    }
    std::string t;
    for (const auto &each : ended)
        t += (t.empty() ? "" : "; ") + std::string("status ") + std::to_string(each.first.first) +
             ", " +
             (each.first.second.empty() ? std::string("nothing on standard error")
                                        : "\"" + each.first.second + "\"") +
             ", " + case_count(each.second);
    return count ? NOTHING_RAN + std::to_string(count) + " of them: " + t : "";
}

// Every line of the judge's but those of the conflicts, wherever they
// stand: each group's line, and after it the line of nothing ran where it
// has one.
void check_nothing_ran(const run_view &v, broken_list *broken)
{
    // The same lines as in check_way_lines with those of nothing ran left in, so that the place of
    // each is tested too: directly after the line whose cases it speaks of.
    std::vector<std::string> said, expected;
    for (const std::string &line : v.lines)
        if (!of_a_conflict(line))
            said.push_back(line);
    const std::vector<std::string> &heads = v.r.line_texts;
    const std::vector<std::vector<size_t>> &lines = v.r.lines;
    for (size_t k = 0; k < lines.size(); k++) {
        expected.push_back(heads[k]);
        std::string ran = nothing_ran(v, line_cases(v.r, lines[k]));
        if (!ran.empty())
            expected.push_back(ran);
    }
    expect_lines(broken, said, expected, "check_nothing_ran");
}

// The judge's lines from the first of a conflict's to the last line.
void check_conflict_lines(const run_view &v, broken_list *broken)
{
    std::vector<std::string> said, expected;
    bool inside = false;
    for (const std::string &line : v.lines) {
        // Stays true from the first conflict line on, so whatever follows is compared as well. A
        // group's line after a conflict's is thus reported here, though the other checks would let
        // it pass.
        inside = inside || of_a_conflict(line);
        if (inside)
            said.push_back(line);
    }
    for (const auto &each : v.r.conflicts) {
        std::vector<std::string> on;
        for (int key : each.second)
            on.push_back(label_of(v.r.choices[key]));
        expected.push_back(IN_CONFLICT + case_count(each.first.size()) + " (" +
                           numbers(each.first) + ") on " + and_list(on) +
                           ": the ways that explain the most leave " +
                           (each.first.size() == 1 ? "it" : "them") + " out");
        for (size_t n : each.first) {
            // The combinations that explain it, on the choices that its
            // answer turns on under some ways, each once, in the table's
            // order.
            const model_case &m = v.r.cases[n];
            // Choices that never change this case's answer are left out of what it needs.
            // Combinations that differ only in those then look the same and are written once, at
            // their first place in the table.
            std::vector<size_t> turning;
            std::vector<std::string> labels, combinations;
            for (size_t p = 0; p < m.keys.size(); p++)
                if (turns_somewhere(m, p)) {
                    turning.push_back(p);
                    labels.push_back(label_of(v.r.choices[m.keys[p]]));
                }
            std::vector<std::vector<size_t>> seen;
            for (size_t position = 0; position < m.explains.size(); position++) {
                std::vector<size_t> places = places_at(m, position), cut;
                for (size_t p : turning)
                    cut.push_back(places[p]);
                if (!m.explains[position] || std::find(seen.begin(), seen.end(), cut) != seen.end())
                    continue;
                seen.push_back(cut);
                std::vector<std::string> ways;
                for (size_t c = 0; c < turning.size(); c++) {
                    const model_choice &d = v.r.choices[m.keys[turning[c]]];
                    ways.push_back(way_text(d.which, d.ways[cut[c]]));
                }
                combinations.push_back(and_list(ways));
            }
            std::string needs;
            for (const std::string &each_one : combinations)
                needs += (needs.empty() ? "" : "; or ") + each_one;
            expected.push_back(NEEDS + std::to_string(n) + " needs, on " +
                               and_list(labels) + ": " + needs);
        }
    }
    expect_lines(broken, said, expected, "check_conflict_lines");
}

void check_excused(const run_view &v, broken_list *broken)
{
    for (size_t n = 0; n < v.cases.size(); n++) {
        auto excused = [](verdict outcome) {
            // By design and beyond count alike here; which of the two it is belongs to
            // check_beyond.
            return outcome == verdict::by_design || outcome == verdict::beyond;
        };
        if (!(excused(v.j.verdicts[n].outcome) == excused(v.r.verdicts[n])))
            broken->push_back("check_excused: case " + std::to_string(n) + " is " +
                              verdict_name(v.j.verdicts[n].outcome) + ", by the rules " +
                              verdict_name(v.r.verdicts[n]));
    }
}

// The group itself, by its choices, and the head that the report names.
void check_counted(const run_view &v, broken_list *broken)
{
    for (size_t n = 0; n < v.cases.size(); n++) {
        const int said = v.j.verdicts[n].counted, rules = v.r.counted[n];
        const std::string expected = rules < 0 ? "nothing" : v.r.groups[rules].head;
        // The text alone would not do: two own names that took the same ways have the same head
        // but are different groups. The indexes cannot be compared either, because each side
        // numbers its own list.
        if (counted_as(v.j, n) != expected ||
            (said < 0 ? std::vector<int>() : v.j.groups[said].choices) !=
                (rules < 0 ? std::vector<int>() : v.r.groups[rules].choices))
            broken->push_back("check_counted: case " + std::to_string(n) + " counted under " +
                              counted_as(v.j, n) + ", by the rules under " + expected);
    }
}

void check_beyond(const run_view &v, broken_list *broken)
{
    for (size_t n = 0; n < v.cases.size(); n++)
        if (!((v.j.verdicts[n].outcome == verdict::beyond) == (v.r.verdicts[n] == verdict::beyond)))
            broken->push_back("check_beyond: case " + std::to_string(n) + " is " +
                              verdict_name(v.j.verdicts[n].outcome) + ", by the rules " +
                              verdict_name(v.r.verdicts[n]));
}

std::wstring rule_text(const rule_answer &a)
{
    // The own command is tested first, so an answer of that kind never prints as no file or as a
    // path.
    return a.own_command ? L"(its own command)" : a.file.empty() ? L"(none)" : a.file;
}

// What a case's report says of its ways.
void check_report(const run_view &v, broken_list *broken)
{
    for (size_t n = 0; n < v.cases.size(); n++) {
        const model_case &m = v.r.cases[n];
        std::vector<const rule_answer *> named;
        std::wstring under;
        // Goes through the best combinations in the table's order and writes each different answer
        // once, at its first appearance.
        for (size_t position : m.best)
            if (std::none_of(named.begin(), named.end(), [&](const rule_answer *a) {
                    return same_named(*a, answer_at(m, position));
                })) {
                named.push_back(&answer_at(m, position));
                under += (under.empty() ? L"" : L"; or ") + rule_text(answer_at(m, position));
            }
        std::wstring expected = L"  under the run's ways: " + under + L"\n";
        for (size_t p = 0; p < m.keys.size(); p++) {
            // The first best combination at which this choice alone changes the answer serves as
            // the example for the lines below it. Where there is none, the report does not mention
            // the choice.
            auto turning = std::find_if(m.best.begin(), m.best.end(),
                                        [&](size_t position) { return turns_alone(m, position, p); });
            if (turning == m.best.end())
                continue;
            const model_choice &c = v.r.choices[m.keys[p]];
            std::string ways;
            for (size_t w : v.r.taken[m.keys[p]])
                ways += (ways.empty() ? "" : " or ") + std::string(way_text(c.which, c.ways[w]));
            // A choice in conflict has nothing in taken, so the text built above is empty and this
            // one stands in its place.
            if (v.r.in_conflict.count(m.keys[p]))
                ways = "in conflict in this run";
            expected += L"  the run's ways, " +
                        text_of(c.which == choice::own_command ? form_label(c.form)
                                                               : std::string(choice_text(c.which)),
                                CP_UTF8) +
                        (c.which == choice::own_command ? L" (" + c.own + L")" : L"") + L": " +
                        text_of(ways, CP_UTF8) + L"\n";
            // From place 0 of this choice with the rest as in the example, each way is tried in
            // turn, and only those that name something other than the example's answer get a line.
            const size_t base = *turning - places_at(m, *turning)[p] * m.strides[p];
            for (size_t w = 0; w < c.ways.size(); w++) {
                const rule_answer &a = answer_at(m, base + w * m.strides[p]);
                if (!same_named(a, answer_at(m, *turning)))
                    expected += L"    " + text_of(way_text(c.which, c.ways[w]), CP_UTF8) + L": " +
                                rule_text(a) + L"\n";
            }
        }
        const std::wstring said = ways_report(v.j, v.cases, n);
        if (said != expected)
            broken->push_back("check_report: case " + std::to_string(n) + ": the judge's\n" +
                              text(said) + "    the rules'\n" + text(expected));
    }
}

void check_count_lines(const run_view &v, broken_list *broken)
{
    std::vector<std::string> expected;
    const std::vector<std::vector<size_t>> &lines = v.r.lines;
    // All the lines for by design come before those for beyond, each lot in the order of the
    // groups' lines.
    for (verdict outcome : {verdict::by_design, verdict::beyond})
        for (const std::vector<size_t> &line : lines) {
            size_t count = 0;
            // A case counted under nothing has -1, which becomes the largest size_t and matches no
            // group. A line that no case of this verdict is counted under is not written.
            for (size_t n = 0; n < v.cases.size(); n++)
                count += v.r.verdicts[n] == outcome &&
                         std::find(line.begin(), line.end(), (size_t)v.r.counted[n]) != line.end();
            if (count)
                expected.push_back(verdict_name(outcome) + (", " + std::to_string(count)) + ": " +
                                   v.r.groups[line[0]].head);
        }
    expect_lines(broken, count_lines(v.j), expected, "check_count_lines");
}

// Every promise of the judge on one run; what broke, a line each.
// Where the promises are all checked, the run's model, finished, goes to
// finished.
broken_list broken_promises(shell_kind shell, const std::vector<judged_case> &cases,
                            const run_judgement &j, run_model *finished)
{
    // The checks index the verdicts by case number, so a list of another length ends the matter
    // before any of them runs.
    if (j.verdicts.size() != cases.size())
        return {"a verdict for each case"};
    run_view v = {shell, cases, j, model_of(shell, cases), way_lines(j, cases)};
    broken_list broken;
    // The later checks stand on the ways and the groups.
    if (!check_ways_offered(v, &broken))
        return broken;
    // A difference here does not end the checks by itself. Choices wrongly in conflict show up
    // again in check_groups, which does.
    check_conflicts(v, &broken);
    if (!check_groups(v, &broken))
        return broken;
    // These three go in this order: the lines need the groups sorted and their cases known, and
    // the texts need the lines. Before them the model has no verdicts, and the checks that follow
    // would read empty lists.
    finish_model(&v.r, j);
    v.r.lines = model_lines(v.r);
    v.r.line_texts = model_group_lines(v);
    check_agreed(v, &broken);
    check_line_cases(v, &broken);
    check_way_lines(v, &broken);
    check_nothing_ran(v, &broken);
    check_conflict_lines(v, &broken);
    check_excused(v, &broken);
    check_counted(v, &broken);
    check_beyond(v, &broken);
    check_count_lines(v, &broken);
    check_report(v, &broken);
    *finished = std::move(v.r);
    // The model is moved out only here, after the last check has read it. On the early returns the
    // caller's model stays as it was, and shapes_of knows that from its lack of verdicts.
    return broken;
}

// ---- Relations between two runs ----

// The run that is being judged, for the message of a stop out of range.
std::string current_run;

// Runs when the judge aborts, and prints the run being judged, which would otherwise be lost.
// abort ends the process even though this returns; the flush makes sure that the text is out by
// then.
extern "C" void on_abort(int)
{
    std::fprintf(stderr, "the judge stopped on this run:\n%s", current_run.c_str());
    std::fflush(stderr);
}

// Verdicts as text, with what each case is counted as instead of the group's index. Two runs can
// then be compared though their groups are numbered differently.
std::vector<std::string> verdicts_of(const run_judgement &j)
{
    std::vector<std::string> said;
    for (size_t n = 0; n < j.verdicts.size(); n++)
        said.push_back(verdict_name(j.verdicts[n].outcome) + std::string(", ") + counted_as(j, n));
    return said;
}

void check_shuffled(const drawn_run &d, const run_judgement &j, std::mt19937 &rng,
                    broken_list *broken)
{
    const std::string run = current_run;
    std::vector<size_t> order(d.cases.size());
    for (size_t n = 0; n < order.size(); n++)
        order[n] = n;
    // Taken with the order still 0, 1, 2 and so on. After the shuffle, order[i] is the original
    // number of the case now at i, which lets the second call be set against the first.
    const std::vector<std::string> first = said_in_order(j, d.cases, order);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<judged_case> shuffled;
    for (size_t n : order)
        shuffled.push_back(d.cases[n]);
    // Set before judge_run, so that a stop inside it prints this variant and not the run as drawn.
    // It is put back at the end for the checks and messages that follow.
    current_run = run + "  its cases in the order " + numbers(order) + "\n";
    if (!(said_in_order(judge_run(d.shell, shuffled), shuffled, order) == first))
        broken->push_back("check_shuffled: the same cases in the order " + numbers(order) +
                          " say otherwise");
    current_run = run;
}

void check_repeated(const drawn_run &d, const run_judgement &j, std::mt19937 &rng,
                    broken_list *broken)
{
    // With no conflict every explicable case is explained in all the best worlds, so the fewest
    // left out is 0 and a second copy cannot alter which worlds reach it. With a conflict the copy
    // would weigh twice and might rightly tip the choice of the best worlds.
    if (!j.conflicts.empty())
        return;
    const std::string run = current_run;
    size_t again = rng() % d.cases.size();
    std::vector<judged_case> more = d.cases;
    more.push_back(d.cases[again]);
    current_run = run + "  case " + std::to_string(again) + " again at its end\n";
    const run_judgement k = judge_run(d.shell, more);
    std::vector<std::string> expected = verdicts_of(j);
    // The copy stands last and must get the verdict of the case it repeats. The counts are not
    // compared, since one more case may raise them.
    expected.push_back(expected[again]);
    if (!(verdicts_of(k) == expected && ways_said(k) == ways_said(j)))
        broken->push_back("check_repeated: case " + std::to_string(again) +
                          " repeated changes a verdict or a way");
    current_run = run;
}

void check_inert_added(const drawn_run &d, const run_judgement &j, std::mt19937 &rng,
                       broken_list *broken)
{
    const std::string run = current_run;
    std::vector<size_t> inert;
    for (size_t s = 0; s < pool().size(); s++)
        if (pool()[s].inert)
            inert.push_back(s);
    // The pool keeps an entry's cases by shell in the order of SHELLS, so the shell's index there
    // picks the matching case.
    const size_t shell = std::find(std::begin(SHELLS), std::end(SHELLS), d.shell) - SHELLS;
    size_t inert_at = inert[rng() % inert.size()];
    judged_case added = pool()[inert_at].under[shell];
    const std::wstring file = added.table.answers[0].file;
    // Any of these results will do, because the case turns on none of the choices: whatever cmd
    // did, it favours no way over another. The programs name the rule's file.
    added.cmd = std::vector<answer>{ran(file), NOTHING, SILENT, unreadable()}[rng() % 4];
    added.programs = {ran(file), ran(file)};
    // From 0 to the number of cases, both included, so the addition may also land at the very end.
    size_t at = rng() % (d.cases.size() + 1);
    current_run = run + "  added at " + std::to_string(at) + ": \"" + pool()[inert_at].row.name +
                  "\", cmd: " + answer_text(added.cmd) + "\n";
    std::vector<judged_case> with_it = d.cases;
    with_it.insert(with_it.begin() + (std::ptrdiff_t)at, added);
    const run_judgement k = judge_run(d.shell, with_it);
    std::vector<std::string> after = verdicts_of(k);
    // With the added case's own verdict taken out, the rest line up again with the first run's.
    // Later cases have shifted by one in between, which is why the place has to be remembered.
    after.erase(after.begin() + (std::ptrdiff_t)at);
    std::vector<std::string> lines = count_lines(k), before_lines = count_lines(j);
    if (!(after == verdicts_of(j) && lines == before_lines))
        broken->push_back("check_inert_added: a case that turns on nothing, added at " +
                          std::to_string(at) + ", changes another's verdict or a count");
    current_run = run;
}

unsigned from_environment(const char *name, unsigned unset)
{
    // An empty variable counts as unset. Text that does not begin with a number reads as 0, so for
    // the number of runs nothing would be judged.
    const char *value = std::getenv(name);
    return value && *value ? (unsigned)std::strtoul(value, nullptr, 10) : unset;
}

// ---- What the runs reached ----

// The shapes of a run that the judge tells apart, each counted over the
// runs judged and printed as "shape: TEXT, K runs".
enum shape_kind {
    // The order is tied to SHAPE_TEXTS, where each text is found by its position. A new shape goes
    // into both at the same place and before SHAPE_COUNT, which gives the size of that table and
    // of the counts.
    UNDER_WINDOWS,
    UNDER_WINE_8,
    UNDER_WINE_10,
    UNDER_OTHER_WINE,
    A_CONFLICT,
    A_CONFLICT_OF_SEVERAL_CASES,
    A_CONFLICT_ON_SEVERAL_CHOICES,
    SEVERAL_CONFLICTS,
    A_DECIDED_OTHER_WAY,
    AN_OPEN_CHOICE,
    A_GROUP_OF_SEVERAL,
    SEVERAL_OWN_IN_A_GROUP,
    OWN_SHARING_A_LINE,
    AGREED,
    DIFFERED,
    BY_DESIGN,
    BEYOND,
    UNDER_NONE_NOT_AGREED,
    SEVERAL_LINES_EXPLAIN,
    LINES_TOGETHER,
    CONFLICT_TOGETHER_ONLY,
    NOTHING_WINDOWS,
    NOTHING_WINE,
    NOTHING_DOUBLE_QUOTES,
    NOTHING_OEM,
    NOTHING_OTHER_STATUS,
    NOTHING_NO_MESSAGE,
    COMPARISON_TOLD,
    COMPARISON_PARTED,
    COMPARISON_OWN,
    CMD_UNREADABLE,
    CMD_OWN_OUTPUT,
    CMD_SILENT,
    CMD_SILENT_NOT_FOUND,
    CMD_NAMELESS_FILE,
    PROGRAM_OTHER_FILE,
    PROGRAM_RELATIVE,
    PROGRAM_NONE,
    PROGRAM_UNREADABLE,
    SHAPE_COUNT
};

// Too many texts do not compile, but too few leave null pointers at the end. The parentheses mark
// the one entry that is made of two literals.
const char *const SHAPE_TEXTS[SHAPE_COUNT] = {
    "under Windows",
    "under Wine 8.0",
    "under Wine 10.0",
    "under another Wine",
    "a choice in conflict",
    "a conflict of several cases",
    "a conflict on several choices",
    "several conflicts",
    "a choice decided on another way than the rule's",
    "an open choice",
    "a group of several choices",
    "several own names in one group",
    "own names sharing a line",
    "a case agreed",
    "a case that differed",
    "a case by design",
    "a case beyond this cmd",
    "a case counted under none though not agreed",
    "a case that several lines each explain, counted under the first of them",
    "a case that two lines explain only together, counted under the later of them",
    "a case that turns only on choices in conflict together",
    "nothing ran: status 9009 with Windows' message",
    "nothing ran: status 9009 with Wine's message",
    "nothing ran: the name in double quotes",
    "nothing ran: the name read in the OEM code page",
    "nothing ran: another status with a message",
    "nothing ran: nothing on standard error",
    "the comparison's line: a case told its ways",
    ("the comparison's line ends: N cases typed a name that the user's locale takes for "
     "another, and none told them apart"),
    "the comparison's line ends: the user's locale took each name typed for its own",
    "cmd's output could not be read",
    "cmd wrote its own command's output",
    "cmd wrote nothing at all",
    "cmd wrote nothing at all for an own name, with status 9009",
    "cmd ran a file that no combination names",
    "a program naming another file than the rule's",
    "a program naming the rule's file as a relative path",
    "a program naming none",
    "a program whose output could not be read",
};

using shape_set = std::vector<bool>;

bool contains(const std::wstring &text, const std::wstring &part)
{
    return text.find(part) != std::wstring::npos;
}

// The places of a best way with the choices of no group, those in
// conflict, on the rule's ways.
std::vector<size_t> conflict_undone(const model_case &m, const std::vector<int> &in_group,
                                    size_t position)
{
    // Differs from the places of the best combination only on choices that no group holds. Taking
    // the conflicts out first means that what is found afterwards is owed to the groups.
    std::vector<size_t> places = places_at(m, position);
    for (size_t p = 0; p < places.size(); p++)
        if (in_group[p] < 0)
            places[p] = 0;
    return places;
}

// The groups that, alone off the rule's ways, explain the case at a best
// way.
std::set<int> groups_alone_explaining(const run_model &r, const model_case &m)
{
    const std::vector<int> in_group = groups_of(r, m);
    std::set<int> explaining;
    for (size_t position : m.best) {
        const std::vector<size_t> undone = conflict_undone(m, in_group, position);
        // The set also yields -1 where a choice is in conflict; the test at the end of the loop
        // passes over it.
        for (int g : std::set<int>(in_group.begin(), in_group.end())) {
            std::vector<size_t> places = undone;
            bool off_rule = false;
            for (size_t p = 0; p < places.size(); p++) {
                if (in_group[p] != g)
                    places[p] = 0;
                off_rule = off_rule || places[p] != 0;
            }
            // A group already on the rule's ways is not credited: with everything at 0 the
            // combination is the rule's own, and what it explains needs no group.
            if (g >= 0 && off_rule && m.explains[position_of(m, places)])
                explaining.insert(g);
        }
    }
    return explaining;
}

// Explained at each best way, turning at none of them on a choice in
// conflict alone, but at one on two of them changed together, and at one
// no longer explained with those back on the rule's ways.
bool turns_on_conflict_together(const run_model &r, const model_case &m)
{
    std::vector<size_t> conflicting;
    for (size_t p = 0; p < m.keys.size(); p++)
        if (r.in_conflict.count(m.keys[p]))
            conflicting.push_back(p);
    // Two choices are needed before anything can turn on them together.
    if (conflicting.size() < 2 || m.best.empty())
        return false;
    bool together = false, undone = false;
    for (size_t position : m.best) {
        if (!m.explains[position])
            return false;
        // One conflicting choice that changes the answer alone, at any best combination, is enough
        // to rule the case out.
        for (size_t p : conflicting)
            if (turns_alone(m, position, p))
                return false;
        const std::vector<size_t> &here = places_at(m, position);
        for (size_t a = 0; a < conflicting.size() && !together; a++)
            for (size_t b = a + 1; b < conflicting.size() && !together; b++) {
                const size_t p = conflicting[a], q = conflicting[b];
                for (size_t v = 0; v < m.k->table.ways[p].size() && !together; v++)
                    for (size_t w = 0; w < m.k->table.ways[q].size() && !together; w++) {
                        // Both choices must leave their present way. Moving just one was excluded
                        // above, so a different answer found here is due to the pair.
                        if (v == here[p] || w == here[q])
                            continue;
                        std::vector<size_t> places = here;
                        places[p] = v;
                        places[q] = w;
                        together = !same_named(answer_at(m, position),
                                               answer_at(m, position_of(m, places)));
                    }
            }
        std::vector<size_t> places = here;
        for (size_t p : conflicting)
            places[p] = 0;
        // The two findings may come from different best combinations; it is enough that each is
        // met at one of them.
        undone = undone || !m.explains[position_of(m, places)];
    }
    return together && undone;
}

void nothing_ran_shapes(const run_model &r, size_t n, shape_set *s)
{
    const model_case &m = r.cases[n];
    const answer &cmd = m.k->cmd;
    bool own = false;
    for (size_t position : m.best)
        own = own || answer_at(m, position).own_command;
    // The same test as in nothing_ran, so that these shapes count the very cases that those lines
    // speak of.
    if (!cmd.readable || !cmd.file.empty() || cmd.own_output || own)
        return;
    // A name in plain ASCII reads the same in either code page. The OEM shape therefore asks that
    // the two spellings differ before it looks for the second one.
    const std::wstring typed = m.k->c.typed, oem = text_of(ansi_bytes(typed), CP_OEMCP);
    (*s)[NOTHING_NO_MESSAGE] = (*s)[NOTHING_NO_MESSAGE] || cmd.errors.empty();
    if (cmd.errors.empty())
        return;
    const bool not_found = cmd.status == NOT_FOUND;
    (*s)[NOTHING_OTHER_STATUS] = (*s)[NOTHING_OTHER_STATUS] || !not_found;
    (*s)[NOTHING_WINDOWS] =
        (*s)[NOTHING_WINDOWS] || (not_found && contains(cmd.errors, L"is not recognized"));
    (*s)[NOTHING_WINE] = (*s)[NOTHING_WINE] || (not_found && contains(cmd.errors, L"recognize '"));
    (*s)[NOTHING_DOUBLE_QUOTES] =
        (*s)[NOTHING_DOUBLE_QUOTES] || contains(cmd.errors, L"\"" + typed + L"\"");
    (*s)[NOTHING_OEM] = (*s)[NOTHING_OEM] || (oem != typed && contains(cmd.errors, oem));
}

void case_shapes(const run_model &r, size_t n, shape_set *s)
{
    const model_case &m = r.cases[n];
    const judged_case &k = *m.k;
    const rule_answer &rule = k.table.answers[0];
    const verdict v = r.verdicts[n];
    (*s)[AGREED] = (*s)[AGREED] || v == verdict::agreed;
    (*s)[DIFFERED] = (*s)[DIFFERED] || v == verdict::differed;
    (*s)[BY_DESIGN] = (*s)[BY_DESIGN] || v == verdict::by_design;
    (*s)[BEYOND] = (*s)[BEYOND] || v == verdict::beyond;
    for (const answer &program : k.programs) {
        (*s)[PROGRAM_UNREADABLE] = (*s)[PROGRAM_UNREADABLE] || !program.readable;
        // What an unreadable program is said to name has no meaning, so it counts for none of the
        // shapes below.
        if (!program.readable)
            continue;
        (*s)[PROGRAM_NONE] = (*s)[PROGRAM_NONE] || program.file.empty();
        (*s)[PROGRAM_RELATIVE] = (*s)[PROGRAM_RELATIVE] ||
                                 (!program.full_path && same_path(program.file, rule.file));
        (*s)[PROGRAM_OTHER_FILE] = (*s)[PROGRAM_OTHER_FILE] ||
                                   (!program.file.empty() && !same_path(program.file, rule.file));
    }
    (*s)[UNDER_NONE_NOT_AGREED] =
        (*s)[UNDER_NONE_NOT_AGREED] || (r.excusable[n] && r.counted[n] < 0);
    if (r.counted[n] >= 0) {
        // Groups are turned into lines before counting, as several own names can share one. Two
        // groups on one line are then a single line that explains the case. An empty set means
        // that no group did it alone, so it took several together.
        const std::set<int> alone = groups_alone_explaining(r, m);
        std::set<size_t> lines;
        for (size_t l = 0; l < r.lines.size(); l++)
            for (size_t g : r.lines[l])
                if (alone.count((int)g))
                    lines.insert(l);
        (*s)[SEVERAL_LINES_EXPLAIN] = (*s)[SEVERAL_LINES_EXPLAIN] ||
                                      (lines.size() > 1 && *alone.begin() == r.counted[n]);
        (*s)[LINES_TOGETHER] = (*s)[LINES_TOGETHER] || alone.empty();
    }
    (*s)[CONFLICT_TOGETHER_ONLY] =
        (*s)[CONFLICT_TOGETHER_ONLY] || turns_on_conflict_together(r, m);
    (*s)[CMD_UNREADABLE] = (*s)[CMD_UNREADABLE] || !k.cmd.readable;
    if (!k.cmd.readable)
        return;
    (*s)[CMD_OWN_OUTPUT] = (*s)[CMD_OWN_OUTPUT] || k.cmd.own_output;
    const bool silent = !k.cmd.own_output && k.cmd.file.empty() && k.cmd.written.empty() &&
                        k.cmd.errors.empty();
    (*s)[CMD_SILENT] = (*s)[CMD_SILENT] || (silent && k.cmd.status == 0);
    (*s)[CMD_SILENT_NOT_FOUND] = (*s)[CMD_SILENT_NOT_FOUND] ||
                                 (silent && k.cmd.status == NOT_FOUND && k.c.own != own_name::no);
    // Starts true when cmd ran no file, so the shape is reached only by a file that is in none of
    // the table's answers.
    bool named = k.cmd.file.empty();
    for (const rule_answer &a : k.table.answers)
        named = named || same_path(a.file, k.cmd.file);
    (*s)[CMD_NAMELESS_FILE] = (*s)[CMD_NAMELESS_FILE] || !named;
}

void line_shapes(const run_model &r, shape_set *s)
{
    for (const std::vector<size_t> &line : r.lines) {
        (*s)[OWN_SHARING_A_LINE] = (*s)[OWN_SHARING_A_LINE] || line.size() > 1;
        const std::set<size_t> cases = line_cases(r, line);
        for (size_t n : cases)
            nothing_ran_shapes(r, n, s);
        // The first group is enough: only own names alone share a line, and the comparison is a
        // choice of the rule, so its group has a line to itself.
        const std::vector<int> &choices = r.groups[line[0]].choices;
        if (std::find(choices.begin(), choices.end(), (int)choice::own_compare) == choices.end())
            continue;
        bool parted = false;
        for (const model_case &m : r.cases)
            parted = parted || (m.k->c.own != own_name::no && !m.k->c.own_in_locale);
        (*s)[COMPARISON_TOLD] = (*s)[COMPARISON_TOLD] || !cases.empty();
        (*s)[COMPARISON_PARTED] = (*s)[COMPARISON_PARTED] || (cases.empty() && parted);
        (*s)[COMPARISON_OWN] = (*s)[COMPARISON_OWN] || (cases.empty() && !parted);
    }
}

// The shapes of a run, from the rules' model of it, finished, and what it
// holds; its shell alone where a promise broke before the model was.
shape_set shapes_of(const drawn_run &d, const run_model &r)
{
    shape_set s(SHAPE_COUNT);
    const shape_kind shells[] = {UNDER_WINDOWS, UNDER_WINE_8, UNDER_WINE_10, UNDER_OTHER_WINE};
    s[shells[std::find(std::begin(SHELLS), std::end(SHELLS), d.shell) - SHELLS]] = true;
    // An unfinished model has no verdicts, while a drawn run has cases, so the lengths differ and
    // the run counts for its shell alone.
    if (r.verdicts.size() != d.cases.size())
        return s;
    s[A_CONFLICT] = !r.in_conflict.empty();
    s[SEVERAL_CONFLICTS] = r.conflicts.size() > 1;
    for (const auto &each : r.conflicts) {
        s[A_CONFLICT_OF_SEVERAL_CASES] = s[A_CONFLICT_OF_SEVERAL_CASES] || each.first.size() > 1;
        s[A_CONFLICT_ON_SEVERAL_CHOICES] =
            s[A_CONFLICT_ON_SEVERAL_CHOICES] || each.second.size() > 1;
    }
    for (size_t key = 0; key < r.choices.size(); key++) {
        if (r.in_conflict.count((int)key))
            continue;
        s[AN_OPEN_CHOICE] = s[AN_OPEN_CHOICE] || r.taken[key].size() > 1;
        // Decided means one way taken by all the best worlds, and place 0 is the rule's, so this
        // asks for a single place that is not 0.
        s[A_DECIDED_OTHER_WAY] =
            s[A_DECIDED_OTHER_WAY] || (r.taken[key].size() == 1 && *r.taken[key].begin() != 0);
    }
    for (const model_group &g : r.groups) {
        s[A_GROUP_OF_SEVERAL] = s[A_GROUP_OF_SEVERAL] || g.choices.size() > 1;
        s[SEVERAL_OWN_IN_A_GROUP] =
            s[SEVERAL_OWN_IN_A_GROUP] ||
            std::count_if(g.choices.begin(), g.choices.end(),
                          [](int key) { return key >= RULE_CHOICES; }) > 1;
    }
    for (size_t n = 0; n < r.cases.size(); n++)
        case_shapes(r, n, &s);
    line_shapes(r, &s);
    return s;
}

// PATHSEEK_VERDICT_FIRST and PATHSEEK_VERDICT_RUNS: the first seed and the
// number of runs. A single run is printed whole, so that a run that failed
// can be read and turned into a row.
TEST(VerdictProperties, EveryPromiseOnGeneratedRuns)
{
    // Without drawn material the loop would have nothing to work on, so the test ends here.
    ASSERT_FALSE(pool().empty());
    const unsigned first = from_environment("PATHSEEK_VERDICT_FIRST", 1);
    const unsigned runs = from_environment("PATHSEEK_VERDICT_RUNS", DEFAULT_RUNS);
    std::signal(SIGABRT, on_abort);
    unsigned failed = 0, judged = 0;
    std::vector<unsigned> reached(SHAPE_COUNT);
    // The difference is unsigned and so counts correctly even if the seed wraps past the largest
    // value. Five failed runs end the loop, which keeps the printout readable when one slip breaks
    // nearly all of them.
    for (unsigned seed = first; seed - first < runs && failed < 5; seed++, judged++) {
        drawn_run d = draw_run(seed);
        current_run = run_text(seed, d);
        if (runs == 1)
            std::printf("%s", current_run.c_str());
        // Seeded from the run's seed alone, so a single run asked for by its number repeats the
        // same shuffle, repetition and addition. The three checks draw from it in turn; another
        // draw in one of them changes what the later ones get.
        std::mt19937 rng(seed ^ 0x9e3779b9u);
        const run_judgement j = judge_run(d.shell, d.cases);
        run_model model;
        // On an early return the model stays empty, and the shapes are still counted, from the
        // shell alone.
        broken_list broken = broken_promises(d.shell, d.cases, j, &model);
        const shape_set shapes = shapes_of(d, model);
        for (int k = 0; k < SHAPE_COUNT; k++)
            reached[k] += shapes[k];
        // These three judge varied runs afresh and do not use the model, so they run even when an
        // earlier promise is broken.
        check_shuffled(d, j, rng, &broken);
        check_repeated(d, j, rng, &broken);
        check_inert_added(d, j, rng, &broken);
        if (broken.empty())
            continue;
        failed++;
        std::string what;
        for (const std::string &each : broken)
            what += "  broken: " + each + "\n";
        // Does not end the test, so later seeds are still tried. The message holds the whole run,
        // its seed included, with what broke in it.
        ADD_FAILURE() << current_run << what;
    }
    // Gives the signal back its default, so that a later abort in the same program does not print
    // a run that was judged long before.
    std::signal(SIGABRT, SIG_DFL);
    std::printf("%u generated runs from seed %u\n", judged, first);
    for (int k = 0; k < SHAPE_COUNT; k++) {
        std::printf("shape: %s, %u runs\n", SHAPE_TEXTS[k], reached[k]);
        // So many runs that each shape should meet them.
        if (judged >= 100000 && reached[k] == 0)
            ADD_FAILURE() << "no run of the shape: " << SHAPE_TEXTS[k];
    }
}

}  // namespace
