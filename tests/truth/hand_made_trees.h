// Runs of the truth test's judge on hand-made trees of paths alone: the
// paths they stand under, what cmd may have done, the cases of the tables
// and what a run of them says. Shared by the verdicts' tables and their
// property test.
#pragma once

#include <string>
#include <vector>

#include "verdicts.h"

// A root of 40 units, so that a folder written from the current folder
// ("..\long\...") is shorter than its full path, as in the real trees.
extern const std::wstring T, CUR, A, B, C, ABC_PATH;

// start, made exactly length units long by further folders of digits.
std::wstring folder_of(std::wstring start, size_t length);

// The long folder that "\" and a candidate of name_length units join into
// join units; by default a candidate of five ("x.exe").
std::wstring long_for(size_t join, size_t name_length = 5);

// The same folder written from the current folder.
std::wstring from_cur(const std::wstring &folder);

// A tree of paths alone, a folder's ending in "\". Where shows_long the
// system shows a path past 259 units to any program, as Wine does.
file_probe fake_tree(const std::vector<std::wstring> &entries, bool shows_long);

answer ran(const std::wstring &file);

// cmd wrote what one of its own commands writes.
answer own_output();

// Nothing ran: cmd found no file of the name typed, and said so.
answer not_found(const std::wstring &typed = L"x");

extern const answer NOTHING;

// cmd wrote nothing at all and ended with status 0, as an own command
// that writes nothing does.
extern const answer SILENT;

// Output that names no file and is no own command's. Nothing else is
// set, so that only its being unreadable keeps a way from explaining it.
answer unreadable();

std::string text(const std::wstring &wide);
std::string numbers(const std::vector<size_t> &list);

// A case on a hand-made tree, where every program follows the rule.
struct tree_case {
    const char *name;
    std::vector<std::wstring> tree;
    std::wstring cwd, path, pathext, typed;
    answer cmd;
    verdict expected;
    // A part of the head of the line that counts it, for by design and
    // beyond; null for none.
    const char *way;
    bool letter_in_other_case = false;
    own_name own = own_name::no;
    // The user's locale takes the name typed for the own name.
    bool own_in_locale = true;
    // What the programs printed; none: two that name the rule's answer.
    std::vector<answer> programs = {};
};

// The case with its table worked out on its tree under shell, and its
// programs.
judged_case judged_on_tree(shell_kind shell, const tree_case &row);

// The cases of one run, judged together: one way on each choice for all.
struct run_row {
    const char *name;
    shell_kind shell;
    std::vector<tree_case> cases;
};

// The lines of a run (promises 6 to 8 and 12).
struct lines_row {
    const char *name;
    shell_kind shell;
    std::vector<tree_case> cases;
    std::vector<std::string> lines;
};

// The head of the line that case n is counted under, or "nothing".
std::string counted_as(const run_judgement &j, size_t n);

// The count lines, then the way lines.
std::vector<std::string> lines_of(const run_judgement &j, const std::vector<judged_case> &cases);

// Each group's choices and the combinations of their ways, by their
// places.
std::vector<std::string> ways_said(const run_judgement &j);

// What the judgement of cases in another order says (order[k] is the
// place in their first order of the case judged at k), the cases named
// by their first places: each case's verdict and the line that counts
// it, the lines, those of each conflict together with its cases named so,
// and each group's ways.
std::vector<std::string> said_in_order(const run_judgement &j,
                                       const std::vector<judged_case> &judged,
                                       const std::vector<size_t> &order);

// Each of the tables' runs, for the property test to draw from.
std::vector<run_row> hand_made_runs();
