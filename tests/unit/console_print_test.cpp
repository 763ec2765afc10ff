// The writer: exact bytes, one write per call, and buffers taken at
// exactly their size and always given back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../../src/edition.h"
#include "../../src/output/output.h"
#include "../support/capture.h"
#include "../support/faults.h"

namespace {

int print_to(uintptr_t target, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = console_vprint(target, format, args);
    va_end(args);
    return n;
}

TEST(ConsolePrint, WritesTheTextInOneWrite)
{
    int result;
    fault_scope scope;
    std::string out = capture_stdout([] { return console_print(L"Not found\n"); }, &result);
    EXPECT_EQ("Not found\n", out);
    EXPECT_EQ(10, result);
    EXPECT_EQ(1, scope.counts().writes);
}

TEST(ConsolePrint, SendsAZeroUnitAsAByte)
{
    std::string out = capture_stdout([] { return console_print(L"%c|", 0); });
    EXPECT_EQ(std::string("\0|", 2), out);
}

TEST(ConsolePrint, ConvertsToTheAnsiCodePage)
{
    std::string out = capture_stdout([] { return console_print(L"%s", L"caf\u00e9 \u0416"); });
    if (GetACP() == 1252) {
        // Code page 1252 holds e-acute; a Cyrillic letter becomes the
        // system's replacement character.
        EXPECT_EQ("caf\xe9 ?", out);
        return;
    }
    // Any other code page (Wine takes it from the locale, Windows from the
    // system's language): the system's own conversion of the same text.
    const wchar_t text[] = L"caf\u00e9 \u0416";
    char bytes[32];
    int n = WideCharToMultiByte(CP_ACP, 0, text, 6, bytes, sizeof bytes, nullptr, nullptr);
    EXPECT_EQ(std::string(bytes, n), out) << "code page " << GetACP();
}

// Targets by their values, as callers pass them: 1 standard output, 2
// standard error, anything else but 0 the address of a handle.
TEST(ConsoleVprint, TargetsStandardOutputErrorAndOtherHandles)
{
    HANDLE read_end, write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 65536));
    HANDLE saved_out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE saved_err = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_ERROR_HANDLE, write_end);
    EXPECT_EQ(10, print_to(2, L"Not found\n"));
    SetStdHandle(STD_OUTPUT_HANDLE, write_end);
    SetStdHandle(STD_ERROR_HANDLE, INVALID_HANDLE_VALUE);
    EXPECT_EQ(4, print_to(1, L"out|"));
    SetStdHandle(STD_OUTPUT_HANDLE, saved_out);
    SetStdHandle(STD_ERROR_HANDLE, saved_err);
    EXPECT_EQ(3, print_to((uintptr_t)&write_end, L"%d|", 42));
    CloseHandle(write_end);
    char bytes[64];
    DWORD got = 0;
    ReadFile(read_end, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(read_end);
    EXPECT_EQ("Not found\nout|42|", std::string(bytes, got));
}

TEST(ConsoleVprint, TargetZeroWritesNothing)
{
    fault_scope scope;
    EXPECT_EQ(0, print_to(0, L"Not found\n"));
    EXPECT_EQ(0, scope.counts().writes);
    EXPECT_EQ(0, scope.counts().heap_allocs);
}

// A text that does not reach its handle whole is reported as not written:
// a failed conversion (its size query or the conversion itself), a failed
// write, or a short one.
TEST(ConsolePrint, ALostTextIsReportedAsNotWritten)
{
    struct row {
        const char *name;
        fault_plan plan;
        int writes;
    } rows[] = {
        {"size query fails", {}, 0},
        {"conversion fails", {}, 0},
        {"write fails", {}, 1},
        {"write is short", {}, 1},
    };
    rows[0].plan.convert_fail_at = 1;
    rows[1].plan.convert_fail_at = 2;
    rows[2].plan.write_fail_at = 1;
    rows[3].plan.write_short_at = 1;
    for (const row &r : rows) {
        for (size_t units : {9, 100}) {
            std::wstring text(units, L'w');
            fault_scope scope(r.plan);
            int result = -1;
            capture_stdout([&] { return console_print(L"%s\n", text.c_str()); }, &result);
            EXPECT_EQ(0, result) << r.name << ", " << units << " units";
            EXPECT_EQ(r.writes, scope.counts().writes) << r.name << ", " << units << " units";
            EXPECT_EQ(0, scope.outstanding_blocks()) << r.name << ", " << units << " units";
        }
    }
}

// A process without standard output (detached, or started with null
// handles) has nowhere to write: that is no failure.
TEST(ConsolePrint, NoStandardOutputIsNoFailure)
{
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    for (HANDLE none : {(HANDLE) nullptr, INVALID_HANDLE_VALUE}) {
        SetStdHandle(STD_OUTPUT_HANDLE, none);
        fault_scope scope;
        int result = console_print(L"Not found\n");
        SetStdHandle(STD_OUTPUT_HANDLE, saved);
        EXPECT_EQ(10, result) << none;
        EXPECT_EQ(0, scope.counts().writes) << none;
        EXPECT_EQ(0, scope.outstanding_blocks()) << none;
    }
}

TEST(ConsolePrint, AnEmptyTextPutsNothingOnTheOutput)
{
    int result;
    std::string out = capture_stdout([] { return console_print(L"%s", L""); }, &result);
    EXPECT_EQ("", out);
    EXPECT_EQ(0, result);
}

TEST(ConsolePrint, ARefusedTextIsNotWritten)
{
    int result;
    std::string out = capture_stdout([] { return console_print(L"%s%s", L"abc", L""); }, &result);
    EXPECT_EQ(edition == 1 ? "abc" : "", out);
    EXPECT_EQ(edition == 1 ? 3 : 0, result);
}

struct buffer_row {
    unsigned units;
    std::vector<unsigned long> ed3_sizes;
    std::vector<unsigned long> ed12_sizes;
};

TEST(ConsolePrint, TakesHeapBuffersOnlyPastTheStackThresholds)
{
    const buffer_row rows[] = {
        {1, {}, {}},
        {2, {}, {6}},
        {19, {}, {40}},
        {20, {42}, {42}},
        {64, {130}, {130}},
        {65, {132, 66}, {132, 66}},
        {300, {602, 301}, {602, 301}},
    };
    for (const buffer_row &row : rows) {
        std::wstring text(row.units, L'a');
        fault_scope scope;
        std::string out = capture_stdout([&] { return console_print(L"%s", text.c_str()); });
        EXPECT_EQ(std::string(row.units, 'a'), out) << row.units << " units";
        EXPECT_EQ(edition == 3 ? row.ed3_sizes : row.ed12_sizes, scope.counts().heap_sizes)
            << row.units << " units";
        EXPECT_EQ(0, scope.outstanding_blocks()) << row.units << " units";
    }
}

TEST(ConsolePrint, GivesUpWithoutOutputWhenTheHeapRefuses)
{
    std::wstring text(100, L'z');
    for (int fail_at : {1, 2}) {
        fault_plan plan;
        plan.heap_fail_at = fail_at;
        fault_scope scope(plan);
        int result = -1;
        std::string out = capture_stdout([&] { return console_print(L"%s", text.c_str()); }, &result);
        EXPECT_EQ("", out) << "allocation " << fail_at;
        EXPECT_EQ(0, result) << "allocation " << fail_at;
        EXPECT_EQ(0, scope.counts().writes) << "allocation " << fail_at;
        EXPECT_EQ(0, scope.outstanding_blocks()) << "allocation " << fail_at;
    }
}

}  // namespace
