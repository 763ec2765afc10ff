// Every edition's program from end to end: real directories, exact raw
// command lines, exact environment blocks, exact bytes and status.
#include <windows.h>

#include "../support/anchored_names.h"
#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/temp_tree.h"
#include "programs.h"

namespace {

class Program : public testing::TestWithParam<edition_program> {
protected:
    program_run run(const std::wstring &arguments, const std::vector<std::wstring> &env)
    {
        return run_edition(GetParam(), arguments, env, tree_.root());
    }
    std::string out_of(const std::wstring &relative) { return ansi_bytes(tree_.path(relative) + L"\n"); }
    int edition() const { return GetParam().edition; }
    temp_tree tree_;
};

TEST_P(Program, PrintsUsageForEveryUnusableCommandLine)
{
    const wchar_t *lines[] = {L"", L"-q x", L"- x", L"--p x", L"-pp x", L"/?", L"/usr/x",
                              L"x -p", L"-p LIB", L"-p", L"x -q y"};
    for (const wchar_t *line : lines) {
        program_run r = run(line, {L"PATH=C:\\windows"});
        EXPECT_RUN(r, usage_text(edition(), "prog"), 1);
    }
    program_run quoted = run_program(program_path(GetParam().file), L"\"C:\\Tools\\prog.exe\" -q",
                                     {}, tree_.root());
    EXPECT_RUN(quoted, usage_text(edition(), "C:\\Tools\\prog.exe"), 1);
}

TEST_P(Program, ANameFoundUnchangedBeatsAListHit)
{
    tree_.file(L"Name.Bat");
    tree_.file(L"d1\\name.exe");
    program_run r = run(L"name", {L"PATH=" + tree_.path(L"d1")});
    EXPECT_RUN(r, edition() == 3 ? "Name.Bat\n" : "name.bat\n", 0);
}

TEST_P(Program, AnEarlierElementBeatsALaterOne)
{
    tree_.dir(L"d1");
    tree_.file(L"d2\\tool.exe");
    tree_.file(L"d3\\tool.com");
    std::wstring path = tree_.path(L"d1") + L";" + tree_.path(L"d2") + L";" + tree_.path(L"d3");
    EXPECT_RUN(run(L"tool", {L"PATH=" + path}), out_of(L"d2\\tool.exe"), 0);
}

TEST_P(Program, TheEarlierExtensionWinsATie)
{
    tree_.file(L"d2\\tool.exe");
    tree_.file(L"d2\\tool.com");
    std::wstring path = tree_.path(L"d1") + L";" + tree_.path(L"d2");
    EXPECT_RUN(run(L"tool", {L"PATH=" + path}), out_of(L"d2\\tool.com"), 0);
}

// Only a "." in the final component switches the extensions off; one in
// a folder's name, "." and ".." included, does not (as for the command
// processor).
TEST_P(Program, OnlyADotInTheFinalComponentSwitchesExtensionsOff)
{
    tree_.file(L"d1\\tool.x.exe");
    tree_.file(L"sub.d\\tool.exe");
    tree_.file(L"tool.exe");
    tree_.file(L"d1\\tool.y");
    std::wstring leaf = tree_.root().substr(tree_.root().rfind(L'\\') + 1);
    std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1")};
    struct row {
        std::wstring name;
        std::string out;
    } rows[] = {
        {L"tool.x", "Not found\n"},
        {L"tool.", "Not found\n"},
        {L"tool.y", out_of(L"d1\\tool.y")},
        {L"sub.d\\tool", "sub.d\\tool.exe\n"},
        {L".\\tool", ".\\tool.exe\n"},
        {L".\\tool.exe", ".\\tool.exe\n"},
        {L"..\\" + leaf + L"\\tool", ansi_bytes(L"..\\" + leaf + L"\\tool.exe\n")},
    };
    for (const row &r : rows)
        EXPECT_RUN(run(r.name, env), r.out, r.out == "Not found\n" ? 1 : 0) << narrow(r.name);
}

// A name that says where it stands is looked for there alone, as the
// command processor runs it: its first component "." or "..", a leading
// "\\" (the drive's root, or "\\\\" for a server or a device), a drive.
// A file that only its join with a PATH folder would name is not found.
// A relative name with a folder part and no such anchor is still looked
// for under each folder of PATH.
TEST_P(Program, ANameThatSaysWhereItStandsIsTriedThereAlone)
{
    std::wstring work = tree_.dir(L"work");
    std::wstring element = tree_.dir(L"d1\\d2");
    std::vector<std::wstring> env = {L"PATH=" + element, L"PATHEXT=.exe"};
    for (const anchored_name_case &r : anchored_name_cases(tree_)) {
        if (!r.file.empty())
            tree_.file(r.file);
        program_run run = run_edition(GetParam(), r.name, env, work);
        EXPECT_RUN(run, r.out.empty() ? "Not found\n" : ansi_bytes(r.out + L"\n"), r.out.empty() ? 1 : 0)
            << narrow(r.name);
    }
}

// "." and ".." are resolved by the system before it searches; found
// unchanged, such a name is printed as typed by every edition, never as
// the name of the folder it reaches.
TEST_P(Program, PrintsDotAndDotDotAsTyped)
{
    tree_.dir(L"Sub\\Inner");
    std::wstring sub = tree_.path(L"Sub");
    for (const std::wstring &name : {std::wstring(L"."), std::wstring(L".."),
                                     std::wstring(L"Inner\\."), std::wstring(L"inner\\.."),
                                     sub + L"\\.."}) {
        program_run r = run_edition(GetParam(), name, {L"PATH=" + sub}, sub);
        EXPECT_RUN(r, ansi_bytes(name + L"\n"), 0) << narrow(name);
    }
}

TEST_P(Program, SearchesTheVariableThatDashPNames)
{
    tree_.file(L"lib\\tool.exe");
    std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1"), L"LIB=" + tree_.path(L"lib")};
    EXPECT_RUN(run(L"-p LIB tool", env), out_of(L"lib\\tool.exe"), 0);
    EXPECT_RUN(run(L"/P LIB tool", env), out_of(L"lib\\tool.exe"), 0);
    EXPECT_RUN(run(L"tool", env), "Not found\n", 1);
    EXPECT_RUN(run(L"-p NOPE tool", env), "Not found\n", 1);
}

TEST_P(Program, ReadsQuotedAndEmptyElements)
{
    tree_.file(L"d 1\\tool.exe");
    std::wstring path = L";;\"\";;\"" + tree_.path(L"d 1") + L"\";;";
    EXPECT_RUN(run(L"tool", {L"PATH=" + path}), out_of(L"d 1\\tool.exe"), 0);
    EXPECT_RUN(run(L"\"d 1\\tool.exe\"", {L"PATH=" + path}), "d 1\\tool.exe\n", 0);
}

TEST_P(Program, OnlyTheDirectTryCountsWithoutTheVariable)
{
    tree_.file(L"here.exe");
    EXPECT_RUN(run(L"here", {L"OTHER=1"}), "here.exe\n", 0);
    EXPECT_RUN(run(L"elsewhere", {L"OTHER=1"}), "Not found\n", 1);
    EXPECT_RUN(run(L"elsewhere", {}), "Not found\n", 1);
}

TEST_P(Program, ADirectoryCountsAsFound)
{
    tree_.dir(L"d1\\tool.exe");
    EXPECT_RUN(run(L"tool", {L"PATH=" + tree_.path(L"d1")}), out_of(L"d1\\tool.exe"), 0);
}

TEST_P(Program, PrintsAPercentSignAsItIs)
{
    tree_.file(L"50%s\\a%d%n.exe");
    EXPECT_RUN(run(L"a%d%n", {L"PATH=" + tree_.path(L"50%s")}), out_of(L"50%s\\a%d%n.exe"), 0);
}

TEST_P(Program, AHitThatCannotBeReportedWholeIsNotFound)
{
    // The full path would need 260 units: the search ends there, and the
    // later element that holds the name too is never tried.
    std::wstring root = tree_.root();
    std::wstring name = L"tool.exe";
    size_t dir_units = 259 - 1 - name.size() - root.size() - 1 + 1;
    std::wstring deep = std::wstring(dir_units, L'd');
    tree_.file(deep + L"\\" + name);
    tree_.file(L"short\\" + name);
    std::wstring full = tree_.path(deep + L"\\" + name);
    ASSERT_EQ(260u, full.size());
    std::vector<std::wstring> env = {L"PATH=" + deep + L";" + tree_.path(L"short")};
    if (under_wine()) {
        // Wine's file functions take the 260-unit path (measured, Wine 8.0).
        EXPECT_RUN(run(name, env), "Not found\n", 1);
    } else {
        // Windows' file functions refuse a path of MAX_PATH units or more
        // from a program that is not long-path aware (documented, "Maximum
        // Path Length Limitation"), so the deep file is not seen at all
        // and the later element answers.
        EXPECT_RUN(run(name, env), out_of(L"short\\" + name), 0) << platform_description();
    }

    // One unit shorter fits exactly.
    std::wstring fits = std::wstring(dir_units - 1, L'e');
    tree_.file(fits + L"\\" + name);
    EXPECT_RUN(run(name, {L"PATH=" + fits}), out_of(fits + L"\\" + name), 0);
}

TEST_P(Program, ACandidateIsSearchedWhenItFitsWhole)
{
    // Names of any length that stay short on disk: the system folds the
    // run of separators into one (GetFullPathNameW's documented
    // normalisation), so only the candidate's own length is at stake.
    tree_.file(L"sub\\tool");
    tree_.file(L"sub\\tool.com");
    auto name_of = [](size_t units) { return L"sub" + std::wstring(units - 7, L'\\') + L"tool"; };
    struct row {
        size_t name_units;
        const wchar_t *pathext;
        bool found_by[3];  // editions 1, 2, 3
        const wchar_t *extension;
    } rows[] = {
        // An empty entry makes the name itself a candidate; edition 1 has none.
        {258, L".com;", {false, true, true}, L""},
        {259, L".com;", {false, true, true}, L""},
        {260, L".com;", {false, false, false}, L""},
        {259, L"", {false, true, true}, L""},
        // A non-empty entry: 258, 259 and 260 units with ".com".
        {254, L".com", {true, true, true}, L".com"},
        {255, L".com", {true, true, true}, L".com"},
        {256, L".com", {false, false, false}, L".com"},
    };
    for (const row &r : rows) {
        std::wstring name = name_of(r.name_units);
        std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1"),
                                         std::wstring(L"PATHEXT=") + r.pathext};
        bool found = r.found_by[edition() - 1];
        std::string want = found ? ansi_bytes(name + r.extension + L"\n") : "Not found\n";
        EXPECT_RUN(run(name, env), want, found ? 0 : 1)
            << r.name_units << "-unit name, PATHEXT=" << narrow(r.pathext);
    }
}

// A script that tests the status must not take a lost answer for a found
// one; a process that has no output at all only has its status to give.
TEST_P(Program, AnAnswerThatCannotBeWrittenIsNotASuccess)
{
    tree_.file(L"d1\\tool.exe");
    std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1")};
    struct row {
        const char *name;
        output_to output;
        const wchar_t *arguments;
        unsigned long status;
    } rows[] = {
        {"found, the reader gone", output_to::gone_reader, L"tool", 1},
        {"not found, the reader gone", output_to::gone_reader, L"none", 1},
        {"usage, the reader gone", output_to::gone_reader, L"-q", 1},
        {"found, no output handle", output_to::nowhere, L"tool", 0},
        {"not found, no output handle", output_to::nowhere, L"none", 1},
        {"usage, no output handle", output_to::nowhere, L"-q", 1},
    };
    for (const row &r : rows) {
        program_run run = run_edition(GetParam(), r.arguments, env, tree_.root(), r.output);
        EXPECT_EQ(r.status, run.status) << r.name;
        EXPECT_EQ("", run.out) << r.name;
    }
}

// "tool >nul && echo found" asks whether the tool is installed: NUL is a
// character device that is not a console, and nobody reads back what it
// is given, so a hit is status 0 there even when the ANSI code page cannot
// show its name exactly (a lone surrogate, which no code page can, here;
// to a pipe the same hit ends with status 1). A miss and the usage text
// stay status 1. What the program meets there, on both systems: NUL is
// of the character type (Wine: measured, Wine 8.0 and 10.0; Windows:
// GetFileType's reference gives that type to character devices, and
// ConsolePrint.WritesBytesToADeviceThatIsNoConsole checks it for NUL on
// the hosted runners), and WriteConsoleW fails on it (Wine: error 6,
// measured, 8.0 and 10.0; Windows: WriteConsole's reference takes a
// console screen buffer only and says to write to any other handle with
// WriteFile).
TEST_P(Program, AHitIsAHitToNul)
{
    tree_.file(L"d1\\tool.exe");
    std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1")};
    const std::wstring inexact = L"d1\\x\xd800\\..\\tool.exe";
    struct row {
        const wchar_t *arguments;
        unsigned long status;
    } rows[] = {{L"tool", 0}, {inexact.c_str(), 0}, {L"none", 1}, {L"-q", 1}};
    for (const row &r : rows) {
        program_run run = run_edition(GetParam(), r.arguments, env, tree_.root(), output_to::nul);
        EXPECT_EQ(r.status, run.status) << narrow(r.arguments);
        EXPECT_EQ("", run.out) << narrow(r.arguments);
    }
    EXPECT_EQ(1u, run_edition(GetParam(), inexact, env, tree_.root()).status) << "to a pipe";
}

INSTANTIATE_TEST_SUITE_P(Editions, Program, testing::ValuesIn(all_programs()),
                         [](const testing::TestParamInfo<edition_program> &info) {
                             return "ed" + std::to_string(info.param.edition);
                         });

}  // namespace
