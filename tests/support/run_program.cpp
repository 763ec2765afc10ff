#include "run_program.h"

#include <windows.h>

#include <thread>

std::wstring program_path(const std::wstring &file_name)
{
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self, n);
    return dir.substr(0, dir.rfind(L'\\') + 1) + file_name;
}

static std::string drain(HANDLE pipe)
{
    std::string bytes;
    char chunk[4096];
    DWORD got;
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got)
        bytes.append(chunk, got);
    return bytes;
}

program_run run_program(const std::wstring &exe, const std::wstring &command_line,
                        const std::vector<std::wstring> &environment, const std::wstring &cwd)
{
    std::wstring block;
    for (const std::wstring &entry : environment)
        block += entry + L'\0';
    block += L'\0';
    if (environment.empty())
        block += L'\0';

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out_read, out_write, err_read, err_write;
    CreatePipe(&out_read, &out_write, &inherit, 0);
    CreatePipe(&err_read, &err_write, &inherit, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul;
    si.hStdOutput = out_write;
    si.hStdError = err_write;
    PROCESS_INFORMATION pi = {};
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(0);

    program_run run;
    BOOL started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE,
                                  CREATE_UNICODE_ENVIRONMENT, (void *)block.c_str(),
                                  cwd.empty() ? nullptr : cwd.c_str(), &si, &pi);
    CloseHandle(out_write);
    CloseHandle(err_write);
    CloseHandle(nul);
    if (!started) {
        run.status = 0xDEADBEEF;
        run.err = "CreateProcessW failed";
    } else {
        // Both pipes are drained at once, so neither can fill and stall it.
        std::thread err_reader([&] { run.err = drain(err_read); });
        run.out = drain(out_read);
        err_reader.join();
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &run.status);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(out_read);
    CloseHandle(err_read);
    return run;
}
