#include "../edition.h"
#include "../kernel32.h"
#include "../output/output.h"
#include "lookup.h"

// Writes head_length units of head and then tail into dst. A text that
// does not fit whole leaves dst empty: a cut name printed as the answer
// would name a file that was never found.
static bool put_whole(wchar_t *dst, unsigned capacity, const wchar_t *head, unsigned head_length,
                      const wchar_t *tail)
{
    unsigned tail_length = wide_length(tail);
    if (head_length >= capacity || tail_length >= capacity - head_length) {
        dst[0] = 0;
        return false;
    }
    copy_mem(dst, head, 2 * head_length);
    text_format(dst + head_length, capacity - head_length, L"%s", tail);
    return true;
}

// A final component of dots and blanks only (".", "..", "...", ". ",
// or none at all, as in "C:") names a folder by where it stands: the
// system resolves "." and "..", and strips trailing dots and blanks,
// before it searches. The record then holds the name of the folder
// reached, which does not stand where the typed name points.
[[maybe_unused]] static bool names_a_folder_by_place(const wchar_t *component)
{
    while (*component == L'.' || *component == L' ')
        component++;
    return *component == 0;
}

// A hit of the name itself. The early editions answer with the name as it
// was searched; edition 3 with its final component as stored on disk,
// the directory part kept as typed.
static void report_direct_hit(const wchar_t *name, unsigned name_length, wchar_t *result,
                              unsigned capacity, const WIN32_FIND_DATAW *record)
{
    if constexpr (edition == 3) {
        const wchar_t *final = final_component(name);
        if (!names_a_folder_by_place(final)) {
            put_whole(result, capacity, name, (unsigned)(final - name), record->cFileName);
            return;
        }
    }
    put_whole(result, capacity, name, name_length, L"");
}

// A hit in a list element: the full path, which also resolves a relative
// element against the current directory.
static void report_list_hit(const wchar_t *path, wchar_t *result, unsigned capacity,
                            const WIN32_FIND_DATAW *record)
{
    wchar_t *final_component = nullptr;
    unsigned long length = GetFullPathNameW(path, capacity, result, &final_component);
    if (length == 0 || length >= capacity) {
        result[0] = 0;
        return;
    }
    if constexpr (edition == 3) {
        if (final_component) {
            unsigned offset = (unsigned)(final_component - result);
            if (!put_whole(final_component, capacity - offset, nullptr, 0, record->cFileName))
                result[0] = 0;
        }
    }
}

// Reads the variable into a fresh heap block, or leaves *value null when
// it is not defined; false when the heap refuses the block. The value may
// grow between the size query and the read, so the read is retried until
// it fits. A value holds at most 32,767 units, so its byte count cannot
// overflow.
static bool read_variable(void *heap, const wchar_t *list_var, wchar_t **value)
{
    for (;;) {
        *value = nullptr;
        unsigned long size = GetEnvironmentVariableW(list_var, nullptr, 0);
        if (size == 0)
            return true;
        *value = (wchar_t *)HeapAlloc(heap, 0, 2 * size);
        if (!*value)
            return false;
        // A variable removed between query and read leaves the buffer
        // untouched; it then reads as empty instead of as heap garbage.
        (*value)[0] = 0;
        unsigned long stored = GetEnvironmentVariableW(list_var, *value, size);
        if (stored <= size)
            return true;
        HeapFree(heap, 0, *value);
    }
}

bool search_dir_list(const wchar_t *name, const wchar_t *list_var, wchar_t *result,
                     unsigned capacity, int *dir_index)
{
    unsigned name_length = wide_length(name);
    *dir_index = -1;
    if (capacity == 0)
        return true;

    // A directory matches as well as a file: a match is all that existing
    // means here.
    WIN32_FIND_DATAW record;
    void *found = FindFirstFileW(name, &record);
    if (found != INVALID_HANDLE_VALUE) {
        FindClose(found);
        report_direct_hit(name, name_length, result, capacity, &record);
        return true;
    }
    result[0] = 0;

    // A name that says where it stands is found there or nowhere: joined
    // to a folder of the list it would name a file that no command
    // processor runs for it.
    if (is_anchored(name))
        return true;

    // A block too large to ask for is refused like one that the heap
    // refuses.
    void *heap = GetProcessHeap();
    if (capacity > 0x7FFFFFFFu)
        return false;
    wchar_t *path = (wchar_t *)HeapAlloc(heap, 0, 2 * capacity);
    if (!path)
        return false;
    wchar_t *value;
    bool read = read_variable(heap, list_var, &value);
    if (!value) {
        HeapFree(heap, 0, path);
        return read;
    }

    const wchar_t *pos = value;
    while (*pos == L';')
        pos++;
    *dir_index = 0;
    while (*pos) {
        ++*dir_index;
        list_element element;
        pos = next_list_element(pos, &element);

        // An element too long to hold the name is still counted, then
        // passed over.
        unsigned length = element.length;
        if (length < 1 || length + name_length + 1 >= capacity)
            continue;
        copy_mem(path, element.start, 2 * length);
        copy_mem(path + length, L"\\", 2);
        text_format_unbounded(path + length + 1, L"%s", name);

        found = FindFirstFileW(path, &record);
        if (found != INVALID_HANDLE_VALUE) {
            // The first element that holds the name ends the search, even
            // when its full path cannot be reported.
            FindClose(found);
            report_list_hit(path, result, capacity, &record);
            break;
        }
    }
    HeapFree(heap, 0, value);
    HeapFree(heap, 0, path);
    return true;
}
