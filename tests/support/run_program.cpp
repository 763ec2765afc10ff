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

static bool names_variable(const std::wstring &entry, const std::wstring &name)
{
    return entry.size() > name.size() && entry[name.size()] == L'=' &&
           CompareStringOrdinal(entry.c_str(), (int)name.size(), name.c_str(), (int)name.size(),
                                TRUE) == CSTR_EQUAL;
}

program_run run_program(const std::wstring &exe, const std::wstring &command_line,
                        const std::vector<std::wstring> &environment, const std::wstring &cwd,
                        output_to output)
{
    std::vector<std::wstring> variables = environment;
    bool has_system_root = false;
    for (const std::wstring &entry : variables)
        has_system_root = has_system_root || names_variable(entry, L"SystemRoot");
    if (!has_system_root) {
        wchar_t root[MAX_PATH];
        DWORD n = GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            variables.push_back(L"SystemRoot=" + std::wstring(root, n));
    }
    std::wstring block;
    for (const std::wstring &entry : variables)
        block += entry + L'\0';
    block += L'\0';
    if (variables.empty())
        block += L'\0';

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out_read, out_write, err_read, err_write;
    CreatePipe(&out_read, &out_write, &inherit, 0);
    CreatePipe(&err_read, &err_write, &inherit, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
    if (output == output_to::gone_reader) {
        CloseHandle(out_read);
        CloseHandle(err_read);
        out_read = err_read = nullptr;
    }

    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = output == output_to::nowhere ? nullptr : nul;
    si.hStdOutput = output == output_to::nowhere ? nullptr : output == output_to::nul ? nul : out_write;
    si.hStdError = output == output_to::nowhere ? nullptr : err_write;
    DWORD flags = CREATE_UNICODE_ENVIRONMENT | (output == output_to::nowhere       ? DETACHED_PROCESS
                                                : output == output_to::new_console ? CREATE_NEW_CONSOLE
                                                                                   : 0);
    PROCESS_INFORMATION pi = {};
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(0);

    program_run run;
    BOOL started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                  (void *)block.c_str(), cwd.empty() ? nullptr : cwd.c_str(), &si,
                                  &pi);
    run.start_error = started ? 0 : GetLastError();
    CloseHandle(out_write);
    CloseHandle(err_write);
    CloseHandle(nul);
    if (!started) {
        run.status = 0xDEADBEEF;
        run.err = "CreateProcessW failed";
    } else {
        if (out_read) {
            // Both pipes are drained at once, so neither can fill and stall it.
            std::thread err_reader([&] { run.err = drain(err_read); });
            run.out = drain(out_read);
            err_reader.join();
        }
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &run.status);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    if (out_read) {
        CloseHandle(out_read);
        CloseHandle(err_read);
    }
    return run;
}
