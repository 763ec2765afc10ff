// The system calls of one edition's lookups, counted through the import
// table, beside what the search rule makes: the direct try and one probe
// per element for each candidate, a size query and a read of the list per
// search, a path and a value buffer per search, and the winner once more.
//
//     bench_calls_edN.exe
#include <windows.h>

#include <stdio.h>

#include <string>

#include "../src/edition.h"
#include "../src/startup/startup.h"
#include "../tests/support/capture.h"
#include "../tests/support/faults.h"
#include "../tests/support/temp_tree.h"

int main()
{
    temp_tree tree;
    SetEnvironmentVariableW(L"PATHEXT", L".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH");
    const int candidates = edition == 1 ? 4 : 10;
    printf("edition %d: %d candidates per lookup\n", edition, candidates);
    printf("  %-28s %20s %20s %14s\n", "list", "FindFirstFileW", "GetEnvironmentVarW", "HeapAlloc");
    for (bool hit : {false, true}) {
        std::wstring list;
        for (int k = 0; k < 1000; k++)
            list += (k ? L";" : L"") + tree.dir(L"d" + std::to_wstring(k));
        if (hit)
            tree.file(L"d999\\tool.exe");
        SetEnvironmentVariableW(L"PATHSEEK_BENCH_LIST", list.c_str());

        search_var = L"PATH";
        target_name = nullptr;
        fault_scope scope;
        std::string out = capture_stdout([] { return run_command_line(L"prog -p PATHSEEK_BENCH_LIST tool"); });
        const fault_counts &c = scope.counts();
        int searches = candidates + (hit ? 1 : 0);
        int finds = searches * 1001;
        int env = 2 * searches + (edition == 1 ? 0 : hit ? 3 : 2);
        // The argument block, the extension list, two blocks per search,
        // and the printed text's blocks past the writer's stack buffers.
        int print_blocks = hit ? (out.size() > 64 ? 2 : 1) : (edition == 3 ? 0 : 1);
        int allocs = 1 + (edition == 1 ? 0 : 1) + 2 * searches + print_blocks;
        printf("  %-28s %7d (rule %d) %10d (rule %d) %7d (rule %d)\n",
               hit ? "1000 elements, hit in last" : "1000 elements, no hit", c.finds, finds,
               c.env_queries + c.env_reads, env, c.heap_allocs, allocs);
        if (c.finds != finds || c.env_queries + c.env_reads != env || c.heap_allocs != allocs)
            return 1;
    }
    return 0;
}
