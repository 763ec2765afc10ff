// The file that pathseek's search rule names for a case, restated from
// the rule: the name where it stands, then under each element of the
// list; extensions for a name whose last part has no "."; a name that
// says where it stands tried there alone; an element too long to join
// with the name passed over, and a hit whose full path does not fit 259
// units no answer. Where the system shows such a hit (Wine does, Windows
// hides it from a program that is not long-path aware), it also ends
// that candidate's search; where it hides it, the search goes on.
//
// Each choice of the rule on which a shell may go another way is named
// below with its ways. The same walk, with one way taken on every choice
// at once, gives the file that such a shell would run.
#pragma once

#include <functional>
#include <string>

#include "truth_case.h"

// What the file system shows at a full path.
struct probe_result {
    bool found = false;
    bool folder = false;
};

// Looks at a full path. past_limit: as a long-path-aware program would, at
// any length; otherwise as pathseek does.
using file_probe = std::function<probe_result(const std::wstring &full, bool past_limit)>;

// The real file system, through FindFirstFileW.
probe_result system_probe(const std::wstring &full, bool past_limit);

// The same probe, each answer kept for the next time the same path is
// asked: the walks of one case ask the same few paths over and over.
file_probe remembering(const file_probe &probe);

// The choices of the rule on which a shell may go another way.
enum class choice {
    folder,         // a folder that matches a candidate
    dotted,         // a last part with a "."
    relative,       // a relative name with a folder part
    limit,          // a place whose join with a candidate passes 259 units
    empty_element,  // an empty element of the list
    letter,         // a letter beyond ASCII typed in another case
    own_compare,    // how a name typed is matched with cmd's own names
    own_command,    // a name that is one of cmd's own commands
};
constexpr int CHOICE_COUNT = 8;

// The ways a shell may go; way::rule is the rule's own on every choice.
enum class way {
    rule,
    // folder: no hit, or the end of the search with nothing (the shell
    // tries to run it).
    passed_over,
    ends_search,
    // dotted: at each place as typed and then with each extension.
    with_extensions,
    // relative: not tried under the list.
    where_it_stands,
    // limit: the end of the search, with nothing, wherever the 259-unit
    // limit sets a place aside (a join too long, a hit whose full path
    // does not fit); or no limit at all, as a long-path-aware shell.
    stops_at_limit,
    sees_past_limit,
    // limit, as Wine's cmd has it, each version its own (search_rule.cpp):
    // it may run a file, go on or end the search where it joins a place
    // and a candidate into 260 units or more.
    wine_8_0_limit,
    wine_10_0_limit,
    // empty_element: the end of the search.
    ends_at_empty_element,
    // letter: a candidate formed by adding an extension is not found.
    misses_letter,
    // own_compare: in the user's locale, as lstrcmpiW matches, so that a
    // mixture of case that the locale takes for other letters ("cH" under
    // Vietnamese, whose "ch" is one letter) is no own name; the rule's way
    // matches without regard to language.
    in_user_locale,
    // own_command: no file runs, the shell runs its own command; or the
    // file runs where the search finds one, and its own command where not.
    runs_own_command,
    own_command_where_none,
};

// One way on each choice.
struct rule_ways {
    way on[CHOICE_COUNT] = {};

    way &operator[](choice which) { return on[(int)which]; }
    way operator[](choice which) const { return on[(int)which]; }
};

struct rule_answer {
    std::wstring file;  // its full path; empty when nothing matches
    bool from_list = false;  // found under a list element
    // No file runs: the shell runs a command of its own for the name.
    bool own_command = false;
    // The longest join of an element with a candidate that the search
    // reached: the longer of the join as written and its full path.
    size_t longest_join = 0;
};

rule_answer search_rule(const truth_case &c, const std::wstring &cwd,
                        const rule_ways &ways = rule_ways(),
                        const file_probe &probe = system_probe);

// The last part of a name: what follows its last "\", "/" or ":".
std::wstring last_part(const std::wstring &name);

// True when the name says where it stands: its first part "." or "..",
// a leading "\" or "/", or a drive.
bool says_where_it_stands(const std::wstring &name);

// The name joined to the folder it is relative to: a full path stays, one
// from the drive's root takes the drive of cwd, any other joins cwd.
std::wstring resolve(const std::wstring &cwd, const std::wstring &name);

// The full path, as the system's conversion spells it: "/" as "\", no
// separator doubled, "." and ".." resolved; at any length.
std::wstring full_path(const std::wstring &path);
