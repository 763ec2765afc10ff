// Fault injection and call counting for the program's kernel32 calls,
// through this test program's import table. Hooks act only while a
// fault_scope is alive, so the test framework itself is never affected.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct fault_plan {
    // HeapAlloc: fail call number heap_fail_at (counted from 1), and every
    // later one too when persistent. 0 fails nothing.
    int heap_fail_at = 0;
    bool heap_fail_persistent = false;

    // The same for GetEnvironmentVariableW (a failed call reports the
    // variable as not defined) and FindFirstFileW (nothing matches).
    int env_fail_at = 0;
    bool env_fail_persistent = false;
    int find_fail_at = 0;
    bool find_fail_persistent = false;

    // Runs before each GetEnvironmentVariableW that reads into a buffer,
    // with the variable's name and the number of that call (from 1).
    std::function<void(const wchar_t *name, int read)> before_env_read;

    // Runs before each FindFirstFileW with the name and the call's number.
    std::function<void(const wchar_t *name, int call)> before_find;
};

struct fault_counts {
    int heap_allocs = 0;     // calls, refused ones included
    int heap_refused = 0;
    int env_failed = 0;
    int find_failed = 0;
    int heap_frees = 0;
    std::vector<unsigned long> heap_sizes;  // sizes of the granted blocks
    int env_calls = 0;
    int env_queries = 0;     // GetEnvironmentVariableW with no buffer
    int env_reads = 0;
    std::vector<std::wstring> env_names;  // the variable of every call
    int finds = 0;
    std::vector<std::wstring> found_names;  // every name given to FindFirstFileW
    int writes = 0;          // WriteFile calls
};

class fault_scope {
public:
    explicit fault_scope(const fault_plan &plan = fault_plan());
    ~fault_scope();
    fault_scope(const fault_scope &) = delete;
    fault_scope &operator=(const fault_scope &) = delete;
    const fault_counts &counts() const;
    // Whether any call failed by the plan.
    bool injected() const;
    // Blocks granted inside the scope and not freed inside it.
    int outstanding_blocks() const;
    std::vector<unsigned long> outstanding_sizes() const;
};
