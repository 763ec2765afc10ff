// The truth test's verdicts. A case agrees when every program names the
// file that cmd ran, or none when none ran. Any other answer of a program
// must be the search rule's, and is excused only where the rule with the
// run's ways on every choice, all together, names exactly what cmd did.
// Anything else differs.
//
// A shell is one program, so in a run it goes one way on each choice of
// the rule. The run's ways are solved once, over every case whose answer
// from cmd is readable and explained by some combination of ways, agreed
// cases included: a choice keeps a way only where that way, with the
// run's ways on the others, explains every such case that turns on it.
// Choice by choice, the rule's own way is tried first, then the shell's
// measured way, then the others (shell_ways.h). Where no one way on each
// choice explains all the cases, a smallest set of cases that cannot be
// explained together is set aside, and every choice that its cases turn
// on is in conflict: it keeps no way, and a case that needs an excuse and
// turns on it differs. The rest are solved again, with any way on the
// choices in conflict, until what is left is explained.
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

// One choice as the run decides it. Each of cmd's own names, in lower
// case, typed bare or with an extension, is a choice of its own.
struct run_choice {
    choice which;
    std::wstring own;
    own_name form = own_name::no;
    std::vector<way> ways;
    int taken = 0;  // the place of the way taken; -1: in conflict
    // The cases, by number, that the solve explained and whose answer
    // turns on it with the run's ways on the others.
    std::vector<size_t> told;
    // The places of the other ways that would explain every told case as
    // well, with the run's ways on the others.
    std::vector<size_t> fitting;
};

// A smallest set of cases that no one way on each choice explains
// together, and the run's choices that their answers turn on.
struct conflict {
    std::vector<size_t> cases;
    std::vector<int> choices;
};

// What the solve works out once for each case, and everything after it
// reads.
struct case_facts {
    std::vector<int> keys;        // the run's choice of each choice in play
    std::vector<bool> explained;  // per combination: it explains what cmd did
    // Per choice in play: the answer turns on it under some ways; and with
    // the run's ways on the others (any way on a choice in conflict).
    std::vector<bool> turns, turns_under_run;
    // The combinations that explain it, each as the places of the ways on
    // the choices it turns on, in the order of the choices in play.
    std::vector<std::vector<size_t>> needs;
    // The combination of the run's ways, the rule's way on any choice in
    // conflict.
    size_t run_position = 0;
};

struct case_verdict {
    verdict outcome = verdict::agreed;
    // For by design and beyond: the run's choice whose way explained it.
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
// on each choice that its cases told, and which other ways fit them as
// well, how cmd ended where nothing ran, and each conflict, each
// beginning "this cmd: ".
std::vector<std::string> count_lines(const run_judgement &j);
std::vector<std::string> way_lines(const run_judgement &j, const std::vector<judged_case> &cases);

// For the report of case number n: each choice that its answer turns on,
// with the run's way, what the rule names under the run's ways, and what
// each other way names where that differs.
std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n);
