// The truth test's trees: a current folder and list folders that hold,
// for one command name, real programs (copies of the probe) and scripts
// that echo a token, with extensions in random case; now and then a
// folder or an extensionless file named like a candidate.
//
// Most trees also reach for the 260-unit limit. A long tree has a list
// folder whose path, joined with "\" and the name with an extension, is
// from 255 to 265 units long, each length in turn, and a list folder of
// the usual kind that holds the same files. A deep tree's current folder
// is as deep as a process may be started in.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/temp_tree.h"

struct truth_tree {
    std::unique_ptr<temp_tree> dir;
    // The command name as its files store it: "pq" and four letters, one
    // of them now and then a letter beyond ASCII (letter, else 0).
    std::wstring name;
    wchar_t letter = 0;
    // The folders a list element or a typed name may point to, relative
    // to the tree: "a", "b b", "c" beside the current folder, "rel" and
    // "sub" inside it, and "sub" inside "a" and "c". The current folder is
    // "cur", or in a deep tree a folder of that name deep down.
    std::wstring cur;  // the current folder of every case, relative to the tree
    std::wstring cwd;  // the same, full
    std::wstring long_folder;  // relative to the tree; empty but in a long tree
    std::wstring twin;         // the folder of LIST_FOLDERS that holds its files too
    std::vector<std::wstring> entries;             // every entry made, relative
    std::map<std::string, std::wstring> scripts;  // a script's token: its full path
};

// The folders beside the current folder that cases put on the list.
extern const wchar_t *const LIST_FOLDERS[3];

// The other case of a letter beyond ASCII that a tree's name may hold, or
// 0 for any other unit.
wchar_t other_case(wchar_t letter);

// Builds tree number index of a run; probe is the program copied to every
// .com and .exe, letter a non-ASCII letter that the tree's path holds.
truth_tree make_truth_tree(std::mt19937 &rng, unsigned index, const std::wstring &probe,
                           wchar_t letter);
