#include "../edition.h"
#include "../kernel32.h"
#include "output.h"

// Short texts need no heap. Edition 3 keeps a wide text of up to 20 units
// (terminator included) on the stack; the earlier editions only one of at
// most 2.
constexpr unsigned WIDE_STACK_UNITS = 20;
constexpr unsigned WIDE_STACK_LIMIT = edition == 3 ? WIDE_STACK_UNITS : 2;
constexpr unsigned BYTE_STACK_SIZE = 68;
constexpr int BYTE_STACK_LIMIT = 64;

static void *target_handle(uintptr_t target)
{
    if (target == TARGET_STDOUT)
        return GetStdHandle(STD_OUTPUT_HANDLE);
    if (target == TARGET_STDERR)
        return GetStdHandle(STD_ERROR_HANDLE);
    return *(void **)target;
}

int console_vprint(uintptr_t target, const wchar_t *format, va_list args)
{
    if (target == TARGET_NONE)
        return 0;
    void *handle = target_handle(target);

    // Measuring first lets each buffer be taken at exactly its size.
    unsigned needed = text_vmeasure(format, args);
    wchar_t wide_stack[WIDE_STACK_UNITS];
    wchar_t *wide = wide_stack;
    if (needed > WIDE_STACK_LIMIT) {
        if (needed > 0x7FFFFFFFu)
            return 0;
        wide = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, 2 * needed);
        if (!wide)
            return 0;
    }

    // The formatter may still refuse a text that the measure accepted,
    // when elements that produce nothing follow a complete text.
    int units = text_vformat(wide, needed, format, args);
    int bytes_needed = 0;
    if (units > 0)
        bytes_needed = WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);

    // The byte buffer is sized from the conversion's own count: under a
    // double-byte code page one unit may take two bytes, and a surrogate
    // pair may shrink to one.
    char byte_stack[BYTE_STACK_SIZE];
    char *bytes = byte_stack;
    int byte_capacity = (int)BYTE_STACK_SIZE;
    if (units >= 0 && bytes_needed > BYTE_STACK_LIMIT) {
        byte_capacity = bytes_needed + 1;
        bytes = (char *)HeapAlloc(GetProcessHeap(), 0, (unsigned long)byte_capacity);
    }

    int result = 0;
    if (units >= 0 && bytes) {
        int converted = 0;
        if (bytes_needed > 0)
            converted = WideCharToMultiByte(CP_ACP, 0, wide, units, bytes, byte_capacity,
                                            nullptr, nullptr);
        // An empty write is left out: on a message-mode pipe it would reach
        // the reader as a zero-length read, which many take for the end.
        // A process without standard output (detached, or started with
        // null handles) has nowhere to write, which is no failure; any
        // other failed or short write has lost the text, and says so.
        unsigned long written = 0;
        if (converted > 0 &&
            (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
             (WriteFile(handle, bytes, (unsigned long)converted, &written, nullptr) &&
              written == (unsigned long)converted)))
            result = units;
    }

    if (bytes && bytes != byte_stack)
        HeapFree(GetProcessHeap(), 0, bytes);
    if (wide != wide_stack)
        HeapFree(GetProcessHeap(), 0, wide);
    return result;
}
