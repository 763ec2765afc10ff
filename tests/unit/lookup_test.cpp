// The lookup driver in-process: the candidates it forms, the extension
// list, and its answers when the heap or the file system fail it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/lookup/ext_list.h"
#include "../../src/lookup/lookup.h"
#include "../../src/startup/startup.h"
#include "../support/anchored_names.h"
#include "../support/capture.h"
#include "../support/code_page.h"
#include "../support/faults.h"
#include "../support/platform.h"
#include "../support/temp_tree.h"

namespace {

const wchar_t *const LIST = L"PATHSEEK_TEST_LIST";

// Restores PATHEXT and the list variable after each test.
class Lookup : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t value[4096];
        had_pathext_ = GetEnvironmentVariableW(L"PATHEXT", value, 4096) != 0;
        saved_pathext_ = value;
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"PATHEXT", had_pathext_ ? saved_pathext_.c_str() : nullptr);
        SetEnvironmentVariableW(LIST, nullptr);
    }
    // Runs the command line and returns its output and status.
    std::string run(const std::wstring &line, int *status)
    {
        search_var = L"PATH";
        target_name = nullptr;
        return capture_stdout([&] { return run_command_line(line.c_str()); }, status);
    }
    bool had_pathext_;
    std::wstring saved_pathext_;
};

TEST(NextToken, NeverSkipsADelimiter)
{
    struct row {
        const wchar_t *text;
        std::vector<std::wstring> tokens;
    } rows[] = {
        {L"a;b;", {L"a", L"b", L""}},
        {L"", {L""}},
        {L";a", {L"", L"a"}},
        {L".COM;;.EXE", {L".COM", L"", L".EXE"}},
        {L"one", {L"one"}},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        std::wstring text = rows[r].text;
        wchar_t *cursor = nullptr;
        std::vector<std::wstring> got;
        for (wchar_t *t = next_token(&text[0], L";x", &cursor); t;
             t = next_token(nullptr, L";x", &cursor))
            got.push_back(t);
        EXPECT_EQ(rows[r].tokens, got) << "row " << r;
        EXPECT_EQ(nullptr, next_token(nullptr, L";", &cursor)) << "row " << r;
    }
}

TEST_F(Lookup, TheDefaultListWhenPathextIsUndefined)
{
    SetEnvironmentVariableW(L"PATHEXT", nullptr);
    ext_list list;
    fault_scope scope;
    ASSERT_TRUE(alloc_ext_list(&list));
    load_ext_list(&list);
    EXPECT_TRUE(list.use_default);
    EXPECT_EQ(21u, list.size);
    EXPECT_EQ(std::vector<unsigned long>{42}, scope.counts().heap_sizes);
    EXPECT_STREQ(L".com;.exe;.bat;.cmd", list.buffer);
    EXPECT_EQ(1, scope.counts().env_queries);
    EXPECT_EQ(0, scope.counts().env_reads);
}

// PATHEXT gone between its size query and its read leaves the list
// buffer as the heap gave it (the scope fills it with 0xCC): the list then
// counts as empty, and the bare name is the one candidate.
TEST_F(Lookup, APathextGoneBeforeItsReadGivesTheBareName)
{
    SetEnvironmentVariableW(L"PATHEXT", L".A;.B");
    fault_plan plan;
    plan.env_fail_at = 2;  // the size query of PATHEXT succeeds, its read does not
    fault_scope scope(plan);
    int status;
    std::string out = run(L"prog -p PATHSEEK_UNDEFINED_VARIABLE zq", &status);
    EXPECT_EQ("Not found\n", out);
    std::vector<std::wstring> fixed = {L"zq.com", L"zq.exe", L"zq.bat", L"zq.cmd"};
    EXPECT_EQ(edition == 1 ? fixed : std::vector<std::wstring>{L"zq"}, scope.counts().found_names);
    if (edition >= 2) {
        EXPECT_EQ(L"PATHEXT", scope.counts().env_names.at(1));
    }
}

// With the list variable undefined only the direct tries are made, so the
// names probed are exactly the candidates, in order.
TEST_F(Lookup, FormsOneCandidatePerExtensionInOrder)
{
    struct row {
        const wchar_t *pathext;  // null: undefined
        std::vector<std::wstring> ed23;
    } rows[] = {
        {nullptr, {L"zq.com", L"zq.exe", L"zq.bat", L"zq.cmd"}},
        {L".COM;.EXE;.BAT", {L"zq.COM", L"zq.EXE", L"zq.BAT"}},
        {L".COM;;.EXE", {L"zq.COM", L"zq", L"zq.EXE"}},
        {L";.A", {L"zq", L"zq.A"}},
        {L".A;", {L"zq.A", L"zq"}},
        {L".COM; .EXE", {L"zq.COM", L"zq .EXE"}},
        {L"", {L"zq"}},
        {L".X;.X", {L"zq.X", L"zq.X"}},
        {L"%s;%d", {L"zq%s", L"zq%d"}},
        {L"\".Q\"", {L"zq\".Q\""}},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        SetEnvironmentVariableW(L"PATHEXT", rows[r].pathext);
        int status;
        fault_scope scope;
        std::string out = run(L"prog -p PATHSEEK_UNDEFINED_VARIABLE zq", &status);
        EXPECT_EQ("Not found\n", out) << "row " << r;
        EXPECT_EQ(1, status) << "row " << r;
        std::vector<std::wstring> fixed = {L"zq.com", L"zq.exe", L"zq.bat", L"zq.cmd"};
        EXPECT_EQ(edition == 1 ? fixed : rows[r].ed23, scope.counts().found_names) << "row " << r;
    }
}

TEST_F(Lookup, ACandidateThatDoesNotFitIsNotSearched)
{
    std::wstring name(250, L'n');
    SetEnvironmentVariableW(L"PATHEXT", (L".a;" + std::wstring(20, L'e') + L";.b").c_str());
    int status;
    fault_scope scope;
    std::string out = run(L"prog -p PATHSEEK_UNDEFINED_VARIABLE " + name, &status);
    EXPECT_EQ("Not found\n", out);
    if (edition == 1) {
        EXPECT_EQ(4, scope.counts().finds);
    } else {
        EXPECT_EQ((std::vector<std::wstring>{name + L".a", name + L".b"}),
                  scope.counts().found_names);
    }
}

// Whether a candidate is searched depends on its length alone: up to 259
// units it is, also when an empty entry follows a name of full length.
TEST_F(Lookup, ACandidateOfUpTo259UnitsIsSearched)
{
    struct row {
        size_t name_units;
        const wchar_t *pathext;
        std::vector<size_t> ed23;  // the lengths of the candidates probed
        std::vector<size_t> ed1;
    } rows[] = {
        {259, L"", {259}, {}},
        {259, L".COM;", {259}, {}},
        {260, L".COM;", {}, {}},
        {255, L".COM;.EXE1;", {259, 255}, {259, 259, 259, 259}},
        {256, L".COM", {}, {}},
    };
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; r++) {
        SetEnvironmentVariableW(L"PATHEXT", rows[r].pathext);
        std::wstring name(rows[r].name_units, L'n');
        int status;
        fault_scope scope;
        run(L"prog -p PATHSEEK_UNDEFINED_VARIABLE " + name, &status);
        std::vector<size_t> lengths;
        for (const std::wstring &probed : scope.counts().found_names) {
            EXPECT_EQ(name, probed.substr(0, name.size())) << "row " << r;
            lengths.push_back(probed.size());
        }
        EXPECT_EQ(edition == 1 ? rows[r].ed1 : rows[r].ed23, lengths) << "row " << r;
    }
}

TEST_F(Lookup, ARefusedListBufferIsOutOfMemory)
{
    // Allocation 1 is the argument block, 2 the list buffer.
    fault_plan plan;
    plan.heap_fail_at = 2;
    fault_scope scope(plan);
    int status;
    std::string out = run(L"prog notepad", &status);
    if (edition == 1) {
        EXPECT_NE("Out of memory\n", out);
    } else {
        EXPECT_EQ("Out of memory\n", out);
        EXPECT_EQ(1, status);
        EXPECT_EQ(0, scope.counts().finds);
    }
}

TEST_F(Lookup, ANameWithADotReadsNoExtensionList)
{
    fault_scope scope;
    int status;
    std::string out = run(L"prog -p PATHSEEK_UNDEFINED_VARIABLE a.b", &status);
    EXPECT_EQ("Not found\n", out);
    EXPECT_EQ(std::vector<std::wstring>{L"a.b"}, scope.counts().found_names);
    EXPECT_EQ(std::vector<std::wstring>{L"PATHSEEK_UNDEFINED_VARIABLE"}, scope.counts().env_names);
    // The argument block and the path buffer; the earlier editions take
    // one more block for printing any text of more than one unit.
    EXPECT_EQ(edition == 3 ? 2 : 3, scope.counts().heap_allocs);
}

// The winner's entry is looked up again for the second pass: when PATHEXT
// has lost it in between, the answer is "Not found" and nothing else is
// searched in its place.
TEST_F(Lookup, AWinningEntryGoneByTheSecondPassIsNotFound)
{
    temp_tree tree;
    std::wstring d1 = tree.dir(L"d1");
    tree.file(L"d1\\tool.exe");
    SetEnvironmentVariableW(LIST, d1.c_str());
    SetEnvironmentVariableW(L"PATHEXT", L".A;.B;.EXE");
    int pathext_reads = 0, probes_after = 0;
    fault_plan plan;
    plan.before_env_read = [&](const wchar_t *name, int) {
        if (lstrcmpW(name, L"PATHEXT") == 0 && ++pathext_reads == 2)
            SetEnvironmentVariableW(L"PATHEXT", L".A;.B");
    };
    plan.before_find = [&](const wchar_t *, int) { probes_after += pathext_reads >= 2; };
    std::string hit = ansi_bytes(d1 + L"\\tool.exe\n");
    fault_scope scope(plan);
    int status;
    std::string out = run(L"prog -p PATHSEEK_TEST_LIST tool", &status);
    if (edition == 1) {
        EXPECT_EQ(hit, out);
        EXPECT_EQ(0, status);
        EXPECT_EQ(0, pathext_reads);
    } else {
        EXPECT_EQ("Not found\n", out);
        EXPECT_EQ(1, status);
        EXPECT_EQ(2, pathext_reads);
        EXPECT_EQ(0, probes_after);
    }
}

// An answer that does not reach standard output whole ends with status 1,
// so that a script never takes a lost answer for a found one; a process
// without standard output has nowhere to write and keeps the lookup's status.
TEST_F(Lookup, AHitThatCannotBeWrittenEndsWithStatusOne)
{
    temp_tree tree;
    std::wstring d1 = tree.dir(L"d1");
    tree.file(L"d1\\tool.exe");
    SetEnvironmentVariableW(LIST, d1.c_str());
    struct row {
        const char *name;
        fault_plan plan;
    } rows[] = {{"every conversion fails", {}}, {"write fails", {}}, {"write is short", {}}};
    rows[0].plan.convert_fail_at = 1;
    rows[0].plan.convert_fail_persistent = true;
    rows[1].plan.write_fail_at = 1;
    rows[2].plan.write_short_at = 1;
    for (const row &r : rows) {
        fault_scope scope(r.plan);
        int status;
        run(L"prog -p PATHSEEK_TEST_LIST tool", &status);
        EXPECT_EQ(1, status) << r.name;
        EXPECT_TRUE(scope.injected()) << r.name;
    }

    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    for (HANDLE none : {(HANDLE) nullptr, INVALID_HANDLE_VALUE}) {
        SetStdHandle(STD_OUTPUT_HANDLE, none);
        search_var = L"PATH";
        target_name = nullptr;
        int found = run_command_line(L"prog -p PATHSEEK_TEST_LIST tool");
        search_var = L"PATH";
        target_name = nullptr;
        int missing = run_command_line(L"prog -p PATHSEEK_TEST_LIST none");
        SetStdHandle(STD_OUTPUT_HANDLE, saved);
        EXPECT_EQ(0, found) << none;
        EXPECT_EQ(1, missing) << none;
    }
}

// A hit whose name holds a unit without an exact form in the ANSI code
// page is still written, as the system writes that unit, but ends with
// status 1. NTFS allows a lone surrogate in a folder's name, but Wine
// refuses to create one (measured, Wine 8.0: CreateDirectoryW fails with
// error 2), so the name reaches the file through a folder that ".." leaves
// again: the system drops both before it searches (Windows documents that
// "..", and the segment before it, are removed when a path is normalised),
// while every edition prints the folder part as typed. The lone surrogate
// has no exact form in any code page, UTF-8 included.
TEST_F(Lookup, AHitThatCannotBeShownExactlyEndsWithStatusOne)
{
    temp_tree tree;
    tree.file(L"d1\\tool.exe");
    wchar_t saved_cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved_cwd);
    SetCurrentDirectoryW(tree.root().c_str());
    const std::wstring name = L"d1\\x\xd800\\..\\tool.exe";
    for (bool windows_utf8 : {false, true}) {
        fault_plan plan;
        plan.windows_utf8 = windows_utf8;
        fault_scope scope(plan);
        int status;
        std::string out = run(L"prog " + name, &status);
        std::string want = "d1\\x" + (windows_utf8 ? "\xef\xbf\xbd" : ansi_replacement()) +
                           "\\..\\tool.exe\n";
        std::string where = windows_utf8 ? "Windows' UTF-8" : "code page " + std::to_string(GetACP());
        EXPECT_EQ(want, out) << where;
        EXPECT_EQ(1, status) << where;
        EXPECT_EQ(1, scope.counts().writes);
    }
    SetCurrentDirectoryW(saved_cwd);
}

// Only the final component decides whether extensions are added: a "."
// in a folder's name does not count, and PATHEXT is read exactly when
// they are.
TEST_F(Lookup, TheDotTestLooksAtTheFinalComponentOnly)
{
    SetEnvironmentVariableW(L"PATHEXT", L".A;.B");
    struct row {
        const wchar_t *name;
        bool extended;
    } rows[] = {
        {L".\\zq", true},         {L"..\\bin\\zq", true}, {L"C:\\tools.d\\zq", true},
        {L"a.b/zq", true},          {L"C:zq", true},         {L"zq", true},
        {L"zq.exe", false},         {L".\\zq.exe", false},  {L"zq.", false},
        {L"a.b\\.zq", false},     {L"..", false},           {L"C:.", false},
    };
    for (const row &r : rows) {
        std::wstring name = r.name;
        int status;
        fault_scope scope;
        run(L"prog -p PATHSEEK_UNDEFINED_VARIABLE " + name, &status);
        std::vector<std::wstring> probed;
        if (r.extended) {
            probed.push_back(name + L".A");
            probed.push_back(name + L".B");
            if (edition == 1)
                probed = {name + L".com", name + L".exe", name + L".bat", name + L".cmd"};
        } else {
            probed.push_back(name);
        }
        std::string where(name.begin(), name.end());
        EXPECT_EQ(probed, scope.counts().found_names) << where;
        bool read_pathext = false;
        for (const std::wstring &variable : scope.counts().env_names)
            read_pathext = read_pathext || variable == L"PATHEXT";
        EXPECT_EQ(r.extended && edition >= 2, read_pathext) << where;
    }
}

// A name that says where it stands (its first component "." or "..", a
// leading "\\" or "/", a drive) is tried there alone: the list is not
// read, and a file that only the join with a list element would name is
// not found. A relative name with a folder part and no such anchor is
// still looked for under each element.
TEST_F(Lookup, ANameThatSaysWhereItStandsIsTriedThereAlone)
{
    temp_tree tree;
    std::wstring work = tree.dir(L"work");
    std::wstring element = tree.dir(L"d1\\d2");
    SetEnvironmentVariableW(LIST, element.c_str());
    SetEnvironmentVariableW(L"PATHEXT", L".exe");
    wchar_t saved_cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved_cwd);
    SetCurrentDirectoryW(work.c_str());
    for (const anchored_name_case &r : anchored_name_cases(tree)) {
        std::string where(r.name.begin(), r.name.end());
        if (!r.file.empty())
            tree.file(r.file);
        std::string want = r.out.empty() ? "Not found\n" : ansi_bytes(r.out + L"\n");
        int status;
        fault_scope scope;
        std::string out = run(L"prog -p PATHSEEK_TEST_LIST " + r.name, &status);
        EXPECT_EQ(want, out) << where;
        EXPECT_EQ(r.out.empty() ? 1 : 0, status) << where;
        bool read_list = false;
        for (const std::wstring &variable : scope.counts().env_names)
            read_list = read_list || variable == LIST;
        EXPECT_EQ(!r.anchored, read_list) << where;
        if (r.anchored) {
            for (const std::wstring &probed : scope.counts().found_names)
                EXPECT_EQ(r.name, probed.substr(0, r.name.size()))
                    << where << ": probed " << std::string(probed.begin(), probed.end());
        }
    }
    SetCurrentDirectoryW(saved_cwd);
}

// The redirection switch is looked up by name and called once for a list
// from PATH, in any case, never for another variable. Where the system
// lacks it, or the call fails (as on 32-bit Windows, which exports it and
// answers ERROR_INVALID_FUNCTION), the lookup goes on all the same.
TEST_F(Lookup, TheRedirectionSwitchServesPathOnlyAndMayBeMissingOrFail)
{
    if (!expected_locale().empty()) {
        ASSERT_EQ(expected_locale(), user_locale()) << "the locale did not take";
    }
    temp_tree tree;
    std::wstring d1 = tree.dir(L"d1");
    tree.file(L"d1\\tool.exe");
    wchar_t saved_path[32767];
    DWORD had_path = GetEnvironmentVariableW(L"PATH", saved_path, 32767);
    SetEnvironmentVariableW(L"PATH", d1.c_str());
    SetEnvironmentVariableW(LIST, d1.c_str());
    struct row {
        const char *name;
        decltype(fault_plan::redirection) redirection;
        const wchar_t *line;
        int calls;  // editions 2 and 3
    } rows[] = {
        {"the system's switch, PATH", fault_plan::REAL_SWITCH, L"prog tool", 1},
        {"the system's switch, another variable", fault_plan::REAL_SWITCH,
         L"prog -p PATHSEEK_TEST_LIST tool", 0},
        {"no switch", fault_plan::NO_SWITCH, L"prog tool", 0},
        {"a failing switch", fault_plan::FAILING_SWITCH, L"prog tool", 1},
    };
    std::vector<row> table(std::begin(rows), std::end(rows));
    // Every mixture of case of "path" is PATH, whatever the user's locale
    // (Vietnamese takes "th" for one letter where it compares words);
    // PATH with a unit inside that a linguistic comparison skips is
    // another variable, as Windows looks it up.
    static const wchar_t *const IGNORABLE[3] = {L"PA\u00adTH", L"PATH\u00ad", L"PA\u200dTH"};
    std::wstring lines[16 + 3];
    for (int k = 0; k < 16 + 3; k++) {
        std::wstring name = k < 16 ? L"path" : IGNORABLE[k - 16];
        for (int unit = 0; k < 16 && unit < 4; unit++)
            if (k & (1 << unit))
                name[unit] = (wchar_t)(name[unit] - L'a' + L'A');
        if (k >= 16)
            SetEnvironmentVariableW(name.c_str(), d1.c_str());
        lines[k] = L"prog -p " + name + L" tool";
        table.push_back({k < 16 ? "a mixture of case of path" : "PATH with an ignorable unit",
                         fault_plan::REAL_SWITCH, lines[k].c_str(), k < 16 ? 1 : 0});
    }
    std::string hit = ansi_bytes(d1 + L"\\tool.exe\n");
    for (const row &r : table) {
        fault_plan plan;
        plan.redirection = r.redirection;
        fault_scope scope(plan);
        int status;
        std::string out = run(r.line, &status);
        std::string line = utf8_bytes(r.line);
        EXPECT_EQ(hit, out) << r.name << ": " << line;
        EXPECT_EQ(0, status) << r.name << ": " << line;
        EXPECT_EQ(edition == 1 ? 0 : r.calls, scope.counts().switch_calls) << r.name << ": " << line;
    }
    for (const wchar_t *name : IGNORABLE)
        SetEnvironmentVariableW(name, nullptr);
    SetEnvironmentVariableW(L"PATH", had_path ? saved_path : nullptr);
}

TEST_F(Lookup, AFileGoneByTheSecondPassIsNotFound)
{
    temp_tree tree;
    std::wstring d1 = tree.dir(L"d1");
    std::wstring exe = tree.file(L"d1\\vanish.exe");
    SetEnvironmentVariableW(LIST, d1.c_str());
    SetEnvironmentVariableW(L"PATHEXT", nullptr);
    int probes_of_exe = 0;
    fault_plan plan;
    plan.before_find = [&](const wchar_t *name, int) {
        if (exe == name && ++probes_of_exe == 2)
            DeleteFileW(exe.c_str());
    };
    fault_scope scope(plan);
    int status;
    std::string out = run(L"prog -p PATHSEEK_TEST_LIST vanish", &status);
    EXPECT_EQ("Not found\n", out);
    EXPECT_EQ(1, status);
    EXPECT_EQ(2, probes_of_exe);
}

}  // namespace
