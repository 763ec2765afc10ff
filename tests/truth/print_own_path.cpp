// The truth test's probe. Every .com and .exe of the test's trees is a
// copy of it: it writes the full path that it was started from, in UTF-8
// and followed by a line feed, so that the test learns which file the
// shell ran. A program of the same kind as the deliverables: kernel32
// only, no run-time library.
#include "../../src/kernel32.h"

KERNEL32_API unsigned long WINAPI_CC GetModuleFileNameW(void *module, wchar_t *path,
                                                        unsigned long capacity);
constexpr unsigned CP_UTF8 = 65001;
constexpr unsigned long PATH_CAPACITY = 32768;

static wchar_t path[PATH_CAPACITY];
static char bytes[3 * PATH_CAPACITY + 1];

extern "C" __attribute__((noreturn)) void process_entry(void)
{
    unsigned long units = GetModuleFileNameW(nullptr, path, PATH_CAPACITY);
    int n = 0;
    if (units > 0 && units < PATH_CAPACITY)
        n = WideCharToMultiByte(CP_UTF8, 0, path, (int)units, bytes, (int)(sizeof bytes - 1),
                                nullptr, nullptr);
    bytes[n] = '\n';
    unsigned long written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, (unsigned long)n + 1, &written, nullptr);
    ExitProcess(n > 0 ? 0 : 1);
}
