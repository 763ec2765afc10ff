/*
 * Routes the program's kernel32 imports to hooks that count calls, fail those a plan names and
 * otherwise pass them on to the saved system functions. A fault_scope patches the import slots,
 * resets the one shared state object and arms it; the hooks then work from the plan and counts
 * there. The slots stay patched after a scope ends, and the hooks in them merely forward while
 * unarmed. Because the state is shared, scopes must not overlap: a second one would replace the
 * first one's plan and counts, and its end would disarm both.
 */
#include "faults.h"

#include <windows.h>

#include <string.h>

#include <map>
#include <string>
#include <set>

#include "iat_patch.h"

namespace {

// The saved import pointers are filled once and kept for the life of the process, while the plan,
// the counts and the two tracking containers start afresh with each fault_scope.
struct hooks {
    bool armed = false;
    fault_plan plan;
    fault_counts counts;
    std::map<void *, unsigned long> live;
    std::set<HANDLE> open_finds;
    decltype(&HeapAlloc) real_alloc = nullptr;
    decltype(&HeapFree) real_free = nullptr;
    decltype(&GetEnvironmentVariableW) real_getenv = nullptr;
    decltype(&FindFirstFileW) real_find = nullptr;
    decltype(&FindClose) real_close = nullptr;
    decltype(&WideCharToMultiByte) real_convert = nullptr;
    decltype(&WriteFile) real_write = nullptr;
    decltype(&GetConsoleMode) real_console_mode = nullptr;
    decltype(&GetFileType) real_file_type = nullptr;
    decltype(&WriteConsoleW) real_console_write = nullptr;
    decltype(&GetProcAddress) real_proc_address = nullptr;
    FARPROC real_switch = nullptr;
    int write_calls = 0;  // WriteFile and WriteConsoleW together
};

hooks &state()
{
    static hooks h;
    return h;
}

// Calls count from 1. With fail_at 3, call 3 alone fails, or calls 3, 4, 5 and onward when
// persistent. The test for 0 matters because a persistent plan would otherwise match call > 0.
bool fails(int call, int fail_at, bool persistent)
{
    return fail_at != 0 && (call == fail_at || (persistent && call > fail_at));
}

LPVOID WINAPI hooked_alloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    hooks &h = state();
    if (!h.armed)
        return h.real_alloc(heap, flags, bytes);
    int call = ++h.counts.heap_allocs;
    if (flags != 0)
        h.counts.flagged_calls++;
    if (fails(call, h.plan.heap_fail_at, h.plan.heap_fail_persistent)) {
        h.counts.heap_refused++;
        return nullptr;
    }
    void *block = h.real_alloc(heap, flags, bytes);
    if (block)
        memset(block, 0xCC, bytes);
    h.counts.heap_sizes.push_back((unsigned long)bytes);
    h.live[block] = (unsigned long)bytes;
    return block;
}

BOOL WINAPI hooked_free(HANDLE heap, DWORD flags, LPVOID block)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.heap_frees++;
        if (flags != 0)
            h.counts.flagged_calls++;
        // Nothing is erased for a block granted before the scope or already freed in it; the real
        // HeapFree still gets the call.
        if (h.live.erase(block) == 0)
            h.counts.stray_frees++;
    }
    return h.real_free(heap, flags, block);
}

DWORD WINAPI hooked_getenv(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.env_names.push_back(name);
        // Only reads into a buffer advance the number given to the callback, while env_fail_at
        // counts size queries as well: after one query, the first read is read 1 but call 2.
        if (buffer) {
            int read = ++h.counts.env_reads;
            if (h.plan.before_env_read)
                h.plan.before_env_read(name, read);
        } else {
            h.counts.env_queries++;
        }
        if (fails(++h.counts.env_calls, h.plan.env_fail_at, h.plan.env_fail_persistent)) {
            h.counts.env_failed++;
            SetLastError(ERROR_ENVVAR_NOT_FOUND);
            return 0;
        }
    }
    return h.real_getenv(name, buffer, size);
}

// The name as Windows searches it: a final component other than "." and
// ".." loses its trailing dots and blanks; when nothing is left of it,
// the folder before it is meant ("." when there is none).
std::wstring stripped_as_windows_does(const std::wstring &name)
{
    size_t final = name.find_last_of(L"\\/:");
    final = final == std::wstring::npos ? 0 : final + 1;
    std::wstring component = name.substr(final);
    if (component == L"." || component == L"..")
        return name;
    size_t keep = component.find_last_not_of(L". ");
    // For "dir\file. ." final is 4 and keep is 3, so the first 8 units stay: "dir\file".
    if (keep != std::wstring::npos)
        return name.substr(0, final + keep + 1);
    if (final == 0)
        return L".";
    // The colon must stay, since it marks the drive: "C:..." becomes "C:.", that drive's current
    // folder.
    if (name[final - 1] == L':')
        return name.substr(0, final) + L".";
    // Drops the separator too: "sub\..." has final 4 and yields "sub".
    return name.substr(0, final - 1);
}

HANDLE WINAPI hooked_find(LPCWSTR name, LPWIN32_FIND_DATAW record)
{
    hooks &h = state();
    if (h.armed) {
        int call = ++h.counts.finds;
        h.counts.found_names.push_back(name);
        if (h.plan.before_find)
            h.plan.before_find(name, call);
        if (fails(call, h.plan.find_fail_at, h.plan.find_fail_persistent)) {
            h.counts.find_failed++;
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
    }
    // The strip changes only what is searched; found_names and the callback have already had the
    // name as the program gave it.
    std::wstring searched = name;
    if (h.armed && h.plan.windows_trailing_strip)
        searched = stripped_as_windows_does(searched);
    HANDLE found = h.real_find(searched.c_str(), record);
    if (h.armed && found != INVALID_HANDLE_VALUE) {
        h.counts.finds_matched++;
        h.open_finds.insert(found);
    }
    return found;
}

BOOL WINAPI hooked_close(HANDLE handle)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.find_closes++;
        // A second close of the same handle counts as stray too, because the first one removed it
        // from the set.
        if (h.open_finds.erase(handle) == 0)
            h.counts.stray_closes++;
    }
    return h.real_close(handle);
}

int WINAPI hooked_convert(UINT code_page, DWORD flags, LPCWCH text, int units, LPSTR bytes,
                          int size, LPCCH default_char, LPBOOL used_default)
{
    hooks &h = state();
    if (h.armed) {
        int call = ++h.counts.converts;
        if (fails(call, h.plan.convert_fail_at, h.plan.convert_fail_persistent)) {
            h.counts.convert_failed++;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        if (h.plan.windows_utf8) {
            if (flags & ~(DWORD)WC_ERR_INVALID_CHARS) {
                SetLastError(ERROR_INVALID_FLAGS);
                return 0;
            }
            if (default_char || used_default) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            // The requested code_page is ignored, so the output is UTF-8 whichever one the caller
            // named.
            return h.real_convert(CP_UTF8, flags, text, units, bytes, size, nullptr, nullptr);
        }
    }
    return h.real_convert(code_page, flags, text, units, bytes, size, default_char, used_default);
}

// Write call number N of either kind, by the plan: false when it fails
// having written nothing, else *count is what it may write.
bool planned_write(hooks &h, DWORD *count, LPDWORD written, DWORD error)
{
    // One number runs across both kinds of write: after two WriteFile calls, the first
    // WriteConsoleW is call 3.
    int call = ++h.write_calls;
    if (fails(call, h.plan.write_fail_at, h.plan.write_fail_persistent)) {
        h.counts.write_failed++;
        if (written)
            *written = 0;
        SetLastError(error);
        return false;
    }
    // The caller goes on with the reduced count, so a write of 10 bytes passes on 9 and can still
    // return success; the program can notice only by comparing counts. An empty write has nothing
    // to drop, and the test keeps the unsigned count from wrapping.
    if (call == h.plan.write_short_at && *count > 0) {
        h.counts.write_failed++;
        --*count;
    }
    return true;
}

BOOL WINAPI hooked_write(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                         LPOVERLAPPED overlapped)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.writes++;
        if (!planned_write(h, &count, written, ERROR_NO_DATA))
            return FALSE;
    }
    return h.real_write(file, bytes, count, written, overlapped);
}

BOOL WINAPI hooked_console_mode(HANDLE handle, LPDWORD mode)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.console_modes++;
        // Without the first test, a null handle would pass for the console in a plan that names
        // none.
        if (h.plan.console && handle == h.plan.console) {
            if (h.plan.console_write_only) {
                SetLastError(ERROR_ACCESS_DENIED);
                return FALSE;
            }
            *mode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
            return TRUE;
        }
    }
    return h.real_console_mode(handle, mode);
}

DWORD WINAPI hooked_file_type(HANDLE handle)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.file_types++;
        if (h.plan.console && handle == h.plan.console)
            return FILE_TYPE_CHAR;
    }
    return h.real_file_type(handle);
}

BOOL WINAPI hooked_console_write(HANDLE handle, const VOID *text, DWORD units, LPDWORD written,
                                 LPVOID reserved)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.console_writes++;
        if (!planned_write(h, &units, written, ERROR_INVALID_HANDLE))
            return FALSE;
        if (h.plan.console && handle == h.plan.console) {
            h.counts.console_text.append((const wchar_t *)text, units);
            if (written)
                *written = units;
            return TRUE;
        }
    }
    return h.real_console_write(handle, text, units, written, reserved);
}

BOOL WINAPI counting_switch(PVOID *old_state)
{
    hooks &h = state();
    h.counts.switch_calls++;
    // FARPROC does not carry the switch's signature, so it is cast back before the call to pass
    // the argument and calling convention correctly.
    return ((BOOL(WINAPI *)(PVOID *))(void *)h.real_switch)(old_state);
}

BOOL WINAPI failing_switch(PVOID *)
{
    state().counts.switch_calls++;
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

FARPROC WINAPI hooked_proc_address(HMODULE module, LPCSTR name)
{
    hooks &h = state();
    FARPROC found = h.real_proc_address(module, name);
    // An ordinal comes as a small integer in place of a string pointer, so it has to be ruled out
    // before strcmp reads the name.
    if (!h.armed || IS_INTRESOURCE(name) || strcmp(name, "Wow64DisableWow64FsRedirection") != 0)
        return found;
    if (h.plan.redirection == fault_plan::NO_SWITCH)
        return nullptr;
    if (h.plan.redirection == fault_plan::FAILING_SWITCH)
        return (FARPROC)(void *)&failing_switch;
    // Stored before counting_switch is handed out, since that function calls through it. A system
    // without the export still yields null here, even under REAL_SWITCH.
    h.real_switch = found;
    return found ? (FARPROC)(void *)&counting_switch : nullptr;
}

template <typename F> void install(const char *name, F hook, F *real)
{
    // Patches a slot only once. Patching it again would return the hook itself as the previous
    // target, and the hook would then call itself without end.
    if (!*real)
        *real = (F)patch_import(name, (void *)hook);
}

}  // namespace

fault_scope::fault_scope(const fault_plan &plan)
{
    hooks &h = state();
    install("HeapAlloc", &hooked_alloc, &h.real_alloc);
    install("HeapFree", &hooked_free, &h.real_free);
    install("GetEnvironmentVariableW", &hooked_getenv, &h.real_getenv);
    install("FindFirstFileW", &hooked_find, &h.real_find);
    install("FindClose", &hooked_close, &h.real_close);
    install("WideCharToMultiByte", &hooked_convert, &h.real_convert);
    install("WriteFile", &hooked_write, &h.real_write);
    install("GetConsoleMode", &hooked_console_mode, &h.real_console_mode);
    install("GetFileType", &hooked_file_type, &h.real_file_type);
    install("WriteConsoleW", &hooked_console_write, &h.real_console_write);
    install("GetProcAddress", &hooked_proc_address, &h.real_proc_address);
    h.plan = plan;
    h.write_calls = 0;
    h.counts = fault_counts();
    h.live.clear();
    h.open_finds.clear();
    // Armed last, so that no hook counts or fails a call against a plan or counts still being
    // replaced.
    h.armed = true;
}

fault_scope::~fault_scope()
{
    state().armed = false;
}

// The reference is to the shared state, which the next fault_scope resets; copy the counts to keep
// them longer.
const fault_counts &fault_scope::counts() const
{
    return state().counts;
}

bool fault_scope::injected() const
{
    const fault_counts &c = state().counts;
    // A short write counts as injected too, since planned_write adds it to write_failed.
    return c.heap_refused + c.env_failed + c.find_failed + c.convert_failed + c.write_failed > 0;
}

int fault_scope::open_find_handles() const
{
    return (int)state().open_finds.size();
}

int fault_scope::outstanding_blocks() const
{
    return (int)state().live.size();
}

std::vector<unsigned long> fault_scope::outstanding_sizes() const
{
    std::vector<unsigned long> sizes;
    // The map is keyed by address, so the sizes come in address order, not in the order of
    // allocation.
    for (const auto &block : state().live)
        sizes.push_back(block.second);
    return sizes;
}
