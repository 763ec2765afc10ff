// Every heap allocation, variable read, file probe, code-page conversion
// and write of a whole lookup failed in turn, once and from then on, until
// a run meets no injected failure. Each run must end with the right answer
// or one of the documented failures, give back every block that is not
// meant to live until the process ends, and close every search handle.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "../../src/edition.h"
#include "../../src/startup/startup.h"
#include "../support/capture.h"
#include "../support/faults.h"
#include "../support/temp_tree.h"

namespace {

struct scenario {
    const char *name;
    std::wstring arguments;     // after "prog "
    std::string answer;         // the output of an undisturbed run
    int status;
};

enum fault_kind { HEAP, ENVIRONMENT, FIND, CONVERT, WRITE };

fault_plan plan_for(fault_kind kind, int n, bool persistent)
{
    fault_plan plan;
    if (kind == HEAP) {
        plan.heap_fail_at = n;
        plan.heap_fail_persistent = persistent;
    } else if (kind == ENVIRONMENT) {
        plan.env_fail_at = n;
        plan.env_fail_persistent = persistent;
    } else if (kind == FIND) {
        plan.find_fail_at = n;
        plan.find_fail_persistent = persistent;
    } else if (kind == CONVERT) {
        plan.convert_fail_at = n;
        plan.convert_fail_persistent = persistent;
    } else {
        plan.write_fail_at = n;
        plan.write_fail_persistent = persistent;
    }
    return plan;
}

unsigned long argument_block_size(const std::wstring &line)
{
    int argc;
    wchar_t **argv = split_command_line(line.c_str(), &argc);
    unsigned long size = argc * sizeof(wchar_t *);
    for (int k = 0; k < argc; k++)
        size += 2 * (lstrlenW(argv[k]) + 1);
    HeapFree(GetProcessHeap(), 0, argv);
    return size;
}

TEST(FaultSweep, EveryFailureEndsInADocumentedAnswer)
{
    temp_tree tree;
    std::wstring deep = tree.dir(L"a_directory_name_long_enough_to_need_heap_buffers_for_output");
    tree.file(L"a_directory_name_long_enough_to_need_heap_buffers_for_output\\tool.exe");
    tree.file(L"here.bat");
    std::string deep_hit = std::string(deep.begin(), deep.end()) + "\\tool.exe\n";
    SetEnvironmentVariableW(L"PATHSEEK_TEST_LIST", (L"x;\"\";" + deep).c_str());
    SetEnvironmentVariableW(L"PATHEXT", nullptr);
    wchar_t saved_cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved_cwd);
    SetCurrentDirectoryW(tree.root().c_str());

    const std::string usage_start = "Usage:\n prog [-p var] file\n";
    const scenario scenarios[] = {
        {"found through the list", L"-p PATHSEEK_TEST_LIST tool", deep_hit, 0},
        {"found unchanged", L"-p PATHSEEK_TEST_LIST here", "here.bat\n", 0},
        {"a name with a dot", L"-p PATHSEEK_TEST_LIST tool.exe", deep_hit, 0},
        {"not found", L"-p PATHSEEK_TEST_LIST nothing", "Not found\n", 1},
        {"usage", L"-q", "", 1},
    };
    const unsigned long ext_list_size = 42;  // the default list, PATHEXT being undefined

    for (const scenario &s : scenarios) {
        std::wstring line = L"prog " + s.arguments;
        unsigned long block_size = argument_block_size(line);
        for (fault_kind kind : {HEAP, ENVIRONMENT, FIND, CONVERT, WRITE}) {
            for (bool persistent : {false, true}) {
                for (int n = 1;; n++) {
                    ASSERT_LT(n, 200) << "the sweep does not end";
                    search_var = L"PATH";
                    target_name = nullptr;
                    fault_scope scope(plan_for(kind, n, persistent));
                    int status = -1;
                    std::string out = capture_stdout([&] { return run_command_line(line.c_str()); },
                                                     &status);
                    bool injected = scope.injected();
                    std::string where = std::string(s.name) + ", fault kind " +
                                        std::to_string(kind) + (persistent ? " from" : " at") +
                                        " call " + std::to_string(n);

                    bool is_usage = out.compare(0, usage_start.size(), usage_start) == 0;
                    bool documented =
                        (s.answer.empty() ? is_usage : out == s.answer) ? status == s.status
                        : out == "Not found\n"                          ? status == 1
                        : out == "Out of memory\n"                      ? edition >= 2 && status == 1
                        : out.empty()                                   ? status == 1
                                                                        : false;
                    EXPECT_TRUE(documented) << where << ": wrote \"" << out << "\", status " << status;
                    if (!injected) {
                        EXPECT_TRUE(s.answer.empty() ? is_usage : out == s.answer) << where;
                        EXPECT_EQ(s.status, status) << where;
                    }

                    // Only the argument block and the extension list live on.
                    std::vector<unsigned long> kept = scope.outstanding_sizes();
                    for (unsigned long size : kept)
                        EXPECT_TRUE(size == block_size || (edition >= 2 && size == ext_list_size))
                            << where << ": a block of " << size << " bytes was never freed";
                    EXPECT_LE(kept.size(), 2u) << where;

                    // Every block is given back once, every search handle
                    // closed once, and the heap is always called with flags 0.
                    const fault_counts &c = scope.counts();
                    EXPECT_EQ(0, c.stray_frees) << where;
                    EXPECT_EQ(0, c.flagged_calls) << where;
                    EXPECT_EQ(0, scope.open_find_handles()) << where;
                    EXPECT_EQ(0, c.stray_closes) << where;
                    EXPECT_EQ(c.finds_matched, c.find_closes) << where;
                    if (!injected)
                        break;
                }
            }
        }
    }
    SetCurrentDirectoryW(saved_cwd);
    SetEnvironmentVariableW(L"PATHSEEK_TEST_LIST", nullptr);
}

}  // namespace
