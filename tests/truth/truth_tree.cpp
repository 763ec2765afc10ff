#include "truth_tree.h"

#include <windows.h>

#include <set>

#include "truth_random.h"

const wchar_t *const LIST_FOLDERS[3] = {L"a", L"b b", L"c"};

namespace {

const wchar_t *const EXTENSIONS[4] = {L".com", L".exe", L".bat", L".cmd"};

// Every folder that may hold a candidate, relative to the tree.
const wchar_t *const PLACES[] = {L"cur",   L"cur\\rel", L"cur\\sub", L"a",
                                 L"b b",   L"c",        L"a\\sub",   L"c\\sub"};

void write_file(const std::wstring &path, const std::string &bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);
}

std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

}  // namespace

truth_tree make_truth_tree(std::mt19937 &rng, unsigned index, const std::wstring &probe,
                           wchar_t letter)
{
    truth_tree tree;
    tree.dir.reset(new temp_tree(std::wstring(L"ps truth ") + letter));
    // Eight letters at most, so that a short name is the name itself.
    tree.name = L"pq";
    for (int k = 0; k < 4; k++)
        tree.name += (wchar_t)(L'a' + rng() % 26);
    for (const wchar_t *place : PLACES)
        tree.dir->dir(place);
    tree.cwd = tree.dir->path(L"cur");

    unsigned serial = 0;
    for (const wchar_t *place : PLACES) {
        std::set<std::wstring> taken;  // lower case: names differ in more than case
        auto add = [&](const std::wstring &file_name) {
            std::wstring key = lower(file_name);
            if (!taken.insert(key).second)
                return std::wstring();
            std::wstring relative = std::wstring(place) + L"\\" + file_name;
            tree.entries.push_back(relative);
            return tree.dir->path(relative);
        };
        // The programs and scripts a name may run; the dotted stem serves
        // names typed with a dot, for which cmd adds extensions too.
        for (const std::wstring &stem : {tree.name, tree.name + L".v1"}) {
            if (!chance(rng, stem == tree.name ? 55 : 20))
                continue;
            for (int k = 0; k < 4; k++) {
                if (!chance(rng, 40))
                    continue;
                std::wstring path = add(stem + random_case(rng, EXTENSIONS[k]));
                if (path.empty())
                    continue;
                bool script = k >= 2;
                if (script) {
                    std::string token =
                        "TRUTH" + std::to_string(index) + "_" + std::to_string(++serial);
                    write_file(path, "@echo " + token + "\r\n");
                    tree.scripts[token] = path;
                } else {
                    CopyFileW(probe.c_str(), path.c_str(), FALSE);
                }
            }
        }
        // Entries that no shell runs but that the search rule counts.
        if (chance(rng, 10)) {
            std::wstring path = add(tree.name + random_case(rng, EXTENSIONS[rng() % 4]));
            if (!path.empty()) {
                CreateDirectoryW(path.c_str(), nullptr);
                tree.entries.back() += L"\\";
            }
        }
        if (chance(rng, 10)) {
            std::wstring path = add(tree.name);
            if (!path.empty())
                write_file(path, "");
        }
    }
    return tree;
}
