// One case of the truth test: the list, the extensions and the name
// typed, drawn at random over one tree.
#pragma once

#include <random>
#include <string>

#include "truth_tree.h"

// Whether the name typed is one of cmd's own commands, and how.
enum class own_name {
    no,
    bare,            // the command's name alone, in any case
    with_extension,  // followed by an extension of PATHEXT
};

struct truth_case {
    std::wstring path;     // the value of PATH
    std::wstring pathext;  // the value of PATHEXT
    std::wstring typed;    // the name as typed
    // The name's letter beyond ASCII is typed in the other case than its
    // files store it.
    bool letter_in_other_case = false;
    own_name own = own_name::no;
    // The user's locale takes the name typed, without its extension, for
    // the own name (lstrcmpiW): false for a mixture of case that joins or
    // parts letters otherwise, as "ecHo" under Vietnamese.
    bool own_in_locale = true;
    bool long_on_path = false;  // PATH holds the tree's long folder
};

// slot: the case's place among its tree's cases, from 0.
truth_case draw_truth_case(std::mt19937 &rng, const truth_tree &tree, unsigned slot);

// PATHEXT holds the four classic extensions in the classic order, the
// fixed list of pathseek-ed1.exe, in any case.
bool classic_pathext(const std::wstring &pathext);
