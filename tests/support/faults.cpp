#include "faults.h"

#include <windows.h>

#include <set>

#include "iat_patch.h"

namespace {

struct hooks {
    bool armed = false;
    fault_plan plan;
    fault_counts counts;
    std::set<void *> live;
    decltype(&HeapAlloc) real_alloc = nullptr;
    decltype(&HeapFree) real_free = nullptr;
    decltype(&GetEnvironmentVariableW) real_getenv = nullptr;
    decltype(&FindFirstFileW) real_find = nullptr;
    decltype(&WriteFile) real_write = nullptr;
};

hooks &state()
{
    static hooks h;
    return h;
}

LPVOID WINAPI hooked_alloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    hooks &h = state();
    if (!h.armed)
        return h.real_alloc(heap, flags, bytes);
    int call = ++h.counts.heap_allocs;
    bool fail = h.plan.heap_fail_at != 0 &&
                (call == h.plan.heap_fail_at ||
                 (h.plan.heap_fail_persistent && call > h.plan.heap_fail_at));
    if (fail) {
        h.counts.heap_refused++;
        return nullptr;
    }
    void *block = h.real_alloc(heap, flags, bytes);
    h.counts.heap_sizes.push_back((unsigned long)bytes);
    h.live.insert(block);
    return block;
}

BOOL WINAPI hooked_free(HANDLE heap, DWORD flags, LPVOID block)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.heap_frees++;
        h.live.erase(block);
    }
    return h.real_free(heap, flags, block);
}

DWORD WINAPI hooked_getenv(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    hooks &h = state();
    if (h.armed) {
        h.counts.env_names.push_back(name);
        if (buffer) {
            int read = ++h.counts.env_reads;
            if (h.plan.before_env_read)
                h.plan.before_env_read(name, read);
        } else {
            h.counts.env_queries++;
        }
    }
    return h.real_getenv(name, buffer, size);
}

HANDLE WINAPI hooked_find(LPCWSTR name, LPWIN32_FIND_DATAW record)
{
    hooks &h = state();
    if (h.armed) {
        int call = ++h.counts.finds;
        h.counts.found_names.push_back(name);
        if (h.plan.before_find)
            h.plan.before_find(name, call);
    }
    return h.real_find(name, record);
}

BOOL WINAPI hooked_write(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                         LPOVERLAPPED overlapped)
{
    hooks &h = state();
    if (h.armed)
        h.counts.writes++;
    return h.real_write(file, bytes, count, written, overlapped);
}

template <typename F> void install(const char *name, F hook, F *real)
{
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
    install("WriteFile", &hooked_write, &h.real_write);
    h.plan = plan;
    h.counts = fault_counts();
    h.live.clear();
    h.armed = true;
}

fault_scope::~fault_scope()
{
    state().armed = false;
}

const fault_counts &fault_scope::counts() const
{
    return state().counts;
}

int fault_scope::outstanding_blocks() const
{
    return (int)state().live.size();
}
