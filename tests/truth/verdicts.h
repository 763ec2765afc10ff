// The truth test's verdicts. A case agrees when every program names the
// file that cmd ran, or none when none ran. Any other answer of a program
// must be the search rule's, and is excused only where the rule with the
// run's way on every choice that the case's answer turns on names exactly
// what cmd did. Anything else differs.
//
// A shell is one program, so in a run it goes one way on each choice of
// the rule: the run takes, for each choice, the one way that explains
// every case whose answer turns on it, agreed cases included; it tries
// the rule's own way first, then the shell's measured way, then the
// others (shell_ways.h). A choice that no one way explains went more than
// one way: every case excused on it then differs.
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
// file, or no file where cmd ran none (its own command where it wrote that
// command's output).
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
    int taken = 0;  // the place of the way taken; -1: it went more than one way
    // The cases, by number, whose answer turns on it and that some ways
    // explain.
    std::vector<size_t> told;
    // Where it went more than one way: the cases of each way (the first
    // that explains each, the run's other ways kept), and last those that
    // none explains.
    std::vector<std::vector<size_t>> by_way;
};

struct case_verdict {
    verdict outcome = verdict::agreed;
    // For by design and beyond: the run's choice whose way explained it.
    int counted = -1;
};

struct run_judgement {
    std::vector<run_choice> choices;
    std::vector<case_verdict> verdicts;  // one per case, in the cases' order
};

run_judgement judge_run(shell_kind shell, const std::vector<judged_case> &cases);

// The lines that say which way the run took on each choice that its cases
// told, each beginning "this cmd: ", and for each way that excused cases
// "by design, N: ..." or "beyond this cmd, N: ...".
std::vector<std::string> count_lines(const run_judgement &j);
std::vector<std::string> way_lines(const run_judgement &j);

// For the report of case number n: each choice that its answer turns on,
// with the run's way, what the rule names under the run's ways, and what
// each other way names where that differs.
std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n);
