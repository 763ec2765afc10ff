// Runs of the judge drawn at random from the cases of the verdicts'
// tables, for the property test: each seeded by its number, so that a run
// that breaks a promise can be printed and made a row.
#pragma once

#include <string>
#include <vector>

#include "hand_made_trees.h"

// Windows, Wine 8.0, Wine 10.0, another Wine: the shells a run is drawn
// under, and their names in a run's text. Each case's table is worked out
// under each on its hand-made tree, which shows a path past 259 units to
// any program under Wine (measured) and hides it under Windows from a
// program that is not long-path aware (Microsoft's "Maximum Path Length
// Limitation"), and with the ways that shell offers.
extern const shell_kind SHELLS[4];
extern const char *const SHELL_NAMES[4];

// A case of the pool: a row of the tables, with its table worked out under
// each shell.
struct shape {
    tree_case row;
    judged_case under[4];
    // Its answer is the same under every combination of ways, each shell.
    bool inert = true;
};

// Every case of the tables once, two whose answer no way changes among
// them.
const std::vector<shape> &pool();

struct drawn_run {
    shell_kind shell;
    std::vector<judged_case> cases;
    // Each case as a row of the tables would hold it, with what cmd did
    // and what the programs printed.
    std::vector<tree_case> rows;
};

// Half the runs are one of the tables' runs, whole and under its own
// shell, now and then joined by another of the same shell, with 85 % of
// cmd's answers the table's own and 7 % those of one hidden world of
// ways; the others draw one to eight cases from one such run, or a third
// of the time from one to four of the pool's cases, under any of the four
// shells, with 60 % of cmd's answers the hidden world's. The rest of
// cmd's answers are another combination's, a file that no combination
// names, or nothing (in each form that cmd writes it), nothing at all,
// cmd's own output or output that cannot be read. The programs name the
// rule's answer, 10 % of them as a relative path and 10 % another
// combination's file, which may be the rule's own.
drawn_run draw_run(unsigned seed);

// What cmd did, as a case's row writes it; and the run, each case as a
// row of the tables would hold it.
std::string answer_text(const answer &a);
std::string run_text(unsigned seed, const drawn_run &d);
