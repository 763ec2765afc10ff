// What each side answers for a case: the file that the system's cmd.exe
// ran (its probe's path or its script's token), the file that a pathseek
// program printed, and the first line of where.exe.
#pragma once

#include <functional>
#include <string>

#include "../support/run_program.h"
#include "truth_case.h"
#include "truth_tree.h"

// cmd's status where it found the name neither as its own command nor as
// a file, the same on both: Windows' cmd ends with it and writes "'x' is
// not recognized as an internal or external command" (Go's maintainers on
// GitHub, issue 7850); Wine 8.0's and 10.0's end with it and write "Can't
// recognize 'x' as an internal or external command, or batch script."
// (measured).
constexpr unsigned long NAME_NOT_FOUND = 9009;

struct answer {
    bool readable = true;  // false: output that is neither a file's of the tree, nor none
    std::wstring file;     // its full path; empty: none ran, or "Not found"
    // cmd wrote what one of its own commands writes: no file ran.
    bool own_output = false;
    bool full_path = true;  // a program's line is a full path, not one relative to its folder
    std::wstring written;   // what it wrote, read as the file's name was, for the report
    std::wstring errors;    // what it wrote to standard error, for the report
    unsigned long status = 0;
};

// cmd's answer: the one file of the tree whose probe line or script token
// it wrote, with status 0, or none when it wrote nothing. For a name that
// is one of cmd's own commands, output that is not a probe's is that
// command's: no file ran; so is a message on standard error alone, but
// with the status of a name not found. Wine 8.0's and 10.0's type.exe,
// set.exe and ftype.exe write only there, with status 1, 1 and 2
// (measured); Microsoft documents neither the stream nor the status of
// Windows' commands, so there the same reading holds; the report of a
// case that differs, and of every case under --all, shows what cmd wrote
// and its status. Any other output is unreadable: a probe that could not
// name itself (a line feed alone), a file's line with another status,
// more than one line of which one names a file.
answer shell_answer(const std::wstring &cmd, const truth_tree &tree, const truth_case &c);

// The same from what cmd wrote and its status; file_of names the tree's
// file that one line of output names, or is empty.
using line_reader = std::function<std::wstring(const std::string &line)>;
answer read_shell_output(const program_run &run, bool own_name, const line_reader &file_of);
answer program_answer(const std::wstring &exe, const truth_tree &tree, const truth_case &c);

// Whether where.exe's first line names file: read in the ANSI code page
// and, when that names another file, in the OEM one, since which of them
// it writes is not pinned here.
enum class where_line { none, other_file, same_file };
where_line where_answer(const std::wstring &where, const truth_tree &tree, const truth_case &c,
                        const std::wstring &file);

// One spelling of a full path: separators as "\", none doubled, "." and
// ".." resolved, long names for short ones.
std::wstring canonical(const std::wstring &path);

// Two full paths of the same file: equal without regard to case.
bool same_file(const std::wstring &a, const std::wstring &b);
