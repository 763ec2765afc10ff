#include "search_rule.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "../support/reference_models.h"
#include "../support/temp_tree.h"

std::wstring last_part(const std::wstring &name)
{
    size_t cut = name.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? name : name.substr(cut + 1);
}

bool says_where_it_stands(const std::wstring &name)
{
    if (name.empty())
        return false;
    if (name[0] == L'\\' || name[0] == L'/' || (name.size() > 1 && name[1] == L':'))
        return true;
    size_t first_end = name.find_first_of(L"\\/");
    std::wstring first = name.substr(0, first_end);
    return first == L"." || first == L"..";
}

std::wstring resolve(const std::wstring &cwd, const std::wstring &name)
{
    bool separator = !name.empty() && (name[0] == L'\\' || name[0] == L'/');
    if ((name.size() > 1 && name[1] == L':') || (separator && name.size() > 1 &&
                                                 (name[1] == L'\\' || name[1] == L'/')))
        return name;
    if (separator)
        return cwd.substr(0, 2) + name;
    return cwd + L"\\" + name;
}

std::wstring full_path(const std::wstring &path)
{
    std::vector<wchar_t> full(32768);
    DWORD n = GetFullPathNameW(path.c_str(), (DWORD)full.size(), full.data(), nullptr);
    return n > 0 && n < full.size() ? std::wstring(full.data(), n) : path;
}

namespace {

// The units a path may have, its terminator not counted: pathseek's
// result buffer holds MAX_PATH units.
constexpr size_t LONGEST_PATH = MAX_PATH - 1;

// A match of any kind, as the rule counts it; *attributes tells which.
bool matches(const std::wstring &path, DWORD *attributes, std::wstring *stored)
{
    WIN32_FIND_DATAW record;
    HANDLE h = FindFirstFileW(path.c_str(), &record);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    *attributes = record.dwFileAttributes;
    *stored = record.cFileName;
    return true;
}

// Whether a file lies at the full path, however long it is.
bool lies_at(const std::wstring &full)
{
    DWORD attributes;
    std::wstring stored;
    return matches(long_form(full), &attributes, &stored);
}

// Where one candidate is found: -1 where it stands, n under the n-th
// element, 0 nowhere; *path its full path.
int search_candidate(const truth_case &c, const std::wstring &cwd,
                     const std::vector<std::wstring> &elements, const std::wstring &candidate,
                     std::wstring *path, rule_answer *answer)
{
    // Each probe goes to the full path: the system completes pathseek's
    // relative ones from the current folder, and shows or hides a path
    // that long to either alike.
    DWORD attributes;
    std::wstring stored;
    *path = full_path(resolve(cwd, candidate));
    if (matches(*path, &attributes, &stored))
        return -1;
    if (says_where_it_stands(c.typed))
        return 0;
    for (size_t k = 0; k < elements.size(); k++) {
        int number = (int)k + 1;
        const std::wstring &element = elements[k];
        if (element.empty())
            continue;
        size_t join = element.size() + 1 + candidate.size();
        *path = full_path(resolve(cwd, element + L"\\" + candidate));
        answer->longest_join = std::max({answer->longest_join, join, path->size()});
        // An element passed over for its length counts whatever it holds:
        // pathseek goes on where a shell may stop. A full path too long
        // counts where a file lies there, which the system may not even
        // show a program that is not long-path aware.
        bool set_aside = join > LONGEST_PATH || (path->size() > LONGEST_PATH && lies_at(*path));
        if (set_aside && (!answer->limit_element || number < answer->limit_element))
            answer->limit_element = number;
        if (join > LONGEST_PATH || !matches(*path, &attributes, &stored))
            continue;
        // The first element that holds the name ends the search, also when
        // its full path does not fit.
        return path->size() > LONGEST_PATH ? 0 : number;
    }
    return 0;
}

void take(const std::wstring &path, int element, rule_answer *answer)
{
    DWORD attributes = 0;
    std::wstring stored;
    matches(path, &attributes, &stored);
    answer->file = path;
    answer->element = element;
    answer->from_list = element > 0;
    answer->runs_nothing = (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
                           stored.find(L'.') == std::wstring::npos;
}

}  // namespace

rule_answer search_rule(const truth_case &c, const std::wstring &cwd)
{
    std::vector<std::wstring> candidates;
    if (last_part(c.typed).find(L'.') != std::wstring::npos)
        candidates.push_back(c.typed);
    else
        for (const std::wstring &extension : reference_tokens(c.pathext))
            candidates.push_back(c.typed + extension);

    // Each candidate is searched on its own; the one found at the earliest
    // place wins (where it stands before every element), the earlier one
    // on a tie.
    std::vector<std::wstring> elements = reference_elements(c.path);
    rule_answer answer;
    bool found = false;
    for (const std::wstring &candidate : candidates) {
        std::wstring path;
        int place = search_candidate(c, cwd, elements, candidate, &path, &answer);
        if (place != 0 && (!found || place < answer.element)) {
            take(path, place, &answer);
            found = true;
        }
    }
    return answer;
}
