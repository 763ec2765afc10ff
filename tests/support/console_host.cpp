// A console for one run of a program, whose screen the tests read back.
//
//     console_host.exe [--write-only] PROGRAM COMMAND-LINE...
//
// Meant to be started with a console of its own (CREATE_NEW_CONSOLE) and
// its standard output on a pipe. It starts PROGRAM with the rest of its
// own command line as the raw command line, its environment, and the
// console's screen buffer as standard output and error (with --write-only
// through a handle opened for writing alone), then writes to its standard
// output, in UTF-8: "status N", "code page N" (the console's output code
// page), "width N", "mode N" (1 when GetConsoleMode accepts the program's
// handle, else 0 and the error), and then every cell that the program
// wrote, row after row, up to the cursor. Ends with 0, or 2 when it has no
// console to give.
#include <windows.h>

#include <string>

namespace {

void put(HANDLE out, const std::wstring &text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr,
                                nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    DWORD written;
    WriteFile(out, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
}

// The rest of the command line after its first two arguments (this
// program and PROGRAM), which the caller quotes only when they need it.
const wchar_t *skip_arguments(const wchar_t *line, int count)
{
    for (int k = 0; k < count; k++) {
        while (*line == L' ')
            line++;
        wchar_t closing = L' ';
        if (*line == L'"') {
            closing = L'"';
            line++;
        }
        while (*line && *line != closing)
            line++;
        if (*line)
            line++;
    }
    while (*line == L' ')
        line++;
    return line;
}

}  // namespace

int main()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    int argc;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool write_only = argc > 1 && std::wstring(argv[1]) == L"--write-only";
    int program = write_only ? 2 : 1;
    if (argc <= program) {
        put(out, L"usage: console_host [--write-only] PROGRAM COMMAND-LINE...\n");
        return 2;
    }
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    DWORD mode;
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleMode(screen, &mode)) {
        put(out, L"no console: error " + std::to_wstring(GetLastError()) + L"\n");
        return 2;
    }

    HANDLE given = screen;
    if (write_only)
        given = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr);
    std::wstring mode_report = GetConsoleMode(given, &mode)
                                   ? L"1"
                                   : L"0 error " + std::to_wstring(GetLastError());

    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = given;
    si.hStdError = given;
    std::wstring line = skip_arguments(GetCommandLineW(), program + 1);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(argv[program], &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi)) {
        put(out, L"cannot start: error " + std::to_wstring(GetLastError()) + L"\n");
        return 2;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(screen, &info);
    DWORD cells = (DWORD)info.dwCursorPosition.Y * info.dwSize.X + info.dwCursorPosition.X;
    std::wstring shown(cells, L'\0');
    DWORD read = 0;
    COORD origin = {0, 0};
    if (cells)
        ReadConsoleOutputCharacterW(screen, &shown[0], cells, origin, &read);
    shown.resize(read);
    put(out, L"status " + std::to_wstring(status) + L"\ncode page " +
                 std::to_wstring(GetConsoleOutputCP()) + L"\nwidth " +
                 std::to_wstring(info.dwSize.X) + L"\nmode " + mode_report + L"\n" + shown);
    return 0;
}
