#include "truth_tree.h"

#include <windows.h>

#include <set>

#include "../support/code_page.h"
#include "truth_random.h"

const wchar_t *const LIST_FOLDERS[3] = {L"a", L"b b", L"c"};

// Measured as cmd's own under Wine 8.0 and 10.0 but break (Windows' cmd
// lists it, Wine's runs break.exe) and help (Wine's own; on Windows a
// program of System32, which the cases' PATH never holds).
const wchar_t *const OWN_COMMANDS[12] = {L"echo", L"dir",    L"break", L"help",
                                         L"ver",  L"set",    L"type",  L"verify",
                                         L"rem",  L"vol",    L"assoc", L"ftype"};

namespace {

const wchar_t *const EXTENSIONS[4] = {L".com", L".exe", L".bat", L".cmd"};

// Letters beyond ASCII whose case changes, lower case first; a tree takes
// one that the ANSI code page holds in both cases, so that the programs
// can print its files' names exactly.
const wchar_t LETTERS[][2] = {{L'\u00e9', L'\u00c9'}, {L'\u00fc', L'\u00dc'},
                              {L'\u0436', L'\u0416'}, {L'\u03b1', L'\u0391'},
                              {L'\u0142', L'\u0141'}};

// Letters without case, for a code page that holds none of the pairs:
// Hebrew alef (1255), Arabic alef (1256, which holds e acute but not its
// capital), Thai ko kai (874), katakana a and the ideograph for "middle"
// (the East Asian code pages, each of which holds a pair as well).
const wchar_t CASELESS[] = {L'\u05d0', L'\u0627', L'\u0e01', L'\u30a2', L'\u4e2d'};

// A current folder of MAX_PATH - 2 units is the deepest that a process
// can be started in. SetCurrentDirectory's documentation allows MAX_PATH
// - 2 units, since the system adds the final "\"; measured under Wine
// 8.0, CreateProcessW refuses a current folder of 259 units (c0000033),
// and one of 260 or more starts the process in the Windows folder.
constexpr size_t DEEPEST_CURRENT_FOLDER = MAX_PATH - 2;

// Every folder's name is kept well within the 255 units a file system
// allows.
constexpr size_t PART_LENGTH = 64;

// Five trees in ten are long, one is plain, one deep and three own, so
// that a run of 400 cases meets every length of a long folder and each of
// the twelve own names.
tree_kind kind_of(unsigned index)
{
    switch (index % 10) {
    case 0:
        return tree_kind::plain;
    case 2:
    case 5:
    case 8:
        return tree_kind::own;
    case 3:
        return tree_kind::deep;
    default:
        return tree_kind::long_folder;
    }
}

// The trees of kind before tree number index.
unsigned trees_before(unsigned index, tree_kind kind)
{
    unsigned before = 0;
    for (unsigned k = 0; k < index; k++)
        before += kind_of(k) == kind;
    return before;
}

// The joined length of the long folder of tree number index: the lengths
// from 255 to 265 in turn over the long trees of the run, the two on
// either side of the limit twice as often.
unsigned long_join_of(unsigned index)
{
    static const unsigned JOINS[] = {255, 256, 257, 258, 259, 259, 260,
                                     260, 261, 262, 263, 264, 265};
    return JOINS[trees_before(index, tree_kind::long_folder) % (sizeof JOINS / sizeof JOINS[0])];
}

// path, made exactly length units long by further folders of digits.
std::wstring padded(std::wstring path, size_t length)
{
    while (path.size() < length) {
        size_t room = length - path.size();
        if (room == 1) {
            path += L'x';  // one more unit for the last folder's name
            break;
        }
        path += L'\\';
        for (size_t k = 0; k < room - 1 && k < PART_LENGTH; k++)
            path += (wchar_t)(L'0' + k % 10);
    }
    return path;
}

// The system's text for an error, on one line, after its number.
std::wstring system_error(DWORD code)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, (LPWSTR)&text, 0, nullptr);
    std::wstring message = text ? text : L"";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return L"error " + std::to_wstring(code) + (message.empty() ? L"" : L", " + message);
}

// The first failure of a tree, with the path and the system's error: a
// file or folder that is missing would only make a case agree on "Not
// found".
void note_failure(truth_tree *tree, const wchar_t *what, const std::wstring &path, DWORD code)
{
    if (tree->error.empty())
        tree->error = std::wstring(L"could not ") + what + L" " + path + L": " + system_error(code);
}

// The files of the trees may lie deeper than MAX_PATH allows.
void write_file(truth_tree *tree, const std::wstring &path, const std::string &bytes)
{
    HANDLE h = CreateFileW(long_form(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                           nullptr);
    DWORD written = 0;
    if (h == INVALID_HANDLE_VALUE ||
        !WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr) ||
        written != bytes.size())
        note_failure(tree, L"write", path, GetLastError());
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

// "pq" and four letters; now and then one of them a letter beyond ASCII
// that the code page holds, one of a pair in either case, else the run's
// letter without case. Eight letters at most, so that a short name is the
// name itself.
std::wstring draw_name(std::mt19937 &rng, wchar_t run_letter, wchar_t *letter)
{
    std::wstring name = L"pq";
    for (int k = 0; k < 4; k++)
        name += (wchar_t)(L'a' + rng() % 26);
    *letter = 0;
    std::vector<wchar_t> held;
    for (const auto &pair : LETTERS)
        if (ansi_holds(std::wstring(pair, 2)))
            held.push_back(pair[rng() % 2]);
    if (held.empty() && run_letter)
        held.push_back(run_letter);
    if (!held.empty() && chance(rng, 50)) {
        *letter = held[rng() % held.size()];
        name[2 + rng() % 4] = *letter;
    }
    return name;
}

}  // namespace

wchar_t run_letter()
{
    for (const auto &pair : LETTERS)
        if (ansi_holds(std::wstring(pair, 2)))
            return pair[0];
    for (wchar_t letter : CASELESS)
        if (ansi_holds(std::wstring(1, letter)))
            return letter;
    return 0;
}

wchar_t other_case(wchar_t letter)
{
    for (const auto &pair : LETTERS)
        if (letter == pair[0] || letter == pair[1])
            return letter == pair[0] ? pair[1] : pair[0];
    return 0;
}

truth_tree make_truth_tree(std::mt19937 &rng, unsigned index, const std::wstring &probe,
                           wchar_t letter)
{
    truth_tree tree;
    tree.dir.reset(new temp_tree(letter ? std::wstring(L"ps truth ") + letter : L"ps truth"));
    tree_kind kind = kind_of(index);
    tree.name = draw_name(rng, letter, &tree.letter);
    if (kind == tree_kind::own) {
        tree.name = OWN_COMMANDS[trees_before(index, kind) % 12];
        tree.letter = 0;
    }
    size_t root = tree.dir->root().size();

    // Both kinds need room below the tree's root for a first folder of
    // four letters; a temporary folder that leaves too little makes the
    // tree a plain one. A deep tree's current folder ends in "\cur" too.
    auto room_below_root = [&](size_t length) {
        return length > root + 1 + 4 ? length - root - 1 : 0;
    };
    tree.cur = L"cur";
    size_t deep_room = room_below_root(DEEPEST_CURRENT_FOLDER - 4);
    if (kind == tree_kind::deep && deep_room)
        tree.cur = padded(L"deep", deep_room) + L"\\cur";
    else if (kind == tree_kind::deep)
        kind = tree_kind::plain;
    tree.cwd = tree.dir->path(tree.cur);
    if (kind == tree_kind::long_folder) {
        // The join is the folder, a "\" and the name with an extension.
        size_t long_room = room_below_root(long_join_of(index) - 1 - (tree.name.size() + 4));
        if (long_room)
            tree.long_folder = padded(L"long", long_room);
        else
            kind = tree_kind::plain;
    }

    const std::wstring places[] = {tree.cur,  tree.cur + L"\\rel", tree.cur + L"\\sub",
                                   L"a",      L"b b",              L"c",
                                   L"a\\sub", L"c\\sub",           tree.long_folder};
    // Each place's names in lower case: names differ in more than case.
    std::map<std::wstring, std::set<std::wstring>> taken;
    auto add = [&](const std::wstring &place, const std::wstring &file_name) {
        if (!taken[place].insert(lower(file_name)).second)
            return std::wstring();
        std::wstring relative = place + L"\\" + file_name;
        tree.entries.push_back(relative);
        return tree.dir->path(relative);
    };
    // A folder named like a candidate, which no shell runs but the search
    // rule counts as a hit.
    auto add_folder = [&](const std::wstring &place) {
        std::wstring path = add(place, tree.name + random_case(rng, EXTENSIONS[rng() % 4]));
        if (path.empty())
            return;
        if (!CreateDirectoryW(long_form(path).c_str(), nullptr))
            note_failure(&tree, L"make the folder", path, GetLastError());
        tree.entries.back() += L"\\";
    };
    // One list folder of a plain or deep tree always holds such a folder,
    // so that every run has cases where a shell meets one.
    std::wstring folder_place;
    if (kind == tree_kind::plain || kind == tree_kind::deep)
        folder_place = LIST_FOLDERS[rng() % 3];
    unsigned serial = 0;
    auto add_runnable = [&](const std::wstring &place, const std::wstring &file_name, bool script) {
        std::wstring path = add(place, file_name);
        if (path.empty())
            return;
        if (script) {
            std::string token = "TRUTH" + std::to_string(index) + "_" + std::to_string(++serial);
            write_file(&tree, path, "@echo " + token + "\r\n");
            tree.scripts[token] = path;
        } else if (!CopyFileW(probe.c_str(), long_form(path).c_str(), FALSE)) {
            note_failure(&tree, L"copy the probe to", path, GetLastError());
        }
    };

    for (const std::wstring &place : places) {
        if (place.empty())
            continue;
        unsigned long code = 0;
        if (!tree.dir->make_dir(place, &code))
            note_failure(&tree, L"make the folder", tree.dir->path(place), code);
        // In a deep tree nothing lies where a name is tried as it stands:
        // whatever is in the current folder lies deeper than MAX_PATH. A
        // long tree's current folder holds nothing either, so that its
        // cases reach the list; nor does an own tree's, so that PATH and
        // PATHEXT alone decide whether its name is found.
        bool in_cwd = place == tree.cur || place == tree.cur + L"\\sub";
        if (place == tree.long_folder || (kind != tree_kind::plain && in_cwd))
            continue;
        if (place == folder_place)
            add_folder(place);
        // The programs and scripts a name may run; the dotted stem serves
        // names typed with a dot, for which cmd adds extensions too. An own
        // name is typed bare or with an extension alone.
        for (const std::wstring &stem : {tree.name, tree.name + L".v1"}) {
            if (kind == tree_kind::own && stem != tree.name)
                continue;
            if (!chance(rng, stem == tree.name ? 55 : 20))
                continue;
            for (int k = 0; k < 4; k++)
                if (chance(rng, 40))
                    add_runnable(place, stem + random_case(rng, EXTENSIONS[k]), k >= 2);
        }
        // Now and then another folder named like a candidate. Not in a
        // long or an own tree: there the shell's way with it and its limit,
        // or its own command, would both decide a case.
        if (kind != tree_kind::long_folder && kind != tree_kind::own && chance(rng, 10))
            add_folder(place);
    }
    // An own tree's name is found through some list folder.
    if (kind == tree_kind::own) {
        bool on_list = false;
        for (const std::wstring &entry : tree.entries)
            for (const wchar_t *folder : LIST_FOLDERS)
                on_list = on_list || entry.substr(0, entry.rfind(L'\\')) == folder;
        if (!on_list) {
            int k = (int)(rng() % 4);
            add_runnable(LIST_FOLDERS[rng() % 3], tree.name + random_case(rng, EXTENSIONS[k]),
                         k >= 2);
        }
    }

    // The long folder's files, and the same names in a list folder of the
    // usual kind, which answers where the long one is passed over.
    if (kind == tree_kind::long_folder) {
        std::vector<int> kinds;
        for (int k = 0; k < 4; k++)
            if (chance(rng, 60))
                kinds.push_back(k);
        if (kinds.empty())
            kinds.push_back(rng() % 4);
        tree.twin = LIST_FOLDERS[rng() % 3];
        for (int k : kinds) {
            std::wstring file_name = tree.name + random_case(rng, EXTENSIONS[k]);
            add_runnable(tree.long_folder, file_name, k >= 2);
            add_runnable(tree.twin, file_name, k >= 2);
        }
    }
    tree.kind = kind;
    return tree;
}
