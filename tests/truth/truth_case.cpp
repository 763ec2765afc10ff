#include "truth_case.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "../support/reference_models.h"
#include "search_rule.h"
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

const wchar_t CLASSIC_PATHEXT[] = L".COM;.EXE;.BAT;.CMD";

// Far more draws than an own tree needs to find a file of its name, or
// none: each list folder is on PATH two times in three, and at least one
// holds a file of the name.
constexpr unsigned MOST_OWN_DRAWS = 200;

std::wstring draw_path(std::mt19937 &rng, const truth_tree &tree, bool *long_on_path)
{
    // Each element with the folder it names, relative to the tree.
    std::vector<std::pair<std::wstring, std::wstring>> drawn;
    for (const wchar_t *folder : LIST_FOLDERS) {
        bool has_blank = std::wcschr(folder, L' ') != nullptr;
        if (chance(rng, 65))
            drawn.push_back({folder, spelled(rng, tree.dir->path(folder), has_blank)});
    }
    // A long folder mostly comes before the folder that holds its files
    // too. Spelled from the current folder, its join with the name is
    // short but its full path is not.
    *long_on_path = !tree.long_folder.empty() && chance(rng, 85);
    if (*long_on_path) {
        std::wstring folder = chance(rng, 35) ? L"..\\" + tree.long_folder
                                              : tree.dir->path(tree.long_folder);
        drawn.push_back({tree.long_folder, spelled(rng, folder, false)});
    }
    // Relative elements, which the shell reads from the current folder.
    if (chance(rng, 20))
        drawn.push_back({tree.cur + L"\\rel", spelled(rng, L"rel", false)});
    if (chance(rng, 15))
        drawn.push_back({L"c", spelled(rng, L"..\\c", false)});
    std::shuffle(drawn.begin(), drawn.end(), rng);
    auto place = [&](const std::wstring &folder) {
        for (size_t k = 0; k < drawn.size(); k++)
            if (drawn[k].first == folder)
                return k;
        return drawn.size();
    };
    size_t long_at = place(tree.long_folder), twin_at = place(tree.twin);
    if (long_at < drawn.size() && twin_at < long_at && chance(rng, 80))
        std::swap(drawn[long_at], drawn[twin_at]);
    std::vector<std::wstring> elements;
    for (const auto &element : drawn)
        elements.push_back(element.second);

    // Now and then an empty element: a leading or a doubled ";".
    std::wstring path;
    if (!elements.empty() && chance(rng, 3))
        path = L";";
    for (size_t k = 0; k < elements.size(); k++) {
        if (k > 0)
            path += chance(rng, 3) ? L";;" : L";";
        path += elements[k];
    }
    if (chance(rng, 20))
        path += L";";
    return path;
}

// A quarter are the classic list, the one pathseek-ed1.exe always takes.
std::wstring draw_pathext(std::mt19937 &rng)
{
    if (chance(rng, 25))
        return random_case(rng, CLASSIC_PATHEXT);
    std::vector<std::wstring> extensions = {L".COM", L".EXE", L".BAT", L".CMD"};
    std::shuffle(extensions.begin(), extensions.end(), rng);
    size_t count = 1 + rng() % extensions.size();
    std::wstring pathext;
    for (size_t k = 0; k < count; k++)
        pathext += (k ? L";" : L"") + random_case(rng, extensions[k]);
    return pathext;
}

// The name in random case; its letter beyond ASCII, where it has one with
// a case, in the other case half of the time (*letter_in_other_case
// tells).
std::wstring draw_name(std::mt19937 &rng, const truth_tree &tree, bool *letter_in_other_case)
{
    std::wstring name = random_case(rng, tree.name);
    *letter_in_other_case = other_case(tree.letter) != 0 && chance(rng, 50);
    if (*letter_in_other_case)
        std::replace(name.begin(), name.end(), tree.letter, other_case(tree.letter));
    return name;
}

std::wstring draw_typed(std::mt19937 &rng, const truth_tree &tree, const std::wstring &pathext,
                        own_name form, int mixture, truth_case *c)
{
    std::wstring name = draw_name(rng, tree, &c->letter_in_other_case);
    // One of cmd's own commands: bare, in any case, or with one of the
    // extensions that cmd would add.
    if (tree.kind == tree_kind::own) {
        std::vector<std::wstring> extensions = reference_tokens(pathext);
        if (mixture > 0)
            name = alternating(tree.name, mixture == 1);
        c->own = form;
        // cmd matches the name without its extension; measured in the
        // user's locale as lstrcmpiW matches (shell_ways.cpp).
        c->own_in_locale = lstrcmpiW(name.c_str(), tree.name.c_str()) == 0;
        if (c->own == own_name::bare)
            return name;
        return name + random_case(rng, extensions[rng() % extensions.size()]);
    }
    // Half of a long tree's names are drawn here, typed plain or with an
    // extension, so that they are searched through the list, where the
    // long folder stands; with those of the draws below that type a name
    // so too, about two thirds are typed so, and seven in nine reach the
    // list.
    if (!tree.long_folder.empty() && chance(rng, 50))
        return chance(rng, 70) ? name : name + extension(rng);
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

truth_case draw_truth_case(std::mt19937 &rng, const truth_tree &tree, unsigned slot)
{
    // An own tree's cases type the name bare and with an extension in
    // turn, a pair at a time; the search finds a file of it in the first,
    // third and fifth pair and none in the second and fourth, so that each
    // form is decided where a file lies and where none does. A case is
    // drawn again until the search finds what its slot asks, the last
    // draw kept if none does.
    own_name form = slot % 2 == 0 ? own_name::bare : own_name::with_extension;
    bool found_wanted = slot / 2 % 2 == 0;
    // Each pair types the name in one mixture of case: the second and
    // third alternating from upper case, the first and fourth from lower
    // case, the fifth at random, so that each alternation meets a file
    // and none.
    static const int MIXTURES[5] = {2, 1, 1, 2, 0};
    int mixture = MIXTURES[slot / 2 % 5];
    for (unsigned tries = 1;; tries++) {
        truth_case c;
        c.path = draw_path(rng, tree, &c.long_on_path);
        c.pathext = draw_pathext(rng);
        c.typed = draw_typed(rng, tree, c.pathext, form, mixture, &c);
        if (tree.kind != tree_kind::own || tries == MOST_OWN_DRAWS ||
            search_rule(c, tree.cwd).file.empty() != found_wanted)
            return c;
    }
}

bool classic_pathext(const std::wstring &pathext)
{
    return CompareStringOrdinal(pathext.c_str(), (int)pathext.size(), CLASSIC_PATHEXT, -1,
                                TRUE) == CSTR_EQUAL;
}
