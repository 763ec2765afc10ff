#include "platform.h"

#include <windows.h>

namespace {

// IsWow64Process2 tells the native machine (ARM64 as well as x64); it is
// new in Windows 10 1511 (its reference), so it is looked up rather than
// imported, and IsWow64Process answers where it is missing. Wine 8.0 and
// 10.0 have it (measured: native machine 0x8664 under WOW64 on x64).
USHORT native_machine()
{
    typedef BOOL(WINAPI * is_wow64_process2)(HANDLE, USHORT *, USHORT *);
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    auto query = (is_wow64_process2)(void *)GetProcAddress(kernel32, "IsWow64Process2");
    USHORT process = 0, native = 0;
    if (query && query(GetCurrentProcess(), &process, &native))
        return native;
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return wow64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
}

std::wstring directory_from(UINT (WINAPI *query)(LPWSTR, UINT))
{
    wchar_t dir[MAX_PATH];
    UINT n = query(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    while (n > 0 && dir[n - 1] == L'\\')
        n--;
    return std::wstring(dir, n);
}

// The system and the machine: "Wine 8.0, WOW64 on x64", "Windows 10.0
// build 22631, WOW64 on ARM64", "Windows ..., 32-bit". Under Wine the
// version is Wine's own: RtlGetVersion there gives the Windows version
// that the prefix imitates (measured: 6.1 build 7601 in Wine 8.0's prefix
// here, 10.0 build 19043 in Wine 10.0's), which says nothing of Wine.
std::string machine_description()
{
    std::string text;
    if (under_wine()) {
        text = "Wine " + wine_version();
    } else {
        // RtlGetVersion tells the true version (its reference); GetVersionEx
        // gives a program without a manifest that names the version 6.2,
        // Windows 8's, from Windows 8.1 on (GetVersionEx's reference).
        typedef LONG(WINAPI * rtl_get_version)(OSVERSIONINFOW *);
        auto query = (rtl_get_version)(void *)GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                                             "RtlGetVersion");
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof info;
        if (query)
            query(&info);
        text = "Windows " + std::to_string(info.dwMajorVersion) + "." +
               std::to_string(info.dwMinorVersion) + " build " + std::to_string(info.dwBuildNumber);
    }
    if (!under_wow64())
        return text + ", 32-bit";
    USHORT native = native_machine();
    return text + (native == IMAGE_FILE_MACHINE_ARM64   ? ", WOW64 on ARM64"
                   : native == IMAGE_FILE_MACHINE_AMD64 ? ", WOW64 on x64"
                                                        : ", WOW64 on machine " +
                                                              std::to_string(native));
}

}  // namespace

bool under_wine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool under_wow64()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::string wine_version()
{
    typedef const char *(__cdecl * version_query)();
    auto query = (version_query)(void *)GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                                       "wine_get_version");
    return query ? std::string(query()) : std::string();
}

std::string user_locale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    std::string text;
    for (const wchar_t *unit = name; *unit; unit++)
        text += (char)*unit;  // locale names are ASCII
    return text;
}

std::string expected_locale()
{
    char name[LOCALE_NAME_MAX_LENGTH] = {};
    DWORD n = GetEnvironmentVariableA("PATHSEEK_EXPECT_LOCALE", name, LOCALE_NAME_MAX_LENGTH);
    return n < LOCALE_NAME_MAX_LENGTH ? std::string(name, n) : std::string();
}

std::string platform_description()
{
    return machine_description() + ", user locale " + user_locale() + ", ANSI code page " +
           std::to_string(GetACP());
}

std::wstring windows_directory()
{
    return directory_from(GetWindowsDirectoryW);
}

std::wstring system_directory()
{
    return directory_from(GetSystemDirectoryW);
}

std::wstring started_system_directory()
{
    std::wstring wow64 = under_wow64() ? directory_from(GetSystemWow64DirectoryW) : std::wstring();
    return wow64.empty() ? system_directory() : wow64;
}
