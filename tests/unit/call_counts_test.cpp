// The system calls of whole lookups, counted through the import table:
// exactly what the search rule makes and nothing more, since nothing is
// cached and nothing is done twice but the winner's second search.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../../src/edition.h"
#include "../../src/startup/startup.h"
#include "../support/capture.h"
#include "../support/faults.h"
#include "../support/temp_tree.h"

namespace {

struct lookup_counts {
    int finds, env_calls, allocs, frees, closes;
};

lookup_counts count_lookup(const std::wstring &line, std::string *out)
{
    search_var = L"PATH";
    target_name = nullptr;
    fault_scope scope;
    *out = capture_stdout([&] { return run_command_line(line.c_str()); });
    const fault_counts &c = scope.counts();
    EXPECT_EQ(0, scope.open_find_handles());
    EXPECT_EQ(0, c.stray_closes);
    return {c.finds, c.env_queries + c.env_reads, c.heap_allocs, c.heap_frees, c.find_closes};
}

class CallCounts : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t value[32767];
        saved_pathext_ = std::wstring(value, GetEnvironmentVariableW(L"PATHEXT", value, 32767));
        SetEnvironmentVariableW(L"PATHEXT", L".A;.B;.C;.D;.E;.F;.G;.H;.EXE;.J");
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"PATHEXT", saved_pathext_.c_str());
        SetEnvironmentVariableW(L"PATHSEEK_COUNT_LIST", nullptr);
    }
    std::wstring list_of(int elements, bool hit_in_last)
    {
        std::wstring value;
        for (int k = 1; k < elements; k++)
            value += tree_.path(L"none" + std::to_wstring(k)) + L";";
        value += hit_in_last ? tree_.dir(L"last") : tree_.path(L"none_last");
        if (hit_in_last)
            tree_.file(L"last\\tool.exe");
        return value;
    }
    temp_tree tree_;
    std::wstring saved_pathext_;
};

// Per candidate: the direct try and one probe per element scanned, a size
// query and a read of the list, a path buffer and a value buffer.
TEST_F(CallCounts, MatchTheSearchRule)
{
    const int candidates = edition == 1 ? 4 : 10;
    const int list_block = edition == 1 ? 0 : 1;
    for (int elements : {10, 100}) {
        for (bool hit : {false, true}) {
            SetEnvironmentVariableW(L"PATHSEEK_COUNT_LIST", list_of(elements, hit).c_str());
            std::string out;
            lookup_counts got = count_lookup(L"prog -p PATHSEEK_COUNT_LIST tool", &out);
            std::string where = std::to_string(elements) + " elements, " + (hit ? "a hit" : "no hit");

            int searches = candidates + (hit ? 1 : 0);
            // PATHEXT: a size query and a read, and a second read for the
            // winner's search.
            int list_reads = edition == 1 ? 0 : hit ? 3 : 2;
            // The printed text takes a heap block past the stack buffer's
            // size: "Not found\n" only in the editions with the small one.
            int print_blocks = hit ? (out.size() > 64 ? 2 : 1) : (edition == 3 ? 0 : 1);
            EXPECT_EQ(searches * (1 + elements), got.finds) << where;
            EXPECT_EQ(list_reads + 2 * searches, got.env_calls) << where;
            EXPECT_EQ(1 + list_block + 2 * searches + print_blocks, got.allocs) << where;
            EXPECT_EQ(2 * searches + print_blocks, got.frees) << where;
            // The winner's search handle, in the first pass and the second.
            EXPECT_EQ(hit ? 2 : 0, got.closes) << where;
            EXPECT_EQ(hit, out != "Not found\n") << where;
        }
    }
}

}  // namespace
