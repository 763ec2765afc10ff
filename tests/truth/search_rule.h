// The file that pathseek's search rule names for a case, restated from
// the rule and found on the real tree: the name where it stands, then
// under each element of the list; extensions for a name whose last part
// has no "."; a name that says where it stands tried there alone; an
// element too long to join with the name passed over, and a hit whose
// full path does not fit 259 units the end of that candidate's search.
#pragma once

#include <string>

#include "truth_case.h"

struct rule_answer {
    std::wstring file;          // its full path; empty when nothing matches
    bool from_list = false;     // found under a list element
    bool runs_nothing = false;  // a folder, or a file without an extension
    int element = 0;            // the list element that holds it, counted from 1
    // The first element that the 259-unit limit set aside: one too long to
    // join with a candidate, or one that holds a candidate whose full path
    // does not fit; 0 when the limit set none aside.
    int limit_element = 0;
    // The longest join of an element with a candidate that the search
    // reached: the longer of the join as written and its full path.
    size_t longest_join = 0;
};

rule_answer search_rule(const truth_case &c, const std::wstring &cwd);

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
