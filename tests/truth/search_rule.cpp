#include "search_rule.h"

#include <windows.h>

#include <vector>

#include "../support/reference_models.h"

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

namespace {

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

bool found(const std::wstring &path, bool from_list, rule_answer *answer)
{
    DWORD attributes;
    std::wstring stored;
    if (!matches(path, &attributes, &stored))
        return false;
    answer->file = path;
    answer->from_list = from_list;
    answer->runs_nothing = (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
                           stored.find(L'.') == std::wstring::npos;
    return true;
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

    rule_answer answer;
    // The earliest place wins; within a place the earlier candidate.
    for (const std::wstring &candidate : candidates)
        if (found(resolve(cwd, candidate), false, &answer))
            return answer;
    if (says_where_it_stands(c.typed))
        return answer;
    for (const std::wstring &element : reference_elements(c.path)) {
        if (element.empty())
            continue;
        std::wstring folder = resolve(cwd, element);
        for (const std::wstring &candidate : candidates)
            if (found(folder + L"\\" + candidate, true, &answer))
                return answer;
    }
    return answer;
}
