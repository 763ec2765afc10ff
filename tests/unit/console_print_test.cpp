// The writer: exact bytes, one write per call, and buffers taken at
// exactly their size and always given back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/output/output.h"
#include "../support/capture.h"
#include "../support/code_page.h"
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

// A unit that the ANSI code page lacks is written as its default
// character, never as a look-alike, and the text then counts as not
// written; an exact text counts as written. Under code page 1252 (Wine's
// for the C locale, a Western Windows' own) and under UTF-8 (65001, where
// only the lone surrogate lacks a form and becomes U+FFFD) the rows say
// the bytes; under any other the system's own conversion with the same
// rule does.
TEST(ConsolePrint, NeverWritesALookAlike)
{
    struct row {
        const wchar_t *text;
        const char *cp1252;  // null: the code page lacks a unit
        const char *cp1252_written;
        const char *cp65001;  // the same under UTF-8
        const char *cp65001_written;
    } rows[] = {
        {L"caf\u00e9", "caf\xe9", "caf\xe9", "caf\xc3\xa9", "caf\xc3\xa9"},
        // A fullwidth quotation mark, not a quote.
        {L"fw\uff02x", nullptr, "fw?x", "fw\xef\xbc\x82x", "fw\xef\xbc\x82x"},
        {L"\u0418\u043d\u0441\u0442\u0440", nullptr, "?????",
         "\xd0\x98\xd0\xbd\xd1\x81\xd1\x82\xd1\x80", "\xd0\x98\xd0\xbd\xd1\x81\xd1\x82\xd1\x80"},
        {L"\u00b5s", "\xb5s", "\xb5s", "\xc2\xb5s", "\xc2\xb5s"},
        // A lone surrogate.
        {L"a\xd800" L"b", nullptr, "a?b", nullptr, "a\xef\xbf\xbd" "b"},
    };
    for (const row &r : rows) {
        std::wstring text = r.text;
        std::string where = "text of " + std::to_string(text.size()) + " units, starting U+" +
                            std::to_string((unsigned)text[0]);
        int result = -1;
        fault_scope scope;
        std::string out = capture_stdout([&] { return console_print(L"%s", text.c_str()); }, &result);
        bool inexact;
        std::string want = ansi_bytes(text, &inexact);
        if (GetACP() == 1252) {
            EXPECT_EQ(r.cp1252_written, want) << where << " (the system's conversion)";
            EXPECT_EQ(r.cp1252 == nullptr, inexact) << where << " (the system's conversion)";
        }
        if (GetACP() == CP_UTF8) {
            EXPECT_EQ(r.cp65001_written, want) << where << " (the system's conversion)";
            EXPECT_EQ(r.cp65001 == nullptr, inexact) << where << " (the system's conversion)";
        }
        EXPECT_EQ(want, out) << where << ", code page " << GetACP();
        EXPECT_EQ(inexact ? 0 : (int)text.size(), result) << where << ", code page " << GetACP();
        EXPECT_EQ(1, scope.counts().writes) << where;
    }
}

// Windows' rule for a UTF-8 ANSI code page, faked: the first try, with
// WC_NO_BEST_FIT_CHARS and the report, is refused, and the text is
// converted without them. Only a lone surrogate lacks an exact form; it
// is written as the system's replacement character and counts as not
// written. Every unit takes up to three bytes, which the buffer allows
// for: 64 units still fit the stack, 65 take a block of three bytes each.
TEST(ConsolePrint, FollowsWindowsRulesForAUtf8CodePage)
{
    struct row {
        std::wstring text;
        std::string bytes;
        int result, converts;
        std::vector<unsigned long> byte_blocks;
    } rows[] = {
        {L"\u0418\u043d\u0441\u0442\u0440", "\xd0\x98\xd0\xbd\xd1\x81\xd1\x82\xd1\x80", 5, 2, {}},
        {L"fw\uff02x", "fw\xef\xbc\x82x", 4, 2, {}},
        {L"a\xd800" L"b", "a\xef\xbf\xbd" "b", 0, 3, {}},
        {std::wstring(64, L'\u65e5'), "", 64, 2, {}},
        {std::wstring(65, L'\u65e5'), "", 65, 2, {195}},
    };
    for (row &r : rows) {
        if (r.bytes.empty())
            for (size_t k = 0; k < r.text.size(); k++)
                r.bytes += "\xe6\x97\xa5";
        std::string where = std::to_string(r.text.size()) + " units, starting U+" +
                            std::to_string((unsigned)r.text[0]);
        fault_plan plan;
        plan.windows_utf8 = true;
        fault_scope scope(plan);
        int result = -1;
        std::string out = capture_stdout([&] { return console_print(L"%s", r.text.c_str()); }, &result);
        EXPECT_EQ(r.bytes, out) << where;
        EXPECT_EQ(r.result, result) << where;
        EXPECT_EQ(r.converts, scope.counts().converts) << where;
        // The wide text's own block, taken as for any text, then the bytes'.
        std::vector<unsigned long> blocks = r.byte_blocks;
        if (r.text.size() + 1 > (edition == 3 ? 20u : 2u))
            blocks.insert(blocks.begin(), 2 * ((unsigned long)r.text.size() + 1));
        EXPECT_EQ(blocks, scope.counts().heap_sizes) << where;
        EXPECT_EQ(0, scope.outstanding_blocks()) << where;
    }
}

// At a console the text goes as UTF-16, in one WriteConsoleW: exact
// whatever the console's code page, with nothing converted and no bytes
// written. That holds also for a console handle opened for writing alone,
// which Windows' GetConsoleMode refuses (it needs read access, while
// WriteConsoleW needs write access only); the fake console follows that
// rule on both systems.
TEST(ConsolePrint, WritesToAConsoleInUtf16)
{
    HANDLE console = (HANDLE)(uintptr_t)0x7e57c0;
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::wstring path = L"C:\\Users\\Jos\u00e9\\\u0418\u043d\u0441\u0442\u0440\\fw\uff02x\\a\xd800.exe";
    for (bool write_only : {false, true}) {
        for (const wchar_t *format : {L"%s\n", L"%s"}) {
            std::string where = write_only ? "opened for writing only" : "opened for both";
            fault_plan plan;
            plan.console = console;
            plan.console_write_only = write_only;
            SetStdHandle(STD_OUTPUT_HANDLE, console);
            fault_scope scope(plan);
            int result = console_print(format, path.c_str());
            SetStdHandle(STD_OUTPUT_HANDLE, saved);
            std::wstring want = path + (format[2] ? L"\n" : L"");
            EXPECT_EQ(want, scope.counts().console_text) << where;
            EXPECT_EQ((int)want.size(), result) << where;
            EXPECT_EQ(1, scope.counts().console_writes) << where;
            EXPECT_EQ(0, scope.counts().converts) << where;
            EXPECT_EQ(0, scope.counts().writes) << where;
        }
    }
}

// A character device that is not a console (NUL here; a serial port is
// another) refuses WriteConsoleW and takes the bytes of the ANSI code
// page, as a file does. Nothing reads them back as a name, so a unit
// without an exact form does not make the text count as not written.
// NUL is of the character type on both systems: Wine's answer measured
// (8.0 and 10.0); Windows' from GetFileType's reference, which gives that
// type to character devices such as an LPT device or a console. Both
// refuse the console write on it: Wine with error 6 (measured, 8.0 and
// 10.0); Windows by WriteConsole's reference, which takes a console
// screen buffer only and says to write to any other handle with
// WriteFile. The test asserts the type, and a byte write after the one
// console write, so the bundle checks Windows' answers on the hosted
// runners.
TEST(ConsolePrint, WritesBytesToADeviceThatIsNoConsole)
{
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, nul);
    ASSERT_EQ((DWORD)FILE_TYPE_CHAR, GetFileType(nul));
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    struct row {
        const char *name;
        const wchar_t *text;
    } rows[] = {
        {"plain text", L"plain"},
        {"Cyrillic", L"\u0418\u043d\u0441\u0442\u0440"},
        {"a lone surrogate", L"a\xd800" L"b"},
    };
    for (const row &r : rows) {
        SetStdHandle(STD_OUTPUT_HANDLE, nul);
        fault_scope scope;
        int result = console_print(L"%s\n", r.text);
        SetStdHandle(STD_OUTPUT_HANDLE, saved);
        EXPECT_EQ((int)wcslen(r.text) + 1, result) << r.name;
        EXPECT_EQ(1, scope.counts().console_writes) << r.name;
        EXPECT_EQ(1, scope.counts().writes) << r.name;
    }
    // A failed write is a failure there too.
    fault_plan plan;
    plan.write_fail_at = 2;  // the console write is the first
    SetStdHandle(STD_OUTPUT_HANDLE, nul);
    int result;
    {
        fault_scope scope(plan);
        result = console_print(L"%s\n", L"plain");
    }
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    EXPECT_EQ(0, result);
    CloseHandle(nul);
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
// every conversion failing, a failed write or a short one, to a pipe or to
// a console alike. A console write that fails is what a device other than
// a console answers, so the bytes are tried next; on the fake console's
// handle, which is no real handle, that write fails too.
TEST(ConsolePrint, ALostTextIsReportedAsNotWritten)
{
    struct row {
        const char *name;
        fault_plan plan;
        int writes, console_writes;
    } rows[] = {
        {"every conversion fails", {}, 0, 0},
        {"write fails", {}, 1, 0},
        {"write is short", {}, 1, 0},
        {"console write fails", {}, 1, 1},
        {"console write is short", {}, 0, 1},
    };
    HANDLE console = (HANDLE)(uintptr_t)0x7e57c0;
    rows[0].plan.convert_fail_at = 1;
    rows[0].plan.convert_fail_persistent = true;
    rows[1].plan.write_fail_at = 1;
    rows[2].plan.write_short_at = 1;
    rows[3].plan.write_fail_at = 1;
    rows[4].plan.write_short_at = 1;
    rows[3].plan.console = rows[4].plan.console = console;
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    for (const row &r : rows) {
        for (size_t units : {9, 100}) {
            std::wstring text(units, L'w');
            fault_scope scope(r.plan);
            int result = -1;
            capture_stdout([&] {
                if (r.plan.console)
                    SetStdHandle(STD_OUTPUT_HANDLE, console);
                int n = console_print(L"%s\n", text.c_str());
                SetStdHandle(STD_OUTPUT_HANDLE, saved);
                return n;
            }, &result);
            std::string where = std::string(r.name) + ", " + std::to_string(units) + " units";
            EXPECT_EQ(0, result) << where;
            EXPECT_EQ(r.writes, scope.counts().writes) << where;
            EXPECT_EQ(r.console_writes, scope.counts().console_writes) << where;
            EXPECT_EQ(0, scope.outstanding_blocks()) << where;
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
        {65, {132, 195}, {132, 195}},
        {300, {602, 900}, {602, 900}},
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
