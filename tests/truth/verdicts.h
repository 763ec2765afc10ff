// The truth test's judge: from each case's table of answers and what cmd
// and the programs did, the ways that the run's cmd may have gone on each
// choice of the search rule, each case's verdict, and the lines that say
// so. What each verdict and line holds is listed, with the check of each,
// in CONTRIBUTING's "The judge's promises"; this header says what each
// function gives.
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

// What one case brings to the run's judgement.
struct judged_case {
    truth_case c;
    case_table table;  // table.answers[0] is the rule's own answer
    answer cmd;
    std::vector<answer> programs;
};

// One choice of the run: each of the rule's, in their order, then each of
// cmd's own names, in lower case, with the form it was typed in, in the
// order of the names and forms.
struct run_choice {
    choice which;
    std::wstring own;
    own_name form = own_name::no;
    std::vector<way> ways;
    bool in_conflict = false;
    // The places of the ways that the best worlds take on it, in order;
    // none for a choice in conflict.
    std::vector<size_t> taken;
    int group = -1;  // its place among the run's groups; -1 in conflict
};

// A group: choices whose ways go together, the combinations of their ways
// that the best worlds take (a place per choice, in the order of the
// choices), in order, and its cases. Which groups a line states: promise
// 6.
struct way_group {
    std::vector<int> choices;
    std::vector<std::vector<size_t>> combinations;
    std::vector<size_t> cases;  // those its line counts, by number
};

// A conflict: its cases, by number, and the run's choices it is on.
struct conflict {
    std::vector<size_t> cases;
    std::vector<int> choices;
};

// What each case shows, worked out once.
struct case_facts {
    std::vector<int> keys;        // the run's choice of each choice in play
    std::vector<size_t> strides;  // per choice in play: its step between combinations
    // Per combination: the number of its answer, the same for two that
    // name the same; and whether it explains what cmd did.
    std::vector<size_t> answer_of;
    std::vector<bool> explained;
    std::vector<bool> turns;      // per choice in play: its answer turns on it under some ways
    // The combinations that explain it, each as the places of the ways on
    // the choices it turns on, in the order of the choices in play.
    std::vector<std::vector<size_t>> needs;
    // The combinations that the best worlds give it, with every own way
    // that ties, each once, in the order of the table.
    std::vector<size_t> in_best;
};

struct case_verdict {
    verdict outcome = verdict::agreed;
    int counted = -1;  // for by design and beyond, the group it is counted under
};

struct run_judgement {
    std::vector<run_choice> choices;
    std::vector<way_group> groups;  // in the order of their lines
    std::vector<conflict> conflicts;
    std::vector<case_facts> facts;       // one per case, in the cases' order
    std::vector<case_verdict> verdicts;  // the same
};

run_judgement judge_run(shell_kind shell, const std::vector<judged_case> &cases);

// What the line of a group states before its count: its choices and their
// ways ("a folder named like a candidate: passed over or the end of the
// search"); for one of cmd's own names alone, its form and ways ("own
// names typed bare: the file run").
std::string line_head(const run_judgement &j, size_t group);

// The count lines (promise 12); then the lines that begin "this cmd: "
// (promises 6 to 8).
std::vector<std::string> count_lines(const run_judgement &j);
std::vector<std::string> way_lines(const run_judgement &j, const std::vector<judged_case> &cases);

// The lines of the report of case number n that say what the rule names
// under the run's ways.
std::wstring ways_report(const run_judgement &j, const std::vector<judged_case> &cases, size_t n);
