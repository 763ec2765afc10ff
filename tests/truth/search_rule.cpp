#include "search_rule.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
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
    // Most paths fit a small buffer; the tables ask for many of them.
    wchar_t small[2 * MAX_PATH];
    DWORD n = GetFullPathNameW(path.c_str(), (DWORD)(sizeof small / sizeof small[0]), small,
                               nullptr);
    if (n > 0 && n < sizeof small / sizeof small[0])
        return std::wstring(small, n);
    std::vector<wchar_t> full(32768);
    n = GetFullPathNameW(path.c_str(), (DWORD)full.size(), full.data(), nullptr);
    return n > 0 && n < full.size() ? std::wstring(full.data(), n) : path;
}

probe_result system_probe(const std::wstring &full, bool past_limit)
{
    probe_result result;
    WIN32_FIND_DATAW record;
    HANDLE h = FindFirstFileW((past_limit ? long_form(full) : full).c_str(), &record);
    if (h == INVALID_HANDLE_VALUE)
        return result;
    FindClose(h);
    result.found = true;
    result.folder = (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return result;
}

file_probe remembering(const file_probe &probe)
{
    // Hashed: the paths share long beginnings, which ordered keys compare
    // over and over.
    using asked_once = std::unordered_map<std::wstring, probe_result>;
    auto seen = std::make_shared<std::pair<asked_once, asked_once>>();
    return [probe, seen](const std::wstring &full, bool past_limit) {
        asked_once &asked = past_limit ? seen->second : seen->first;
        auto known = asked.find(full);
        if (known != asked.end())
            return known->second;
        return asked[full] = probe(full, past_limit);
    };
}

namespace {

// The units a path may have, its terminator not counted: pathseek's
// result buffer holds MAX_PATH units.
constexpr size_t LONGEST_PATH = MAX_PATH - 1;

struct candidate {
    std::wstring name;
    bool extension_added;
    // Joined where Wine's limit counts, but never a hit: a dotted name
    // that the shell tries as typed alone, while Wine's cmd, whose limit
    // this is, also joins it with each extension (measured). Windows' cmd
    // is never offered that limit: Microsoft documents none of it.
    bool joined_only;
};

bool ends_with(const std::wstring &text, const wchar_t *tail)
{
    size_t n = wcslen(tail);
    return text.size() >= n && CompareStringOrdinal(text.c_str() + text.size() - n, (int)n, tail,
                                                    (int)n, TRUE) == CSTR_EQUAL;
}

bool wine_limit(const rule_ways &ways)
{
    way limit = ways[choice::limit];
    return limit == way::wine_8_0_limit || limit == way::wine_10_0_limit;
}

// The list elements searched before the first empty one (a leading ";" or
// two in a row; a trailing one ends nothing), counted as the search counts
// them.
size_t elements_before_empty(const std::wstring &path)
{
    std::vector<std::wstring> pieces = reference_tokens(path);
    size_t before = 0;
    for (size_t k = 0; k + 1 < pieces.size(); k++) {
        if (pieces[k].empty())
            return before;
        before++;
    }
    return before + 1;
}

// Whether what follows list element number in PATH, after its ";", is one
// element written plainly: no further ";" and no quote.
bool plain_element_follows(const std::wstring &path, int number)
{
    std::vector<std::wstring> pieces = reference_tokens(path);
    int seen = 0;
    for (size_t k = 0; k < pieces.size(); k++)
        if (!pieces[k].empty() && ++seen == number)
            return k + 2 == pieces.size() && !pieces[k + 1].empty() &&
                   pieces[k + 1].find(L'"') == std::wstring::npos;
    return false;
}

// What Wine's cmd does with a candidate whose join reaches MAX_PATH units
// (measured, below); Microsoft documents nothing of Windows' cmd there.
enum class wine_step { sees, passes_over, stops, stops_where_none_lies };

// Measured under Wine 8.0 and 10.0 with names of six letters and
// extensions of four, in list folders (absolute and relative, with and
// without a trailing "\") and in the current folder, each holding a file
// of each extension, no such file, or not there at all, at joins of 250 to
// 275 units, and PATHs of two to four elements. Both versions join cmd's
// own candidates: a dotted name as typed and then with each extension.
// "kept" counts the folder's full path with its trailing "\", a "\" and
// the candidate; "full" the join's full path, where no "\" is doubled.
//
// 8.0 goes by kept. From 260 to 264 units it runs a .bat or .cmd there,
// ends the search with nothing (status 9009) at a .com or .exe, and goes
// on past a folder that holds neither; from 265 to 269 it goes on past
// whatever lies there; at 270 and more it ends the search at a file and
// goes on past none. A name typed with its extension (pqabcd.bat) has no
// such steps: where it lies, a .bat or .cmd runs and a .com or .exe ends
// the search at every join past 259 units, and where it does not, the
// folder is passed over (measured from 255 to 275, the folder with and
// without a trailing "\", the file there or only in a later folder). A
// list folder whose full path reaches 260 units ends the search with
// "File name is too long." on standard error.
//
// 10.0 runs a file whose full join fits 259 units, and from 260 to 263
// does as 8.0 does (status 6 at a .com or .exe). A folder that holds
// neither it goes on past, but where the folder holds no candidate at
// all and its kept join is 263, the rest of PATH then counts as one
// folder: the search goes on only where what follows the element's ";"
// is one element written plainly (measured at 262 to 264 for a name
// typed bare and a dotted name given extensions, the folder L with and
// without a trailing "\", C a later folder: L;C, L;C\, L;..\c and "L";C
// run C's file; L;"C", L;;C, L;C;, L;C\; and L;C;D run nothing,
// status 9009). A place whose full path, its trailing "\" kept, joined
// with "\" and the name as typed reaches 260 units ends the search with
// nothing (status 9009) whatever it holds: the current folder for a name
// without a folder part, and every list folder.
//
// Microsoft documents no such limit of Windows' cmd, so there these ways
// are never offered.
// as_typed: the candidate is the name as typed, no extension added;
// plain_rest: one element written plainly follows the place.
wine_step wine_limit_step(way limit, size_t kept, size_t full, bool lies, bool script,
                          bool as_typed, bool plain_rest)
{
    if (limit == way::wine_8_0_limit) {
        if (!lies || (kept >= 265 && kept < 270 && !as_typed))
            return wine_step::passes_over;
        return script && (kept < 265 || as_typed) ? wine_step::sees : wine_step::stops;
    }
    // Wine 10.0's stop at 263, measured as above; Windows' cmd, of which
    // Microsoft documents no such stop, is never offered this way.
    if (!lies)
        return kept == 263 && !plain_rest ? wine_step::stops_where_none_lies
                                          : wine_step::passes_over;
    if (full < MAX_PATH)
        return wine_step::sees;
    return script && full < 264 ? wine_step::sees : wine_step::stops;
}

bool wine_stops_at_place(way limit, const truth_case &c, int number, const std::wstring &folder)
{
    if (limit == way::wine_8_0_limit)
        return number > 0 && folder.size() >= MAX_PATH;
    if (limit != way::wine_10_0_limit)
        return false;
    if (number < 0 && c.typed.find_first_of(L"\\/") != std::wstring::npos)
        return false;
    return folder.size() + 1 + c.typed.size() >= MAX_PATH;
}

// What a place shows of one candidate under the limit's way, or that the
// search ends there.
enum class at_limit { look, passed_over, ends_search };

// The limit as pathseek has it, or stopping wherever it sets a place
// aside, or none at all. A shell that stops takes the current folder as
// it takes a list folder, its join the name joined to it as written;
// pathseek looks there whatever the length.
at_limit limit_step(way limit, bool list_place, size_t join, const std::wstring &path,
                    const file_probe &probe, bool *candidate_ended)
{
    bool too_long = join > LONGEST_PATH;
    if (limit == way::sees_past_limit || (!too_long && path.size() <= LONGEST_PATH))
        return at_limit::look;
    // It takes what the system shows there.
    if (limit == way::rule && !list_place)
        return at_limit::look;
    // A file past 259 units, which the system may not even show a program
    // that is not long-path aware.
    bool lies = probe(path, true).found;
    if (limit == way::stops_at_limit && (too_long || lies))
        return at_limit::ends_search;
    // A hit that the system shows but that does not fit ends that
    // candidate's search.
    if (!too_long && lies && probe(path, false).found)
        *candidate_ended = true;
    return at_limit::passed_over;
}

// Whether cmd takes the name typed for one of its own names.
bool own_name_matched(const truth_case &c, const rule_ways &ways)
{
    return c.own != own_name::no && (ways[choice::own_compare] == way::rule || c.own_in_locale);
}

// The candidates are looked for place by place, where the name stands
// first and then under each element; within a place in their order. So
// the one found at the earliest place wins, the earlier one on a tie.
rule_answer walk(const truth_case &c, const std::wstring &cwd,
                 const std::vector<candidate> &candidates, const rule_ways &ways,
                 const file_probe &probe)
{
    rule_answer answer;
    if (own_name_matched(c, ways) && ways[choice::own_command] == way::runs_own_command) {
        answer.own_command = true;
        return answer;
    }
    const way limit = ways[choice::limit], folder_way = ways[choice::folder];
    std::vector<std::wstring> elements = reference_elements(c.path);
    size_t searched = elements.size();
    bool folder_part = c.typed.find_first_of(L"\\/") != std::wstring::npos;
    if (says_where_it_stands(c.typed) ||
        (ways[choice::relative] == way::where_it_stands && folder_part))
        searched = 0;
    if (ways[choice::empty_element] == way::ends_at_empty_element)
        searched = std::min(searched, elements_before_empty(c.path));

    // A candidate whose hit does not fit is looked for no further.
    std::vector<bool> ended(candidates.size());
    for (int number = -1; number <= (int)searched; number++) {
        if (number == 0)
            continue;
        std::wstring element = number > 0 ? elements[number - 1] : std::wstring();
        if (number > 0 && element.empty())
            continue;
        std::wstring folder = number > 0 ? full_path(resolve(cwd, element)) : cwd;
        if (wine_stops_at_place(limit, c, number, folder))
            return rule_answer();
        bool stops_after_place = false;
        for (size_t k = 0; k < candidates.size(); k++) {
            if (ended[k])
                continue;
            const std::wstring &name = candidates[k].name;
            std::wstring written = number > 0 ? element + L"\\" + name : name;
            std::wstring path = full_path(resolve(cwd, written));
            if (number > 0) {
                size_t join = element.size() + 1 + name.size();
                answer.longest_join = std::max({answer.longest_join, join, path.size()});
            }
            probe_result seen;
            if (wine_limit(ways)) {
                size_t kept = number > 0 ? folder.size() + 1 + name.size() : path.size();
                seen = probe(path, true);
                if (kept > LONGEST_PATH || path.size() > LONGEST_PATH) {
                    bool script = ends_with(name, L".bat") || ends_with(name, L".cmd");
                    bool as_typed = !candidates[k].extension_added;
                    bool plain_rest = plain_element_follows(c.path, number);
                    wine_step step = wine_limit_step(limit, kept, path.size(), seen.found, script,
                                                     as_typed, plain_rest);
                    if (step == wine_step::stops)
                        return rule_answer();
                    if (step == wine_step::stops_where_none_lies)
                        stops_after_place = true;
                    if (step != wine_step::sees)
                        continue;
                }
                if (candidates[k].joined_only)
                    continue;
            } else {
                bool candidate_ended = false;
                size_t join = number > 0 ? element.size() + 1 + name.size()
                                         : resolve(cwd, written).size();
                at_limit step = limit_step(limit, number > 0, join, path, probe, &candidate_ended);
                ended[k] = candidate_ended;
                if (step == at_limit::ends_search)
                    return rule_answer();
                if (step == at_limit::passed_over)
                    continue;
                seen = probe(path, limit == way::sees_past_limit);
            }
            if (!seen.found)
                continue;
            // A folder is nothing a shell runs.
            if (folder_way == way::passed_over && seen.folder)
                continue;
            if (folder_way == way::ends_search && seen.folder)
                return rule_answer();
            if (ways[choice::letter] == way::misses_letter && c.letter_in_other_case &&
                candidates[k].extension_added)
                continue;
            answer.file = path;
            answer.from_list = number > 0;
            return answer;
        }
        if (stops_after_place)
            return rule_answer();
    }
    return answer;
}

}  // namespace

rule_answer search_rule(const truth_case &c, const std::wstring &cwd, const rule_ways &ways,
                        const file_probe &probe)
{
    // A dotted last part is tried as typed alone. Wine's cmd also tries it
    // with each extension, and so forms those joins too where its limit
    // counts.
    std::vector<candidate> candidates;
    bool dotted = last_part(c.typed).find(L'.') != std::wstring::npos;
    bool extensions = !dotted || ways[choice::dotted] == way::with_extensions;
    if (dotted)
        candidates.push_back({c.typed, false, false});
    if (extensions || wine_limit(ways))
        for (const std::wstring &extension : reference_tokens(c.pathext))
            candidates.push_back({c.typed + extension, true, !extensions});
    rule_answer answer = walk(c, cwd, candidates, ways, probe);
    if (own_name_matched(c, ways) && ways[choice::own_command] == way::own_command_where_none)
        answer.own_command = answer.file.empty();
    return answer;
}
