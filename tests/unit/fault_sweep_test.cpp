// Every heap allocation, variable read, file probe, code-page conversion
// and write of a whole lookup failed in turn, once and from then on, until
// a run meets no injected failure. Each run must end with the right answer
// or one of the documented failures, give back every block that is not
// meant to live until the process ends, and close every search handle. A
// refused block of a search, in either pass or in the one search of a
// name with a ".", must end in exactly the failure text and status 1.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../src/edition.h"
#include "../../src/startup/startup.h"
#include "../support/capture.h"
#include "../support/code_page.h"
#include "../support/faults.h"
#include "../support/temp_tree.h"

namespace {

struct scenario {
    const char *name;
    std::wstring arguments;     // after "prog "
    std::string answer;         // the output of an undisturbed run
    int status;
    // The hit when the winner is not seen: a variable that reads as
    // undefined, or a file that does not match, for one search is another
    // environment or another tree, whose answer this is.
    std::string unseen_winner;
    bool reads_the_list;  // a name that says where it stands does not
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

std::vector<unsigned long> undisturbed_blocks(const std::wstring &line)
{
    search_var = L"PATH";
    target_name = nullptr;
    fault_scope scope;
    capture_stdout([&] { return run_command_line(line.c_str()); });
    return scope.counts().heap_sizes;
}

TEST(FaultSweep, EveryFailureEndsInADocumentedAnswer)
{
    temp_tree tree;
    // The winner is a ".com" in an earlier element than an ".exe": a
    // search that could not run must never let the later one win.
    std::wstring early = tree.dir(L"a_directory_name_long_enough_to_need_heap_buffers_for_output");
    tree.file(L"a_directory_name_long_enough_to_need_heap_buffers_for_output\\tool.com");
    std::wstring later = tree.dir(L"later");
    tree.file(L"later\\tool.exe");
    tree.file(L"a_directory_name_long_enough_to_need_heap_buffers_for_output\\sub.d\\tool.com");
    tree.file(L"later\\sub.d\\tool.exe");
    tree.file(L"here.bat");
    std::string early_hit = ansi_bytes(early + L"\\tool.com\n");
    std::string later_hit = ansi_bytes(later + L"\\tool.exe\n");
    std::string early_sub_hit = ansi_bytes(early + L"\\sub.d\\tool.com\n");
    std::string later_sub_hit = ansi_bytes(later + L"\\sub.d\\tool.exe\n");
    std::wstring list = L"x;\"\";" + early + L";" + later;
    SetEnvironmentVariableW(L"PATHSEEK_TEST_LIST", list.c_str());
    SetEnvironmentVariableW(L"PATHEXT", nullptr);
    wchar_t saved_cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved_cwd);
    SetCurrentDirectoryW(tree.root().c_str());

    const std::string usage_start = "Usage:\n prog [-p var] file\n";
    const scenario scenarios[] = {
        {"found through the list", L"-p PATHSEEK_TEST_LIST tool", early_hit, 0, later_hit, true},
        {"a dot in a folder's name", L"-p PATHSEEK_TEST_LIST sub.d\\tool", early_sub_hit, 0,
         later_sub_hit, true},
        {"found unchanged", L"-p PATHSEEK_TEST_LIST here", "here.bat\n", 0, "", true},
        {"found where it stands", L"-p PATHSEEK_TEST_LIST .\\here", ".\\here.bat\n", 0, "", false},
        {"not found where it stands", L"-p PATHSEEK_TEST_LIST .\\tool", "Not found\n", 1, "", false},
        {"a name with a dot", L"-p PATHSEEK_TEST_LIST tool.exe", later_hit, 0, "", true},
        {"not found", L"-p PATHSEEK_TEST_LIST nothing", "Not found\n", 1, "", true},
        {"usage", L"-q", "", 1, "", false},
    };
    const unsigned long ext_list_size = 42;  // the default list, PATHEXT being undefined
    // The two blocks of every search: the path, and the list's value.
    const unsigned long path_block = 2 * 260;
    const unsigned long value_block = 2 * ((unsigned long)list.size() + 1);
    const std::string search_failure = edition == 1 ? "Not found\n" : "Out of memory\n";

    for (const scenario &s : scenarios) {
        std::wstring line = L"prog " + s.arguments;
        unsigned long block_size = argument_block_size(line);
        std::vector<unsigned long> blocks = undisturbed_blocks(line);
        int search_blocks = 0;
        for (unsigned long size : blocks)
            search_blocks += size == path_block || size == value_block;
        ASSERT_EQ(0, search_blocks % 2) << s.name << ": block sizes that cannot be told apart";
        ASSERT_EQ(s.reads_the_list, search_blocks > 0) << s.name;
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
                    bool answered = s.answer.empty() ? is_usage : out == s.answer;
                    bool search_refused = kind == HEAP && n <= (int)blocks.size() &&
                                          (blocks[n - 1] == path_block || blocks[n - 1] == value_block);
                    if (search_refused) {
                        // A search that could not run is no miss: no hit and
                        // no "Not found" of its own, only the failure text
                        // (which a persistent refusal may keep from printing).
                        EXPECT_TRUE(out == search_failure || (persistent && out.empty()))
                            << where << ": wrote \"" << out << "\"";
                        EXPECT_EQ(1, status) << where;
                    } else {
                        // A conversion refused once is tried again; on Windows
                        // the text may then only be known to be written, not
                        // exactly, which is status 1.
                        bool unseen = (kind == ENVIRONMENT || kind == FIND) &&
                                      !s.unseen_winner.empty() && out == s.unseen_winner;
                        bool documented =
                            answered ? status == s.status || (kind == CONVERT && status == 1)
                            : unseen                   ? status == 0
                            : out == "Not found\n"     ? status == 1
                            : out == "Out of memory\n" ? edition >= 2 && status == 1
                            : out.empty()              ? status == 1
                                                       : false;
                        EXPECT_TRUE(documented) << where << ": wrote \"" << out << "\", status " << status;
                    }
                    if (!injected) {
                        EXPECT_TRUE(answered) << where;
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
