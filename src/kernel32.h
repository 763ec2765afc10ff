// The few kernel32 services the program uses, declared here instead of
// through the platform's full headers: the program links against nothing
// else, and a reader sees at once every system call it can make.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define KERNEL32_API extern "C" __declspec(dllimport)
// On 32-bit x86 a __stdcall callee pops its own arguments, so a declaration without this
// convention would unbalance the stack.
#define WINAPI_CC __stdcall
#else
// Hosted builds of the pure routines (fuzzing) link a stand-in instead.
#define KERNEL32_API extern "C"
#define WINAPI_CC
#endif

// As a 32-bit unsigned long, -11 becomes 0xFFFFFFF5, the form GetStdHandle takes.
constexpr unsigned long STD_OUTPUT_HANDLE = (unsigned long)-11;
constexpr unsigned long STD_ERROR_HANDLE = (unsigned long)-12;
constexpr unsigned CP_ACP = 0;
constexpr unsigned long WC_ERR_INVALID_CHARS = 0x80;
constexpr unsigned long WC_NO_BEST_FIT_CHARS = 0x400;
constexpr unsigned long FILE_TYPE_CHAR = 2;
// A macro, since a cast from integer to pointer is no constant expression. FindFirstFileW fails
// with this value, so a null test would take a miss for a hit.
#define INVALID_HANDLE_VALUE ((void *)(intptr_t)-1)

// Two 32-bit halves keep the alignment at 4; one 64-bit field would put padding after
// dwFileAttributes below.
struct FILETIME {
    unsigned long dwLowDateTime;
    unsigned long dwHighDateTime;
};

// FindFirstFileW writes by offset, so order and sizes must stay: 44 bytes precede cFileName, and
// with a 2-byte wchar_t the whole takes 592.
struct WIN32_FIND_DATAW {
    unsigned long dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    unsigned long nFileSizeHigh;
    unsigned long nFileSizeLow;
    unsigned long dwReserved0;
    unsigned long dwReserved1;
    wchar_t cFileName[260];
    wchar_t cAlternateFileName[14];
};

// Must be cast to the function's real signature before the call, as disable_fs_redirection does.
typedef void(WINAPI_CC *PROC_ADDRESS)(void);

KERNEL32_API wchar_t *WINAPI_CC GetCommandLineW(void);
KERNEL32_API __attribute__((noreturn)) void WINAPI_CC ExitProcess(unsigned exit_code);

KERNEL32_API void *WINAPI_CC GetProcessHeap(void);
KERNEL32_API void *WINAPI_CC HeapAlloc(void *heap, unsigned long flags, unsigned long bytes);
KERNEL32_API int WINAPI_CC HeapFree(void *heap, unsigned long flags, void *block);

// For the value "abc" a size query returns 4, terminator included, but a read that fits returns 3.
KERNEL32_API unsigned long WINAPI_CC GetEnvironmentVariableW(const wchar_t *name, wchar_t *buffer,
                                                             unsigned long size);

KERNEL32_API void *WINAPI_CC FindFirstFileW(const wchar_t *name, WIN32_FIND_DATAW *record);
KERNEL32_API int WINAPI_CC FindClose(void *handle);
// A result that fits returns its length without the terminator, so a return of capacity or more
// means nothing usable was stored.
KERNEL32_API unsigned long WINAPI_CC GetFullPathNameW(const wchar_t *path, unsigned long capacity,
                                                      wchar_t *result, wchar_t **final_component);

KERNEL32_API void *WINAPI_CC GetModuleHandleW(const wchar_t *name);
KERNEL32_API PROC_ADDRESS WINAPI_CC GetProcAddress(void *module, const char *name);

KERNEL32_API void *WINAPI_CC GetStdHandle(unsigned long which);
KERNEL32_API int WINAPI_CC WideCharToMultiByte(unsigned code_page, unsigned long flags,
                                               const wchar_t *text, int units, char *bytes,
                                               int size, const char *default_char,
                                               int *used_default);
KERNEL32_API unsigned long WINAPI_CC GetFileType(void *handle);
// Works on console handles only; output redirected to a file or pipe needs WriteFile, which counts
// bytes, not units.
KERNEL32_API int WINAPI_CC WriteConsoleW(void *handle, const wchar_t *text, unsigned long units,
                                         unsigned long *written, void *reserved);
KERNEL32_API int WINAPI_CC WriteFile(void *handle, const void *bytes, unsigned long count,
                                     unsigned long *written, void *overlapped);
