// The truth test's verdicts, on hand-made answers and on cases whose
// changed rules are worked out on a hand-made tree: a difference is
// excused only where a reason's changed rule names exactly what cmd ran,
// and differs wherever cmd ran anything else.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "../support/code_page.h"
#include "verdicts.h"

namespace {

// A root of 40 units, so that a folder written from the current folder
// ("..\long\...") is shorter than its full path, as in the real trees.
const std::wstring T = L"C:\\truth 0123456789012345678901234567890";
const std::wstring CUR = T + L"\\cur";

// start, made exactly length units long by further folders of digits.
std::wstring folder_of(std::wstring start, size_t length)
{
    while (start.size() < length) {
        start += L'\\';
        for (size_t k = 0; start.size() < length && k < 64; k++)
            start += (wchar_t)(L'0' + k % 10);
    }
    return start;
}

// The long folder that "\" and a candidate of five units ("x.exe") join
// into join units.
std::wstring long_for(size_t join)
{
    return folder_of(T + L"\\long", join - 6);
}

// The same folder written from the current folder.
std::wstring from_cur(const std::wstring &folder)
{
    return L"..\\" + folder.substr(T.size() + 1);
}

// A tree of paths alone, a folder's ending in "\". Where shows_long the
// system shows a path past 259 units to any program, as Wine does.
file_probe fake_tree(const std::vector<std::wstring> &entries, bool shows_long)
{
    return [entries, shows_long](const std::wstring &full, bool past_limit) {
        probe_result r;
        if (!past_limit && !shows_long && full.size() >= MAX_PATH)
            return r;
        for (const std::wstring &entry : entries) {
            bool folder = entry.back() == L'\\';
            std::wstring path = folder ? entry.substr(0, entry.size() - 1) : entry;
            if (same_file(path, full)) {
                r.found = true;
                r.folder = folder;
                r.stored = path.substr(path.rfind(L'\\') + 1);
            }
        }
        return r;
    };
}

answer ran(const std::wstring &file)
{
    answer a;
    a.file = file;
    return a;
}

const answer NOTHING;

}  // namespace

void PrintTo(verdict v, std::ostream *os)
{
    *os << verdict_name(v);
}

namespace {

std::string text(const std::wstring &wide)
{
    return utf8_bytes(wide);
}

struct hand_made {
    const char *name;
    answer cmd;
    std::vector<answer> programs;
    std::wstring rule_file;
    bool rule_from_list;
    std::vector<std::wstring> changed;  // one reason's changed rules
    verdict expected;
};

TEST(Verdicts, HandMadeAnswers)
{
    const std::wstring file = T + L"\\a\\x.exe", other = T + L"\\b\\x.exe";
    answer relative = ran(file);
    relative.full_path = false;
    answer unreadable;
    unreadable.readable = false;
    const hand_made rows[] = {
        {"cmd ran the file the programs name", ran(file), {ran(file), ran(file)}, file, true, {},
         verdict::agreed},
        {"nothing ran and nothing was found", NOTHING, {NOTHING}, L"", false, {},
         verdict::agreed},
        {"a program that names cmd's file against the rule", ran(other), {ran(other)}, file,
         true, {}, verdict::agreed},
        {"a program that names neither", ran(other), {ran(T + L"\\c\\x.exe")}, file, true,
         {other}, verdict::differed},
        {"a list hit printed relative", ran(file), {relative}, file, true, {},
         verdict::differed},
        {"the same hit where it stands", ran(file), {relative}, file, false, {},
         verdict::agreed},
        {"the changed rule names cmd's file", ran(other), {ran(file)}, file, true, {other},
         verdict::by_design},
        {"the changed rule names nothing and nothing ran", NOTHING, {ran(file)}, file, true,
         {L""}, verdict::by_design},
        {"the changed rule names nothing but cmd ran a file", ran(other), {ran(file)}, file,
         true, {L""}, verdict::differed},
        {"the changed rule names another file", ran(other), {ran(file)}, file, true,
         {T + L"\\c\\x.exe"}, verdict::differed},
        {"cmd's output unreadable", unreadable, {ran(file)}, file, true, {L"", other},
         verdict::differed},
        {"one program agrees, another is excused", ran(other), {ran(other), ran(file)}, file,
         true, {other}, verdict::by_design},
    };
    const reason by_design = {verdict::by_design, L"a reason", {}};
    for (const hand_made &row : rows) {
        std::vector<const answer *> programs;
        for (const answer &program : row.programs)
            programs.push_back(&program);
        std::vector<changed_answer> changed;
        if (!row.changed.empty())
            changed.push_back({&by_design, row.changed});
        judgement j = judge(row.cmd, programs, row.rule_file, row.rule_from_list, changed);
        EXPECT_EQ(j.outcome, row.expected) << row.name;
    }
}

struct tree_case {
    const char *name;
    shell_kind shell;
    std::vector<std::wstring> tree;
    std::wstring cwd, path, pathext, typed;
    answer cmd;
    verdict expected;
    const wchar_t *why;  // a part of the reason's text; null for none
    bool letter_in_other_case = false;
    own_name own = own_name::no;
};

// The verdict where every program follows the rule on the tree.
judgement verdict_on_tree(const tree_case &row, std::wstring *rule_file)
{
    truth_case c;
    c.path = row.path;
    c.pathext = row.pathext;
    c.typed = row.typed;
    c.letter_in_other_case = row.letter_in_other_case;
    c.own = row.own;
    file_probe probe = fake_tree(row.tree, row.shell != shell_kind::windows);
    rule_answer rule = search_rule(c, row.cwd, rule_change::none, probe);
    *rule_file = rule.file;
    answer program = ran(rule.file);
    std::vector<reason> reasons = reasons_for(row.shell, c);
    return judge(row.cmd, {&program, &program}, rule.file, rule.from_list,
                 changed_answers(reasons, c, row.cwd, probe));
}

TEST(Verdicts, ChangedRulesOnHandMadeTrees)
{
    using s = shell_kind;
    const std::wstring a = T + L"\\a", b = T + L"\\b", c = T + L"\\c";
    const std::wstring l263 = long_for(263), l265 = long_for(265), l264 = long_for(264);
    const std::wstring deep256 = folder_of(CUR, 256), deep258 = folder_of(CUR, 258);
    const std::wstring exe = L".EXE", folders = a + L";" + b + L";" + c;
    const tree_case rows[] = {
        // A folder named like a candidate: passed over (Wine 10.0) or the
        // end of the search (Wine 8.0), and nothing else; Windows documents
        // neither, so both excuse there too.
        {"a folder passed over", s::wine_10_0, {a + L"\\x.com\\", b + L"\\x.com"}, CUR, folders,
         L".COM", L"x", ran(b + L"\\x.com"), verdict::by_design, L"folder"},
        {"a folder that ends the search", s::wine_8_0, {a + L"\\x.com\\", b + L"\\x.com"}, CUR,
         folders, L".COM", L"x", NOTHING, verdict::by_design, L"folder"},
        {"a folder, and cmd ran a file neither way names", s::windows,
         {a + L"\\x.com\\", b + L"\\x.com", c + L"\\x.bat"}, CUR, folders, L".COM;.BAT", L"x",
         ran(c + L"\\x.bat"), verdict::differed, nullptr},
        // A dotted name: at each place as typed, then with each extension.
        {"a dotted name with an extension", s::windows, {a + L"\\x.v1.exe", b + L"\\x.v1.com"},
         CUR, folders, L".COM;.EXE", L"x.v1", ran(a + L"\\x.v1.exe"), verdict::by_design,
         L"dotted"},
        {"a dotted name, and cmd ran a later folder's file", s::windows,
         {a + L"\\x.v1.exe", b + L"\\x.v1.com"}, CUR, folders, L".COM;.EXE", L"x.v1",
         ran(b + L"\\x.v1.com"), verdict::differed, nullptr},
        // A relative name with a folder part: where it stands alone.
        {"a relative name not tried under the list", s::windows, {a + L"\\sub\\x.exe"}, CUR,
         folders, exe, L"sub\\x", NOTHING, verdict::by_design, L"relative"},
        {"a relative name, and cmd ran a later folder's file", s::windows,
         {a + L"\\sub\\x.exe", b + L"\\sub\\x.exe"}, CUR, folders, exe, L"sub\\x",
         ran(b + L"\\sub\\x.exe"), verdict::differed, nullptr},
        // A folder set aside for its length: the search stops there, or a
        // long-path-aware shell runs the file there.
        {"the search stops at a folder too long to join", s::windows,
         {l263 + L"\\x.exe", b + L"\\x.exe"}, CUR, l263 + L";" + b, exe, L"x", NOTHING,
         verdict::by_design, L"too long"},
        {"a long-path-aware cmd runs the file there", s::windows,
         {l263 + L"\\x.exe", b + L"\\x.exe"}, CUR, l263 + L";" + b, exe, L"x",
         ran(l263 + L"\\x.exe"), verdict::by_design, L"too long"},
        {"a folder set aside, and cmd ran an earlier folder's file", s::windows,
         {a + L"\\x.bat", l263 + L"\\x.exe", b + L"\\x.exe"}, CUR, a + L";" + l263 + L";" + b,
         exe, L"x", ran(a + L"\\x.bat"), verdict::differed, nullptr},
        {"a folder set aside, and cmd ran another extension there", s::windows,
         {l263 + L"\\x.exe", l263 + L"\\x.bat", b + L"\\x.exe"}, CUR, l263 + L";" + b,
         L".EXE;.BAT", L"x", ran(l263 + L"\\x.bat"), verdict::differed, nullptr},
        // Wine 8.0 ends its search at an empty element; 10.0 goes on
        // (measured). Windows documents neither: there it must agree.
        {"Wine 8.0 at an empty element", s::wine_8_0, {b + L"\\x.exe", b + L"\\x.bat"}, CUR,
         a + L";;" + b, L".EXE;.BAT", L"x", NOTHING, verdict::beyond, L"empty element"},
        {"an empty element, and cmd ran another extension", s::wine_8_0,
         {b + L"\\x.exe", b + L"\\x.bat"}, CUR, a + L";;" + b, L".EXE;.BAT", L"x",
         ran(b + L"\\x.bat"), verdict::differed, nullptr},
        {"Wine 10.0 at an empty element", s::wine_10_0, {b + L"\\x.exe"}, CUR, a + L";;" + b,
         exe, L"x", NOTHING, verdict::differed, nullptr},
        // Wine's own limits, each version's as measured. Microsoft documents
        // no such limit of Windows' cmd, where none of them excuses.
        {"Wine 8.0 at a folder whose full path reaches 260", s::wine_8_0, {b + L"\\x.exe"},
         deep256, L"rel;" + b, exe, L"x", NOTHING, verdict::beyond, L"Wine 8.0's cmd has"},
        {"Wine 8.0 goes on past a join of 265", s::wine_8_0,
         {l265 + L"\\x.exe", b + L"\\x.exe"}, CUR, from_cur(l265) + L";" + b, exe, L"x",
         ran(b + L"\\x.exe"), verdict::beyond, L"Wine 8.0's cmd has"},
        {"Wine 8.0 in a current folder of 258", s::wine_8_0, {a + L"\\x.exe"}, deep258, a, exe,
         L"x", NOTHING, verdict::differed, nullptr},
        {"Wine 10.0 in a current folder of 258", s::wine_10_0, {a + L"\\x.exe"}, deep258, a,
         exe, L"x", NOTHING, verdict::beyond, L"Wine 10.0's cmd has"},
        {"Wine 10.0 at a long folder after the answer", s::wine_10_0, {a + L"\\x.exe"}, CUR,
         a + L";" + from_cur(l264), exe, L"x", NOTHING, verdict::differed, nullptr},
        {"Wine 10.0 at an empty folder joined into 263, two pieces after", s::wine_10_0,
         {b + L"\\x.exe"}, CUR, from_cur(l263) + L";" + b + L";" + c, exe, L"x", NOTHING,
         verdict::beyond, L"Wine 10.0's cmd has"},
        {"Wine 10.0 at the same folder, one piece after", s::wine_10_0, {b + L"\\x.exe"}, CUR,
         from_cur(l263) + L";" + b, exe, L"x", NOTHING, verdict::differed, nullptr},
        {"another Wine in a current folder of 258", s::other_wine, {a + L"\\x.exe"}, deep258,
         a, exe, L"x", NOTHING, verdict::differed, nullptr},
        {"another Wine at an empty element", s::other_wine, {b + L"\\x.exe"}, CUR,
         a + L";;" + b, exe, L"x", NOTHING, verdict::differed, nullptr},
        // Wine 10.0 misses a letter beyond ASCII in another case where it
        // adds the extension (measured; 8.0 does not). Windows documents
        // nothing of it: there such a case must agree.
        {"Wine 10.0 and a letter in another case", s::wine_10_0, {a + L"\\p\u00e9.exe"}, CUR, a,
         exe, L"p\u00c9", NOTHING, verdict::beyond, L"letter", true},
        {"Wine 10.0 and a letter in another case, typed with the extension", s::wine_10_0,
         {a + L"\\p\u00e9.exe"}, CUR, a, exe, L"p\u00c9.exe", NOTHING, verdict::differed,
         nullptr, true},
        {"Wine 8.0 and a letter in another case", s::wine_8_0, {a + L"\\p\u00e9.exe"}, CUR, a,
         exe, L"p\u00c9", NOTHING, verdict::differed, nullptr, true},
        {"another Wine and a letter in another case", s::other_wine, {a + L"\\p\u00e9.exe"}, CUR,
         a, exe, L"p\u00c9", NOTHING, verdict::differed, nullptr, true},
        // cmd's own commands: no file runs for the name.
        {"an own command", s::windows, {a + L"\\echo.exe"}, CUR, a, exe, L"echo", NOTHING,
         verdict::by_design, L"own command", false, own_name::bare},
        {"an own name, and cmd ran a probe of the tree", s::windows,
         {a + L"\\echo.exe", b + L"\\echo.bat"}, CUR, folders, exe, L"echo",
         ran(b + L"\\echo.bat"), verdict::differed, nullptr, false, own_name::bare},
        {"an own name with an extension, Wine 8.0", s::wine_8_0, {a + L"\\echo.exe"}, CUR, a,
         exe, L"echo.exe", NOTHING, verdict::by_design, L"own command", false,
         own_name::with_extension},
        {"an own name with an extension, Wine 10.0", s::wine_10_0, {a + L"\\echo.exe"}, CUR, a,
         exe, L"echo.exe", NOTHING, verdict::differed, nullptr, false,
         own_name::with_extension},
        {"an own name with an extension, Windows", s::windows, {a + L"\\echo.exe"}, CUR, a, exe,
         L"echo.exe", NOTHING, verdict::differed, nullptr, false, own_name::with_extension},
    };
    for (const tree_case &row : rows) {
        std::wstring rule_file;
        judgement j = verdict_on_tree(row, &rule_file);
        EXPECT_EQ(j.outcome, row.expected) << row.name << " (the rule: " << text(rule_file) << ")";
        if (row.why) {
            EXPECT_TRUE(j.why && std::wcsstr(j.why, row.why))
                << row.name << ": " << (j.why ? text(j.why) : "no reason");
        }
    }
}

TEST(Verdicts, TheShellsMeasured)
{
    EXPECT_EQ(shell_of(""), shell_kind::windows);
    EXPECT_EQ(shell_of("8.0"), shell_kind::wine_8_0);
    EXPECT_EQ(shell_of("8.0.2"), shell_kind::wine_8_0);
    EXPECT_EQ(shell_of("10.0"), shell_kind::wine_10_0);
    EXPECT_EQ(shell_of("10.0-rc1"), shell_kind::other_wine);
    EXPECT_EQ(shell_of("9.0"), shell_kind::other_wine);
    EXPECT_EQ(shell_of("10.1"), shell_kind::other_wine);
    EXPECT_EQ(shell_of("80.0"), shell_kind::other_wine);
}

}  // namespace
