// The truth test's trees: a current folder and list folders that hold,
// for one command name, real programs (copies of the probe) and scripts
// that echo a token, with extensions in random case; now and then a
// folder named like a candidate.
//
// Most trees also reach for the 260-unit limit. A long tree has a list
// folder whose path, joined with "\" and the name with an extension, is
// from 255 to 265 units long, each length in turn, and a list folder of
// the usual kind that holds the same files. A deep tree's current folder
// is as deep as a process may be started in. An own tree's name is one of
// cmd's own commands.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/temp_tree.h"

enum class tree_kind { plain, long_folder, deep, own };

struct truth_tree {
    std::unique_ptr<temp_tree> dir;
    // The kind made: a long or deep tree for which the temporary folder
    // leaves too little room is made plain.
    tree_kind kind = tree_kind::plain;
    // Why the tree could not be made whole, naming the path and the
    // system's error; empty when it was.
    std::wstring error;
    // The command name as its files store it: "pq" and four letters, one
    // of them now and then a letter beyond ASCII (letter, else 0); in an
    // own tree one of OWN_COMMANDS.
    std::wstring name;
    wchar_t letter = 0;
    // The folders a list element or a typed name may point to, relative
    // to the tree: "a", "b b" and "c" at its top, "rel" and "sub" inside
    // the current folder, and "sub" inside "a" and "c". The current folder
    // is "cur", beside "a", or in a deep tree a folder of that name deep
    // down, whose parent holds nothing else.
    std::wstring cur;  // the current folder of every case, relative to the tree
    std::wstring cwd;  // the same, full
    std::wstring long_folder;  // relative to the tree; empty but in a long tree
    std::wstring twin;         // the folder of LIST_FOLDERS that holds its files too
    std::vector<std::wstring> entries;             // every entry made, relative
    std::map<std::string, std::wstring> scripts;  // a script's token: its full path
};

// The folders at the tree's top that cases put on the list.
extern const wchar_t *const LIST_FOLDERS[3];

// Commands of cmd's own that the own trees are named after: ones that
// change nothing and wait for nothing, bare or given an extension as
// their argument. The order is the one the own trees of a run take them
// in.
extern const wchar_t *const OWN_COMMANDS[12];

// The run's letter beyond ASCII, from the ANSI code page: the lower case
// of the first pair of LETTERS that it holds in both cases, else a letter
// without case that it holds, else 0 (the trees stay ASCII).
wchar_t run_letter();

// The other case of a letter beyond ASCII that a tree's name may hold, or
// 0 for any other unit.
wchar_t other_case(wchar_t letter);

// Builds tree number index of a run; probe is the program copied to every
// .com and .exe, letter the run's letter (run_letter), which the tree's
// path holds where it is not 0.
truth_tree make_truth_tree(std::mt19937 &rng, unsigned index, const std::wstring &probe,
                           wchar_t letter);
