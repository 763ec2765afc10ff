// One case of the truth test: the list, the extensions and the name
// typed, drawn at random over one tree.
#pragma once

#include <random>
#include <string>

#include "truth_tree.h"

struct truth_case {
    std::wstring path;     // the value of PATH
    std::wstring pathext;  // the value of PATHEXT
    std::wstring typed;    // the name as typed
    // PATH holds an empty element (a leading or a doubled ";") with an
    // element after it.
    bool empty_element = false;
    // The name's letter beyond ASCII is typed in the other case than its
    // files store it.
    bool letter_in_other_case = false;
};

truth_case draw_truth_case(std::mt19937 &rng, const truth_tree &tree);

// PATHEXT holds the four classic extensions in the classic order, the
// fixed list of pathseek-ed1.exe, in any case.
bool classic_pathext(const std::wstring &pathext);
