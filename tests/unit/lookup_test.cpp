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
#include "../support/capture.h"
#include "../support/faults.h"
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
