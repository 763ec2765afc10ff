// Runs of the judge drawn at random from the cases of the verdicts'
// tables and from cases of the generator's own on trees that it draws,
// for the property test: each seeded by its number, so that a run that
// breaks a promise can be printed and made a row.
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

// Of the runs, 45 % are one of the pool's runs (the tables' runs, and a
// run of the pool's two cases whose answer no way changes) whole, under
// its own shell, a third of the time joined by another drawn at random
// where that one has the same shell, with 85 % of cmd's answers the
// table's own, 7 % those of one hidden world of ways (a way on each of the
// rule's choices and on each own name with its form), 4 % another
// combination's, 2 % a file that no combination names, 2 % one of the four
// below. 40 % draw one to eight cases, with repeats, from one such run, or
// a third of the time from one to four cases drawn from the pool with
// repeats; 15 % are the generator's own: two to eight cases on one tree
// drawn for the run (each after the first a repeat of an earlier one a
// fifth of the time), with zero to two cases drawn from the pool put among
// them at random places. Both kinds are under any of the four shells, with
// 60 % of cmd's answers the hidden world's, 15 % another combination's,
// 8 % (7 % for the generator's own cases) a file that no combination
// names, and the rest one of four, alike: nothing (in a form that cmd
// writes it: with status 9009 Windows' message, as Go's maintainers quote
// it, or Wine's, as measured (answers.h); Wine's with the name in the
// double quotes that the truth test puts around a name with a blank
// (measured); Windows' with the name read in the OEM code page, since
// Microsoft documents no code page for that stream, where Wine writes
// the ANSI one (measured); another message with status 1 or 2, as Wine's
// type, set and ftype write one (measured); or nothing on either stream
// with status 0, as Wine 8.0 at an empty element, 1, as Wine 10.0's vol
// given an extension (both measured), or 9009, seen of neither shell, so
// that the judge meets that status without a message), nothing at all,
// cmd's own output, or output that cannot be read. Where the hidden world
// or another combination names cmd's own command, cmd wrote that
// command's output or nothing at all, half the time each.
//
// The generator's tree: one to three names, each cmd's own (35 %, one of
// echo, dir, rem, vol, break, help, set, type, ver, verify, assoc and
// ftype), x or z (25 %), p\u00e9 (12 %), sub\x (14 %) or x.v1 (14 %); the
// folder A, and B and C each 60 % of the time, and zero to two long
// folders, each made for one of the names at a join of 255 to 265 units
// (259, 260 and 263 three times as often); in each folder, 55 % of the
// time, one or (half the time, but for x.v1) two files of each name with
// an extension of .com, .exe, .bat and .cmd (x.v1 half the time without),
// each a folder named like it a fifth of the time; and for a name not
// cmd's own, a fifth of the time a file in the current folder (sub\x in
// its sub). Its PATH holds one to all of its folders in random order, one
// of them again at its end 15 % of the time, a long one written from the
// current folder 35 % of the time, a leading ";" 12 % of the time, each
// ";" doubled 12 % of the time and a trailing ";" 8 % of the time; its
// PATHEXT is .COM;.EXE;.BAT;.CMD half the time, else one to four of them
// in random order, each in lower case a fifth of the time. Each case takes
// the whole tree (75 %) or each of its entries 70 % of the time, the
// tree's PATH (65 %) or one drawn alike, the tree's PATHEXT (70 %) or one
// drawn alike, the current folder CUR, and one of its names, typed 35 % of
// the time with an extension: one of its PATHEXT's in random case, always
// for an own name and 80 % of the time for another, else one of the four
// in lower case. An own name is typed in lower case (45 %), alternating
// from upper case (25 %) or from lower case (15 %), or in random case, and
// a mixture of case is one that the user's locale parts half the time;
// p\u00e9 is typed p\u00c9, its letter in the other case, 65 % of the
// time; x or z as .\x 20 % of the time, else 10 % of the time in random
// case. Each case's table is worked out on its tree by the search rule as
// for the tables' rows, once a run for the same row.
//
// Each case has two or three programs, each naming the rule's answer
// (78 %), the same as a relative path (8 %), another combination's file,
// which may be the rule's own (6 %), none (4 %), or output that cannot be
// read (4 %).
drawn_run draw_run(unsigned seed);

// What cmd did, as a case's row writes it; and the run, each case as a
// row of the tables would hold it.
std::string answer_text(const answer &a);
std::string run_text(unsigned seed, const drawn_run &d);
