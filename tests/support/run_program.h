// Starts a built program the way a script would, with an exact raw command
// line and an exact environment block, and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct program_run {
    std::string out;   // the exact bytes written to standard output
    std::string err;
    unsigned long status = 0;
    unsigned long start_error = 0;  // CreateProcessW's error when it refused
};

// Where the started program's standard output and error go.
enum class output_to {
    pipe,         // a pipe that the caller drains: the usual case
    gone_reader,  // a pipe whose read end is closed before the program starts
    nowhere,      // no handles at all, as for a detached process
    new_console,  // a pipe, and a console of the program's own as well
    nul,          // the NUL device, a character device that is not a console
};

// The full path of a program built next to this test program.
std::wstring program_path(const std::wstring &file_name);

// Runs exe with the raw command line (argument 0 included) and exactly the
// variables given as "NAME=value", in the directory cwd (the test's own
// when empty). SystemRoot is added from this process when the list lacks
// it: Windows cannot start a process without it (Wine can, which would
// hide its absence).
program_run run_program(const std::wstring &exe, const std::wstring &command_line,
                        const std::vector<std::wstring> &environment,
                        const std::wstring &cwd = std::wstring(),
                        output_to output = output_to::pipe);
