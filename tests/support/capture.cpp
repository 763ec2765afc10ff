/*
 * Swaps the process's standard output handle for a pipe while body runs, then drains the pipe into
 * a string.
 */
#include "capture.h"

#include <windows.h>

std::string capture_stdout(const std::function<int()> &body, int *result)
{
    HANDLE read_end, write_end;
    CreatePipe(&read_end, &write_end, nullptr, 1 << 20);
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, write_end);
    int r = body();
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    // With this write end open, the read loop below would wait forever after the last byte.
    CloseHandle(write_end);
    if (result)
        *result = r;

    std::string out;
    char chunk[4096];
    DWORD got;
    while (ReadFile(read_end, chunk, sizeof chunk, &got, nullptr) && got)
        out.append(chunk, got);
    CloseHandle(read_end);
    return out;
}
