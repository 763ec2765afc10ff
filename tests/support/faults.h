// Fault injection and call counting for the program's kernel32 calls,
// through this test program's import table. Hooks act only while a
// fault_scope is alive, so the test framework itself is never affected.
// Every block granted inside a scope is filled with the byte 0xCC, so
// that a read of memory the program never wrote shows.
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

    // WideCharToMultiByte (the call returns 0, as for a failed conversion)
    // and WriteFile (the call fails having written nothing).
    int convert_fail_at = 0;
    bool convert_fail_persistent = false;
    int write_fail_at = 0;
    bool write_fail_persistent = false;
    // WriteFile call number write_short_at writes all but its last byte
    // and reports that count, as a full disk does. Writes are counted
    // across WriteFile and WriteConsoleW, which fail and fall short alike
    // (a short console write reports one unit less).
    int write_short_at = 0;

    // WideCharToMultiByte answers as Windows documents it for a UTF-8
    // ANSI code page (65001), whatever this process's own code page: only
    // the flags 0 and WC_ERR_INVALID_CHARS, and neither a default
    // character nor the report of its use (ERROR_INVALID_FLAGS,
    // ERROR_INVALID_PARAMETER); the text itself is converted to UTF-8.
    bool windows_utf8 = false;

    // FindFirstFileW searches as Windows documents its path normalisation:
    // trailing dots and blanks are stripped from the final component
    // ("sub\\..." and "sub\\. " name sub itself, ".. " the current folder),
    // which Wine does not do (measured, Wine 8.0 and 10.0: such names find
    // nothing).
    bool windows_trailing_strip = false;

    // A handle that GetFileType and GetConsoleMode take for a console.
    // WriteConsoleW on it keeps the text in counts().console_text instead
    // of showing it. With console_write_only it stands for a console
    // handle opened for writing alone: GetConsoleMode then fails with
    // ERROR_ACCESS_DENIED, as Windows documents that it needs read access
    // (WriteConsoleW needs write access only).
    void *console = nullptr;
    bool console_write_only = false;

    // The address that GetProcAddress gives for the redirection switch:
    // the system's own, none (a system without the export), or a switch
    // that fails as 32-bit Windows' does (ERROR_INVALID_FUNCTION).
    enum { REAL_SWITCH, NO_SWITCH, FAILING_SWITCH } redirection = REAL_SWITCH;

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
    int finds_matched = 0;   // FindFirstFileW calls that gave a handle
    int find_closes = 0;     // FindClose calls
    int stray_closes = 0;    // FindClose of a handle not open from a counted find
    int stray_frees = 0;     // HeapFree of a block not granted inside the scope, or freed twice
    int flagged_calls = 0;   // HeapAlloc or HeapFree with flags other than 0
    int converts = 0;        // WideCharToMultiByte calls
    int convert_failed = 0;
    int writes = 0;          // WriteFile calls
    int write_failed = 0;    // failed or short by the plan
    int console_modes = 0;   // GetConsoleMode calls
    int file_types = 0;      // GetFileType calls
    int console_writes = 0;  // WriteConsoleW calls
    std::wstring console_text;  // what WriteConsoleW put on the plan's console
    int switch_calls = 0;    // calls of the redirection switch, of any kind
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
    // Find handles opened inside the scope and never closed.
    int open_find_handles() const;
};
