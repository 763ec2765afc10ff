#include "temp_tree.h"

#include <windows.h>

temp_tree::temp_tree()
{
    static unsigned serial;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    for (;;) {
        root_ = std::wstring(temp) + L"ps" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++serial);
        if (CreateDirectoryW(root_.c_str(), nullptr))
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

std::wstring temp_tree::dir(const std::wstring &relative) const
{
    std::wstring full = path(relative);
    for (size_t k = root_.size() + 1; k <= full.size(); k++)
        if (k == full.size() || full[k] == L'\\')
            CreateDirectoryW(full.substr(0, k).c_str(), nullptr);
    return full;
}

std::wstring temp_tree::file(const std::wstring &relative) const
{
    size_t slash = relative.rfind(L'\\');
    if (slash != std::wstring::npos)
        dir(relative.substr(0, slash));
    std::wstring full = path(relative);
    HANDLE h = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
    return full;
}

void remove_tree(const std::wstring &path)
{
    WIN32_FIND_DATAW record;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &record);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = record.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            if (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(h, &record));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}
