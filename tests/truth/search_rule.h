// The file that pathseek's search rule names for a case, restated from
// the rule: the name where it stands, then under each element of the
// list; extensions for a name whose last part has no "."; a name that
// says where it stands tried there alone; an element too long to join
// with the name passed over, and a hit whose full path does not fit 259
// units no answer. Where the system shows such a hit (Wine does, Windows
// hides it from a program that is not long-path aware), it also ends
// that candidate's search; where it hides it, the search goes on.
//
// The same walk, with one of its choices changed to a shell's way, gives
// the file that such a shell would run: the only answer of cmd's that a
// difference of that kind explains.
#pragma once

#include <functional>
#include <string>

#include "truth_case.h"

// What the file system shows at a full path.
struct probe_result {
    bool found = false;
    bool folder = false;
    std::wstring stored;  // the name as stored
};

// Looks at a full path. past_limit: as a long-path-aware program would, at
// any length; otherwise as pathseek does.
using file_probe = std::function<probe_result(const std::wstring &full, bool past_limit)>;

// The real file system, through FindFirstFileW.
probe_result system_probe(const std::wstring &full, bool past_limit);

// One choice of the rule changed to a shell's way.
enum class rule_change {
    none,
    // A folder or a file without an extension is no hit.
    no_folder_hits,
    // A folder or a file without an extension ends the search, with
    // nothing: the shell tries to run it.
    folder_ends_search,
    // A dotted last part is tried at each place as typed and then with
    // each extension.
    dotted_gets_extensions,
    // A relative name with a folder part is not tried under the list.
    relative_not_under_list,
    // The search ends, with nothing, where the 259-unit limit sets a
    // folder aside: one too long to join, or a hit whose full path does
    // not fit.
    stops_at_limit,
    // No 259-unit limit: every folder is joined and every file seen.
    sees_past_limit,
    // The search ends at the first empty element of the list.
    ends_at_empty_element,
    // The 260-unit limit as Wine's cmd has it, each version its own way
    // (search_rule.cpp): it may run a file, go on or end the search where
    // it joins a folder and the name into 260 units or more. Microsoft
    // documents no such limit of Windows' cmd; there these are never asked.
    stops_at_long_join_wine8,
    stops_at_long_join_wine10,
    // A candidate formed by adding an extension is not found when the
    // name's letter beyond ASCII is typed in another case than stored.
    misses_letter_in_other_case,
    // No file runs for the name: the shell runs a command of its own.
    runs_own_command,
};

struct rule_answer {
    std::wstring file;       // its full path; empty when nothing matches
    bool from_list = false;  // found under a list element
    // The longest join of an element with a candidate that the search
    // reached: the longer of the join as written and its full path.
    size_t longest_join = 0;
};

rule_answer search_rule(const truth_case &c, const std::wstring &cwd,
                        rule_change change = rule_change::none,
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
