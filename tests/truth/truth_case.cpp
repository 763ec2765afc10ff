#include "truth_case.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "truth_random.h"

namespace {

std::wstring extension(std::mt19937 &rng)
{
    static const wchar_t *const EXTENSIONS[4] = {L".COM", L".EXE", L".BAT", L".CMD"};
    return random_case(rng, EXTENSIONS[rng() % 4]);
}

// One list element as a user may have written it.
std::wstring spelled(std::mt19937 &rng, std::wstring folder, bool has_blank)
{
    if (chance(rng, 20))
        std::replace(folder.begin(), folder.end(), L'\\', L'/');
    if (chance(rng, 20))
        folder += folder.find(L'/') != std::wstring::npos ? L'/' : L'\\';
    if (chance(rng, has_blank ? 40 : 15))
        folder = L"\"" + folder + L"\"";
    return folder;
}

std::wstring draw_path(std::mt19937 &rng, const truth_tree &tree, bool *empty_element)
{
    std::vector<std::wstring> elements;
    for (const wchar_t *folder : LIST_FOLDERS) {
        bool has_blank = std::wcschr(folder, L' ') != nullptr;
        if (chance(rng, 65))
            elements.push_back(spelled(rng, tree.dir->path(folder), has_blank));
    }
    // Relative elements, which the shell reads from the current folder.
    if (chance(rng, 20))
        elements.push_back(spelled(rng, L"rel", false));
    if (chance(rng, 15))
        elements.push_back(spelled(rng, L"..\\c", false));
    std::shuffle(elements.begin(), elements.end(), rng);

    std::wstring path;
    *empty_element = false;
    if (!elements.empty() && chance(rng, 3)) {
        path = L";";
        *empty_element = true;
    }
    for (size_t k = 0; k < elements.size(); k++) {
        if (k > 0) {
            path += L";";
            if (chance(rng, 3)) {
                path += L";";
                *empty_element = true;
            }
        }
        path += elements[k];
    }
    if (chance(rng, 20))
        path += L";";
    return path;
}

std::wstring draw_pathext(std::mt19937 &rng)
{
    std::vector<std::wstring> extensions = {L".COM", L".EXE", L".BAT", L".CMD"};
    std::shuffle(extensions.begin(), extensions.end(), rng);
    size_t count = 1 + rng() % extensions.size();
    std::wstring pathext;
    for (size_t k = 0; k < count; k++)
        pathext += (k ? L";" : L"") + random_case(rng, extensions[k]);
    return pathext;
}

std::wstring draw_typed(std::mt19937 &rng, const truth_tree &tree)
{
    std::wstring name = random_case(rng, tree.name);
    std::wstring folder = LIST_FOLDERS[rng() % 3];
    std::wstring root = tree.dir->root();
    std::wstring typed;
    switch (rng() % 9) {
    case 0:
    case 1:
        return name;
    case 2:
        return name + extension(rng);
    case 3:
        return name + L".v1";
    case 4:
        typed = L".\\" + name;
        break;
    case 5:
        typed = L"..\\" + folder + L"\\" + name;
        break;
    case 6:
        typed = root.substr(2) + L"\\" + folder + L"\\" + name;  // from the drive's root
        break;
    case 7:
        typed = root + L"\\" + folder + L"\\" + name;
        break;
    default:
        typed = L"sub\\" + name;
    }
    if (chance(rng, 25))
        typed += chance(rng, 20) ? std::wstring(L".v1") : extension(rng);
    return typed;
}

}  // namespace

truth_case draw_truth_case(std::mt19937 &rng, const truth_tree &tree)
{
    truth_case c;
    c.path = draw_path(rng, tree, &c.empty_element);
    c.pathext = draw_pathext(rng);
    c.typed = draw_typed(rng, tree);
    return c;
}
