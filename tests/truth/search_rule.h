// The file that pathseek's search rule names for a case, restated from
// the rule and found on the real tree: the name where it stands, then
// under each element of the list; extensions for a name whose last part
// has no "."; a name that says where it stands tried there alone.
#pragma once

#include <string>

#include "truth_case.h"

struct rule_answer {
    std::wstring file;          // its full path; empty when nothing matches
    bool from_list = false;     // found under a list element
    bool runs_nothing = false;  // a folder, or a file without an extension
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
