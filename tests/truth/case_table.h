// What the search rule names for one case under every combination of the
// ways that a shell may take on the choices in play there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search_rule.h"
#include "shell_ways.h"
#include "truth_case.h"

struct case_table {
    // The choices with more than one way for this case, in choice order,
    // each with the ways offered, in the order tried.
    std::vector<choice> in_play;
    std::vector<std::vector<way>> ways;
    // One answer per combination, its file in canonical form; the first
    // choice in play varies fastest. answers[0] is the rule's own.
    std::vector<rule_answer> answers;
};

// One spelling of each file that an answer names: canonical's, by
// default.
using path_spelling = std::function<std::wstring(const std::wstring &path)>;

// The ways the shell may take are worked out on the tree through probe,
// from the current folder cwd.
case_table tabulate(shell_kind shell, const truth_case &c, const std::wstring &cwd,
                    const file_probe &probe = system_probe,
                    const path_spelling &spell = path_spelling());

// The position of a combination: one way's place in its list per choice
// in play.
size_t combination(const case_table &t, const std::vector<size_t> &places);

// The places of each choice's way in the combination at position.
std::vector<size_t> places_of(const case_table &t, size_t position);

// Two answers that name the same: the same file, or none in the same way.
bool same_answer(const rule_answer &a, const rule_answer &b);
