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
    // Code page 1252 holds e-acute; a Cyrillic letter becomes the
    // system's replacement character.
    ASSERT_EQ(1252u, GetACP());
    std::string out = capture_stdout([] { return console_print(L"%s", L"caf\u00e9 \u0416"); });
    EXPECT_EQ("caf\xe9 ?", out);
}

TEST(ConsoleVprint, TargetsStandardErrorAndOtherHandles)
{
    HANDLE read_end, write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 65536));
    HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, write_end);
    EXPECT_EQ(10, print_to(TARGET_STDERR, L"Not found\n"));
    SetStdHandle(STD_ERROR_HANDLE, saved);
    EXPECT_EQ(3, print_to((uintptr_t)&write_end, L"%d|", 42));
    CloseHandle(write_end);
    char bytes[64];
    DWORD got = 0;
    ReadFile(read_end, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(read_end);
    EXPECT_EQ("Not found\n42|", std::string(bytes, got));
}

TEST(ConsoleVprint, TargetZeroWritesNothing)
{
    fault_scope scope;
    EXPECT_EQ(0, print_to(TARGET_NONE, L"Not found\n"));
    EXPECT_EQ(0, scope.counts().writes);
    EXPECT_EQ(0, scope.counts().heap_allocs);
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
