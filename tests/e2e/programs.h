// The three built programs and what every run of them must show.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../support/run_program.h"
#include "../support/usage_text.h"

struct edition_program {
    int edition;
    const wchar_t *file;
};

inline void PrintTo(const edition_program &program, std::ostream *os)
{
    *os << "edition " << program.edition;
}

inline const std::vector<edition_program> &all_programs()
{
    static const std::vector<edition_program> programs = {
        {1, L"pathseek-ed1.exe"}, {2, L"pathseek-ed2.exe"}, {3, L"pathseek.exe"}};
    return programs;
}

inline std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

// The name the system reports for path (for a file, its name as stored:
// what edition 3 prints), or empty when FindFirstFileW finds nothing.
inline std::wstring reported_name(const std::wstring &path)
{
    WIN32_FIND_DATAW record;
    HANDLE h = FindFirstFileW(path.c_str(), &record);
    if (h == INVALID_HANDLE_VALUE)
        return std::wstring();
    FindClose(h);
    return record.cFileName;
}

// Runs one edition's program; nothing may ever reach standard error.
inline program_run run_edition(const edition_program &program, const std::wstring &arguments,
                               const std::vector<std::wstring> &environment,
                               const std::wstring &cwd = std::wstring(),
                               output_to output = output_to::pipe)
{
    program_run run =
        run_program(program_path(program.file), L"prog " + arguments, environment, cwd, output);
    EXPECT_EQ("", run.err) << narrow(program.file);
    return run;
}

// Compares a run's exact output bytes and exit status.
inline testing::AssertionResult run_is(const program_run &run, const std::string &bytes,
                                       unsigned long status)
{
    if (run.out == bytes && run.status == status)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "wrote \"" << run.out << "\" with status " << run.status
                                       << ", expected \"" << bytes << "\" with status " << status;
}

#define EXPECT_RUN(run, bytes, code) EXPECT_TRUE(run_is((run), (bytes), (code)))
