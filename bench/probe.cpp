// The probe program: the file-system probes that a lookup of the last
// argument makes (one direct try per candidate, one per element scanned up
// to a hit, and the winner searched again) and nothing else. Candidates
// come from PATHEXT, or from the fixed list with "-f". The list is read
// once; elements are split at ";" only, which the benchmark's lists need.
#include "../src/kernel32.h"

static const wchar_t FIXED[] = L".com;.exe;.bat;.cmd";
static wchar_t path[32768];

static wchar_t *read_variable(const wchar_t *name)
{
    unsigned long size = GetEnvironmentVariableW(name, nullptr, 0);
    if (!size)
        return nullptr;
    wchar_t *value = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, 2 * size);
    GetEnvironmentVariableW(name, value, size);
    return value;
}

static bool exists(void)
{
    WIN32_FIND_DATAW record;
    void *h = FindFirstFileW(path, &record);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

static unsigned append(unsigned at, const wchar_t *text, wchar_t stop)
{
    while (*text && *text != stop)
        path[at++] = *text++;
    path[at] = 0;
    return at;
}

// Returns -1 for a direct hit, the element's number for a list hit, and
// 0 when nothing holds the candidate.
static int probe_candidate(const wchar_t *name, const wchar_t *ext, const wchar_t *list)
{
    append(append(0, name, 0), ext, L';');
    if (exists())
        return -1;
    int element = 0;
    for (const wchar_t *p = list; p && *p;) {
        while (*p == L';')
            p++;
        if (!*p)
            break;
        element++;
        unsigned at = append(0, p, L';');
        at = append(at, L"\\", 0);
        append(append(at, name, 0), ext, L';');
        if (exists())
            return element;
        while (*p && *p != L';')
            p++;
    }
    return 0;
}

extern "C" __attribute__((noreturn)) void process_entry(void)
{
    const wchar_t *line = GetCommandLineW();
    const wchar_t *name = line;
    bool fixed = false;
    for (const wchar_t *p = line; *p; p++) {
        if (*p == L' ' && p[1] && p[1] != L' ') {
            name = p + 1;
            fixed = fixed || (name[0] == L'-' && name[1] == L'f');
        }
    }
    const wchar_t *exts = fixed ? FIXED : read_variable(L"PATHEXT");
    if (!exts)
        exts = FIXED;
    const wchar_t *list = read_variable(L"PATH");

    const wchar_t *best = nullptr;
    int best_index = 0;
    for (const wchar_t *e = exts;; e++) {
        int index = probe_candidate(name, e, list);
        if (index != 0 && (!best || index < best_index)) {
            best = e;
            best_index = index;
        }
        while (*e && *e != L';')
            e++;
        if (!*e)
            break;
    }
    if (best)
        probe_candidate(name, best, list);
    ExitProcess(0);
}
