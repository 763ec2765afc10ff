// The truth test's verdicts. A case agrees when every program names the
// file that cmd ran, or none when none ran. Any other answer of a program
// must be the search rule's, and is excused only where every best world
// of the run names exactly what cmd did. Anything else differs.
//
// A shell is one program, so in a run it goes one way on each choice of
// the rule: a world. Every world is tried. A world leaves a case out
// where some combination of ways explains what cmd did (agreed cases
// included) but that world's does not; each own name takes, beside each
// world, the ways that leave the fewest of its cases out. The best worlds
// leave out the fewest. Where they leave out none, the run has no
// conflict; where they leave out some, every choice that such a case
// turns on in a best world that leaves it out (where no one choice alone
// would change its answer there, every choice that it turns on under
// some ways) is in conflict and takes no way: it excuses none of the
// cases that turn on it in a best world, and counts none. The verdicts,
// the counts and the ways are the same in any order of the cases; only
// the numbers by which a conflict's lines name its cases follow it, and
// with them the order of those lines.
#pragma once

#include <string>
#include <vector>

#include "answers.h"
#include "case_table.h"
#include "shell_ways.h"
#include "truth_case.h"

enum class verdict { agreed, differed, by_design, beyond };

// "agreed", "differed", "by design", "beyond this cmd".
const char *verdict_name(verdict v);

// Whether the rule's answer under some ways is what cmd did: the same
// file; no file where cmd ran none; cmd's own command where it wrote that
// command's output, or wrote nothing and ended with another status than
// that of a name it did not find.
bool explains(const rule_answer &rule, const answer &cmd);

// What one case brings to the run's judgement.
struct judged_case {
    truth_case c;
    case_table table;  // table.answers[0] is the rule's own answer
    answer cmd;
    std::vector<answer> programs;
};

// A choice of the rule, by its place in the run's choices, and the ways
// it takes beside a way of another choice.
struct beside {
    int choice;
    std::vector<size_t> ways;
};

// What a way that fits as well needs: ways on other choices, beside the
// first best world's on those that it does not name, and any way that a
// best world takes on a choice in conflict that it does not name.
using needs = std::vector<beside>;

// One choice as the run decides it. Each of cmd's own names, in lower
// case, typed bare or with an extension, is a choice of its own.
struct run_choice {
    choice which;
    std::wstring own;
    own_name form = own_name::no;
    std::vector<way> ways;
    // The place of the way taken, its way in the first best world (the
    // worlds in the order of the ways that the shell offers, the first
    // choice's moving slowest); -1: in conflict.
    int taken = 0;
    // The cases, by number, that a best world explains and whose answer
    // turns on it there, with that world's ways on the others; and those
    // counted under its way.
    std::vector<size_t> told;
    // The places of the other ways that it takes in some best world, and
    // for each what it needs of the other choices, own names and choices
    // in conflict too: one needs for each kind of best world that takes
    // it, so that every combination of the ways that one names and the
    // others' is a best world, and every best world that takes it holds
    // the ways that one of them names; a single one that names nothing
    // where it needs nothing.
    std::vector<size_t> fitting;
    std::vector<std::vector<needs>> fitting_with;
};

// Cases that some best world leaves out, joined where they turn on a
// choice in common, and the run's choices that they turn on there.
struct conflict {
    std::vector<size_t> cases;
    std::vector<int> choices;
};

// What each case shows, worked out once.
struct case_facts {
    std::vector<int> keys;        // the run's choice of each choice in play
    std::vector<bool> explained;  // per combination: it explains what cmd did
    // Per choice in play: the answer turns on it under some ways; and in
    // the first best world, with its ways on the others.
    std::vector<bool> turns, turns_under_run;
    // The combinations that explain it, each as the places of the ways on
    // the choices it turns on, in the order of the choices in play.
    std::vector<std::vector<size_t>> needs;
    // The combinations that the best worlds give it, with every own way
    // that ties, each once; and that of the first best world.
    std::vector<size_t> in_best;
    size_t run_position = 0;
};

struct case_verdict {
    verdict outcome = verdict::agreed;
    // For by design and beyond, the choice that it is counted under, of
    // those whose way in the first best world is not the rule's and that
    // take a way: the first, in the order of the run's choices, without
    // which alone it would not be explained (back on the rule's way, that
    // world's on the others); where no one alone is needed, the first
    // that some set of them needs (the set back on the rule's ways leaves
    // it unexplained, the set without it does not), one whose other ways
    // change its answer in that world before any other. -1 for agreed and
    // differed: a case that only choices in conflict explain differs.
    int counted = -1;
};

struct run_judgement {
    std::vector<run_choice> choices;
    std::vector<conflict> conflicts;
    std::vector<case_facts> facts;       // one per case, in the cases' order
    std::vector<case_verdict> verdicts;  // the same
};

run_judgement judge_run(shell_kind shell, const std::vector<judged_case> &cases);

// The lines that say, for each way that excused cases, "by design, N: ..."
// or "beyond this cmd, N: ..."; and those that say which way the run took
// on each choice that its cases told, which other ways a best world takes
// there as well and what those need of other choices, how cmd ended where
// it ran neither a file nor, by the run's ways, its own command, and each
// conflict, each beginning "this cmd: ".
std::vector<std::string> count_lines(const run_judgement &j);
std::vector<std::string> way_lines(const run_judgement &j, const std::vector<judged_case> &cases);

// For the report of case number n: each choice that its answer turns on
// in the first best world, with the run's way, what the rule names under
// that world's ways, and what each other way names where that differs.
std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n);
