// Names that say where they stand, and names that do not, in one table
// for the lookup run in-process and for the programs run from end to end.
//
// The tree: the current folder is work, the list's one element d1\d2. Each
// row's file is created before its run, where the name points (found) or
// where only its join with the element points (not found). The rows use
// PATHEXT=.exe.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "temp_tree.h"

struct anchored_name_case {
    std::wstring name;
    std::wstring file;  // relative to the tree; empty: none
    std::wstring out;   // empty: "Not found"
    bool anchored;      // the list is not read
};

inline std::vector<anchored_name_case> anchored_name_cases(const temp_tree &tree)
{
    std::wstring element = tree.path(L"d1\\d2");
    std::wstring drive = tree.root().substr(0, 2);
    std::wstring rooted = tree.root().substr(2);  // the tree from the drive's root
    std::wstring stray = L"psnowhere" + std::to_wstring(GetCurrentProcessId());
    return {
        // Found where the name points.
        {L".\\tool1", L"work\\tool1.exe", L".\\tool1.exe", true},
        {L"./tool1", L"work\\tool1.exe", L"./tool1.exe", true},
        {L"..\\bin\\tool1", L"bin\\tool1.exe", L"..\\bin\\tool1.exe", true},
        {L".", L"", L".", true},
        {L"..", L"", L"..", true},
        {rooted + L"\\bin\\tool1", L"bin\\tool1.exe", rooted + L"\\bin\\tool1.exe", true},
        {L"\\\\?\\" + tree.path(L"bin\\tool1"), L"bin\\tool1.exe",
         L"\\\\?\\" + tree.path(L"bin\\tool1.exe"), true},
        {drive + L"tool1", L"work\\tool1.exe", drive + L"tool1.exe", true},
        {tree.path(L"bin\\tool1"), L"bin\\tool1.exe", tree.path(L"bin\\tool1.exe"), true},
        // Only the join with the element names the file.
        {L".\\tool2", L"d1\\d2\\tool2.exe", L"", true},
        {L"./tool2", L"d1\\d2\\tool2.exe", L"", true},
        {L"..\\lib\\tool2", L"d1\\lib\\tool2.exe", L"", true},
        {L"\\" + stray + L"\\tool2", L"d1\\d2\\" + stray + L"\\tool2.exe", L"", true},
        {L"\\\\.\\" + stray + L"\\tool2", L"d1\\d2\\" + stray + L"\\tool2.exe", L"", true},
        {drive + L"tool2", L"", L"", true},
        // A dotted final component: the one candidate, the same rule.
        {L".\\tool3.exe", L"work\\tool3.exe", L".\\tool3.exe", true},
        {L".\\tool4.exe", L"d1\\d2\\tool4.exe", L"", true},
        {L"..\\lib\\tool4.exe", L"d1\\lib\\tool4.exe", L"", true},
        // No anchor: the list is searched as before.
        {L"sub\\tool5", L"d1\\d2\\sub\\tool5.exe", element + L"\\sub\\tool5.exe", false},
        {L"sub.d\\tool5.exe", L"d1\\d2\\sub.d\\tool5.exe", element + L"\\sub.d\\tool5.exe", false},
        // Only "." and ".." are special: a name that merely begins with
        // dots is an ordinary one. Wine 8.0 drops a folder named "..."
        // from a path (measured) and Windows' rule for it is not pinned
        // here, so that row asks only that the list be read.
        {L"...\\tool6", L"", L"", false},
        {L".tool7", L"d1\\d2\\.tool7", element + L"\\.tool7", false},
        {L"..tool7", L"d1\\d2\\..tool7", element + L"\\..tool7", false},
        {L".config\\tool8", L"d1\\d2\\.config\\tool8.exe", element + L"\\.config\\tool8.exe", false},
    };
}
