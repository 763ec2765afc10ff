// The truth test's trees: a current folder and list folders that hold,
// for one command name, real programs (copies of the probe) and scripts
// that echo a token, with extensions in random case; now and then a
// folder or an extensionless file named like a candidate.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/temp_tree.h"

struct truth_tree {
    std::unique_ptr<temp_tree> dir;
    std::wstring name;  // the command name, lower case
    std::wstring cwd;   // the current folder of every case
    // The folders a list element or a typed name may point to, relative
    // to the tree: "a", "b b", "c" beside the current folder, "rel" and
    // "sub" inside it, and "sub" inside "a" and "c".
    std::vector<std::wstring> entries;             // every entry made, relative
    std::map<std::string, std::wstring> scripts;  // a script's token: its full path
};

// The folders beside the current folder that cases put on the list.
extern const wchar_t *const LIST_FOLDERS[3];

// Builds tree number index of a run; probe is the program copied to every
// .com and .exe, letter a non-ASCII letter that the tree's path holds.
truth_tree make_truth_tree(std::mt19937 &rng, unsigned index, const std::wstring &probe,
                           wchar_t letter);
