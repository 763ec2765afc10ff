#include "../edition.h"
#include "../kernel32.h"
#include "output.h"

// Short texts need no heap. Edition 3 keeps a wide text of up to 20 units
// (terminator included) on the stack; the earlier editions only one of at
// most 2.
constexpr unsigned WIDE_STACK_UNITS = 20;
constexpr unsigned WIDE_STACK_LIMIT = edition == 3 ? WIDE_STACK_UNITS : 2;

// A unit takes at most three bytes in any ANSI code page (UTF-8; two in a
// double-byte one), and the buffer is sized for that rather than by the
// conversion's own size query: with WC_NO_BEST_FIT_CHARS, Windows' query
// can report fewer bytes than the conversion then needs.
constexpr unsigned MAX_BYTES_PER_UNIT = 3;
constexpr int BYTE_STACK_UNITS = 64;

static void *target_handle(uintptr_t target)
{
    if (target == TARGET_STDOUT)
        return GetStdHandle(STD_OUTPUT_HANDLE);
    if (target == TARGET_STDERR)
        return GetStdHandle(STD_ERROR_HANDLE);
    return *(void **)target;
}

// A pipe, a file or a device that is no console gets the text in the
// ANSI code page, which scripts and programs that read the output expect.
// A unit that the code page lacks is written as its default character,
// never as a look-alike: a look-alike names another file, and may be a
// quotation mark that breaks a script's quoting. Where someone reads the
// text (a pipe, a file), it then reached the handle but not exactly, which
// counts as not written.
static bool write_ansi(void *handle, const wchar_t *wide, int units, bool read_back)
{
    char byte_stack[MAX_BYTES_PER_UNIT * BYTE_STACK_UNITS];
    char *bytes = byte_stack;
    int capacity = MAX_BYTES_PER_UNIT * (units > BYTE_STACK_UNITS ? units : BYTE_STACK_UNITS);
    if (units > BYTE_STACK_UNITS) {
        bytes = (char *)HeapAlloc(GetProcessHeap(), 0, (unsigned long)capacity);
        if (!bytes)
            return false;
    }

    // Windows refuses the flag and the report for a UTF-8 ANSI code page;
    // there only an invalid unit (a lone surrogate) lacks an exact form,
    // and WC_ERR_INVALID_CHARS finds it. The last try serves that case:
    // the system writes its replacement character. No single- or
    // double-byte ANSI code page refuses the first try.
    int inexact = 0;
    int converted = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, bytes, capacity,
                                        nullptr, &inexact);
    if (converted == 0)
        converted = WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, wide, units, bytes, capacity,
                                        nullptr, nullptr);
    if (converted == 0) {
        inexact = 1;
        converted = WideCharToMultiByte(CP_ACP, 0, wide, units, bytes, capacity, nullptr, nullptr);
    }

    unsigned long written = 0;
    bool whole = converted > 0 &&
                 WriteFile(handle, bytes, (unsigned long)converted, &written, nullptr) &&
                 written == (unsigned long)converted && !(inexact && read_back);
    if (bytes != byte_stack)
        HeapFree(GetProcessHeap(), 0, bytes);
    return whole;
}

// True when the text reached the handle exactly, or, on a device that is
// not a console, at all.
static bool write_text(void *handle, const wchar_t *wide, int units)
{
    // A process without standard output (detached, or started with null
    // handles) has nowhere to write, which is no failure.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return true;
    // A console shows bytes in its own code page, the OEM one by default,
    // not the ANSI one: there the text goes as UTF-16 and is shown exactly.
    // A console is a character device, and WriteConsoleW fails on any
    // other one (NUL, a serial port) without writing; it needs only write
    // access, where a test of the console's mode would also need read
    // access, which a handle opened for writing lacks.
    bool read_back = true;
    if (GetFileType(handle) == FILE_TYPE_CHAR) {
        unsigned long written = 0;
        if (WriteConsoleW(handle, wide, (unsigned long)units, &written, nullptr))
            return written == (unsigned long)units;
        // Another device takes the bytes as a file would, but nothing
        // reads them back as a name: exactness does not decide there.
        read_back = false;
    }
    return write_ansi(handle, wide, units, read_back);
}

int console_vprint(uintptr_t target, const wchar_t *format, va_list args)
{
    if (target == TARGET_NONE)
        return 0;
    void *handle = target_handle(target);

    // Measuring first lets the wide buffer be taken at exactly its size.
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
    // when elements that produce nothing follow a complete text. An empty
    // text is not written: on a message-mode pipe it would reach the
    // reader as a zero-length read, which many take for the end.
    int units = text_vformat(wide, needed, format, args);
    int result = 0;
    if (units > 0 && write_text(handle, wide, units))
        result = units;

    if (wide != wide_stack)
        HeapFree(GetProcessHeap(), 0, wide);
    return result;
}
