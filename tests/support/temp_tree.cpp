#include "temp_tree.h"

#include <windows.h>

#include <bcrypt.h>

// Windows refuses to create a directory of more than 248 units, or any
// path of 260, without this form (its Maximum Path Length Limitation
// page); Wine does not (measured). Temporary folders are on a drive.
std::wstring long_form(const std::wstring &full)
{
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return full;
}

temp_tree::temp_tree(const std::wstring &prefix)
{
    // Trees may be made on several threads at once.
    static volatile LONG serial;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // TEMP may name the folder by its short name (that of a user name of
    // more than eight letters, say); the long name is taken where it fits.
    wchar_t long_temp[MAX_PATH];
    DWORD n = GetLongPathNameW(temp, long_temp, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        lstrcpyW(temp, long_temp);
    for (;;) {
        root_ = std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(InterlockedIncrement(&serial));
        // Only a name taken already is tried again: a name that cannot be
        // made leaves the tree unmade, and each entry then fails with the
        // system's error. Wine writes names in the Unix locale's character
        // set, and under the C locale or one that is not generated refuses
        // a letter beyond ASCII (measured, Wine 8.0: error 2); Windows'
        // NTFS stores names in Unicode (Microsoft's "Character Sets Used in
        // File Names"), so there any letter can be made.
        if (CreateDirectoryW(root_.c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
}

temp_tree::~temp_tree()
{
    remove_tree(root_);
}

std::wstring temp_tree::path(const std::wstring &relative) const
{
    return root_ + L"\\" + relative;
}

bool temp_tree::make_dir(const std::wstring &relative, unsigned long *error) const
{
    std::wstring full = path(relative);
    for (size_t k = root_.size() + 1; k <= full.size(); k++) {
        if (k < full.size() && full[k] != L'\\')
            continue;
        if (!CreateDirectoryW(long_form(full.substr(0, k)).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            *error = GetLastError();
            return false;
        }
    }
    return true;
}

std::wstring temp_tree::dir(const std::wstring &relative) const
{
    unsigned long ignored;
    make_dir(relative, &ignored);
    return path(relative);
}

std::wstring temp_tree::file(const std::wstring &relative) const
{
    size_t slash = relative.rfind(L'\\');
    if (slash != std::wstring::npos)
        dir(relative.substr(0, slash));
    std::wstring full = path(relative);
    HANDLE h = CreateFileW(long_form(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                           nullptr);
    CloseHandle(h);
    return full;
}

void remove_tree(const std::wstring &path)
{
    WIN32_FIND_DATAW record;
    HANDLE h = FindFirstFileW((long_form(path) + L"\\*").c_str(), &record);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = record.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            if (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(child);
            else
                DeleteFileW(long_form(child).c_str());
        } while (FindNextFileW(h, &record));
        FindClose(h);
    }
    RemoveDirectoryW(long_form(path).c_str());
}

std::wstring unshared_part()
{
    // The preferred generator needs no algorithm handle (BCryptGenRandom's
    // reference: Windows 7 and later).
    unsigned char bytes[8] = {};
    if (BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return std::wstring();
    const wchar_t digits[] = L"0123456789abcdef";
    std::wstring part;
    for (unsigned char byte : bytes) {
        part += digits[byte >> 4];
        part += digits[byte & 15];
    }
    return part;
}
