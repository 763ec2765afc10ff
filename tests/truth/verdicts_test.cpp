// The truth test's judge against tables: hand-made answers, and runs of
// cases whose ways are worked out on hand-made trees, each row with the
// verdicts or the lines that the judge's promises (CONTRIBUTING's "The
// judge's promises") give it. Then the ways themselves on hand-made
// trees, and cmd's output read.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../support/code_page.h"
#include "hand_made_trees.h"

void PrintTo(verdict v, std::ostream *os)
{
    *os << verdict_name(v);
}

namespace {

// One case of a run: the rule's answer and what cmd did, with the answers
// of one choice's ways laid out by hand.
struct hand_made {
    const char *name;
    answer cmd;
    std::vector<answer> programs;
    rule_answer rule;
    std::vector<rule_answer> others;  // the folder's other ways, in the order offered
    verdict expected;
};

rule_answer named(const std::wstring &file, bool from_list = true)
{
    rule_answer r;
    r.file = file;
    r.from_list = from_list && !file.empty();
    return r;
}

TEST(Verdicts, HandMadeAnswers)
{
    const std::wstring file = A + L"\\x.exe", other = B + L"\\x.exe", third = C + L"\\x.exe";
    answer relative = ran(file);
    relative.full_path = false;
    const rule_answer none = named(L"");
    const hand_made rows[] = {
        {"cmd ran the file the programs name", ran(file), {ran(file), ran(file)}, named(file),
         {named(other), none}, verdict::agreed},
        {"nothing ran and nothing was found", NOTHING, {NOTHING}, none, {none, none},
         verdict::agreed},
        {"a program that names cmd's file against the rule", ran(other), {ran(other)},
         named(file), {named(file), named(file)}, verdict::differed},
        {"a program that names nothing where the rule names a file, and nothing ran", NOTHING,
         {ran(file), answer()}, named(file), {named(other), none}, verdict::differed},
        {"a program whose output could not be read", ran(file), {ran(file), unreadable()},
         named(file), {named(other), none}, verdict::differed},
        {"a program whose output could not be read, where the rule names none", NOTHING,
         {answer(), unreadable()}, none, {named(other), none}, verdict::differed},
        {"a program that names neither", ran(other), {ran(third)}, named(file),
         {named(other), none}, verdict::differed},
        {"a list hit printed relative", ran(file), {relative}, named(file), {named(other), none},
         verdict::differed},
        {"the same hit where it stands", ran(file), {relative}, named(file, false),
         {named(other), none}, verdict::agreed},
        {"another way names cmd's file", ran(other), {ran(file)}, named(file),
         {named(other), none}, verdict::by_design},
        {"another way names nothing and nothing ran", NOTHING, {ran(file)}, named(file),
         {named(other), none}, verdict::by_design},
        {"another way names nothing but cmd ran a file", ran(other), {ran(file)}, named(file),
         {none, none}, verdict::differed},
        {"the other ways name other files", ran(other), {ran(file)}, named(file),
         {named(third), none}, verdict::differed},
        {"cmd's output unreadable", unreadable(), {ran(file)}, named(file), {none, named(other)},
         verdict::differed},
        {"one program names cmd's file, another the rule's", ran(other), {ran(other), ran(file)},
         named(file), {named(other), none}, verdict::differed},
        {"nothing ran but cmd's own command, which no way names", own_output(), {ran(file)},
         named(file), {none, none}, verdict::differed},
    };
    for (const hand_made &row : rows) {
        judged_case k;
        k.cmd = row.cmd;
        k.programs = row.programs;
        k.table.in_play = {choice::folder};
        k.table.ways = {ways_offered(shell_kind::windows, choice::folder)};
        k.table.answers = {row.rule};
        for (const rule_answer &other : row.others)
            k.table.answers.push_back(other);
        ASSERT_EQ(k.table.answers.size(), k.table.ways[0].size()) << row.name;
        run_judgement j = judge_run(shell_kind::windows, {k});
        EXPECT_EQ(j.verdicts[0].outcome, row.expected) << row.name;
    }
}

// Trees that more than one table's runs use, each as the first of them
// has it.

// A folder x.com in A, and B's x.com ran: the folder passed over.
tree_case folder_com()
{
    return {"a folder x.com, B's x.com ran",
            {A + L"\\x.com\\", B + L"\\x.com"},
            CUR,
            ABC_PATH,
            L".COM",
            L"x",
            ran(B + L"\\x.com"),
            verdict::agreed,
            nullptr};
}

// "Echo" typed bare, and cmd ran its own command.
tree_case echo_own_command()
{
    return {"Echo, its own command ran",
            {A + L"\\echo.exe"},
            CUR,
            A,
            L".EXE",
            L"Echo",
            own_output(),
            verdict::by_design,
            "run as its own command",
            false,
            own_name::bare};
}

// B's x.exe ran past a folder x.exe and a long folder's x.exe: the folder
// passed over and the limit set aside.
tree_case folder_then_long()
{
    const std::wstring l263 = long_for(263);
    return {"a folder x.exe, then a long folder's x.exe, B's ran",
            {A + L"\\x.exe\\", l263 + L"\\x.exe", B + L"\\x.exe"},
            CUR,
            A + L";" + l263 + L";" + B,
            L".EXE",
            L"x",
            ran(B + L"\\x.exe"),
            verdict::differed,
            nullptr};
}

// x.v1 at a folder x.v1.exe, nothing ran: the folder the end of the
// search, and the name tried with each extension.
tree_case dotted_at_folder()
{
    return {"x.v1 at a folder x.v1.exe, nothing ran",
            {A + L"\\x.v1.exe\\", B + L"\\x.v1"},
            CUR,
            ABC_PATH,
            L".EXE",
            L"x.v1",
            NOTHING,
            verdict::differed,
            nullptr};
}

// rem typed bare where a long folder alone holds rem.exe, and cmd wrote
// nothing: any limit but seen at any length finds nothing, and that one
// only beside rem run as cmd's own command.
tree_case rem_in_long_folder()
{
    const std::wstring l263_rem = long_for(263, 7);
    return {"rem.exe in a long folder alone, nothing written",
            {l263_rem + L"\\rem.exe"},
            CUR,
            l263_rem,
            L".EXE",
            L"rem",
            SILENT,
            verdict::agreed,
            nullptr,
            false,
            own_name::bare};
}

// A conflict is blamed on every choice that its cases turn on, and an
// agreed case counts as much as an excused one. sub\x ran nothing where
// the rule finds a list folder's sub\x.exe, but a later folder's ran past
// a long empty one: no way of taking a relative name explains both, and
// the second turns on the limit too.
tree_case sub_nothing()
{
    return {"sub\\x under a list folder, nothing ran",
            {A + L"\\sub\\x.exe"},
            CUR,
            ABC_PATH,
            L".EXE",
            L"sub\\x",
            NOTHING,
            verdict::differed,
            nullptr};
}
tree_case sub_past_long()
{
    return {"sub\\x past a long empty folder, B's ran",
            {B + L"\\sub\\x.exe"},
            CUR,
            long_for(263, 9) + L";" + B,
            L".EXE",
            L"sub\\x",
            ran(B + L"\\sub\\x.exe"),
            verdict::agreed,
            nullptr};
}

void expect_run(const run_row &row)
{
    std::vector<judged_case> cases;
    for (const tree_case &each : row.cases)
        cases.push_back(judged_on_tree(row.shell, each));
    run_judgement j = judge_run(row.shell, cases);
    for (size_t n = 0; n < row.cases.size(); n++) {
        const tree_case &each = row.cases[n];
        std::string where = std::string(row.name) + ", case " + std::to_string(n) + ": " +
                            each.name + " (the rule: " + text(cases[n].table.answers[0].file) +
                            ")";
        EXPECT_EQ(j.verdicts[n].outcome, each.expected) << where;
        if (each.way) {
            EXPECT_NE(counted_as(j, n).find(each.way), std::string::npos)
                << where << ": counted as " << counted_as(j, n);
        }
    }
}

// Runs of one case: each way on its own.
std::vector<run_row> each_way_runs()
{
    using s = shell_kind;
    const std::wstring l263 = long_for(263), l264 = long_for(264);
    const std::wstring deep258 = folder_of(CUR, 258), exe = L".EXE";
    return {
        // A folder named like a candidate: passed over (Wine 10.0) or the
        // end of the search (Wine 8.0); Windows documents neither, so both
        // excuse there too.
        {"a folder passed over", s::wine_10_0,
         {{"", {A + L"\\x.com\\", B + L"\\x.com"}, CUR, ABC_PATH, L".COM", L"x", ran(B + L"\\x.com"),
           verdict::by_design, "passed over"}}},
        {"a folder that ends the search", s::wine_8_0,
         {{"", {A + L"\\x.com\\", B + L"\\x.com"}, CUR, ABC_PATH, L".COM", L"x", NOTHING,
           verdict::by_design, "the end of the search"}}},
        {"a folder, and cmd ran a file no way names", s::windows,
         {{"", {A + L"\\x.com\\", B + L"\\x.com", C + L"\\x.bat"}, CUR, ABC_PATH, L".COM;.BAT", L"x",
           ran(C + L"\\x.bat"), verdict::differed, nullptr}}},
        // A dotted name: at each place as typed, then with each extension.
        {"a dotted name with an extension", s::windows,
         {{"", {A + L"\\x.v1.exe", B + L"\\x.v1.com"}, CUR, ABC_PATH, L".COM;.EXE", L"x.v1",
           ran(A + L"\\x.v1.exe"), verdict::by_design, "dotted"}}},
        {"a dotted name, and cmd ran a later folder's file", s::windows,
         {{"", {A + L"\\x.v1.exe", B + L"\\x.v1.com"}, CUR, ABC_PATH, L".COM;.EXE", L"x.v1",
           ran(B + L"\\x.v1.com"), verdict::differed, nullptr}}},
        // A relative name with a folder part: where it stands alone.
        {"a relative name not tried under the list", s::windows,
         {{"", {A + L"\\sub\\x.exe"}, CUR, ABC_PATH, exe, L"sub\\x", NOTHING, verdict::by_design,
           "relative"}}},
        {"a relative name, and cmd ran a later folder's file", s::windows,
         {{"", {A + L"\\sub\\x.exe", B + L"\\sub\\x.exe"}, CUR, ABC_PATH, exe, L"sub\\x",
           ran(B + L"\\sub\\x.exe"), verdict::differed, nullptr}}},
        // A place set aside for its length: the search ends there, or a
        // long-path-aware shell runs the file there.
        {"the search ends at a folder too long to join", s::windows,
         {{"", {l263 + L"\\x.exe", B + L"\\x.exe"}, CUR, l263 + L";" + B, exe, L"x", NOTHING,
           verdict::by_design, "the end of the search"}}},
        {"a long-path-aware cmd runs the file there", s::windows,
         {{"", {l263 + L"\\x.exe", B + L"\\x.exe"}, CUR, l263 + L";" + B, exe, L"x",
           ran(l263 + L"\\x.exe"), verdict::by_design, "seen at any length"}}},
        {"the current folder set aside as a list folder is", s::windows,
         {{"", {A + L"\\x.exe"}, deep258, A, exe, L"x", NOTHING, verdict::by_design,
           "the end of the search"}}},
        {"a folder set aside, and cmd ran an earlier folder's file", s::windows,
         {{"", {A + L"\\x.bat", l263 + L"\\x.exe", B + L"\\x.exe"}, CUR,
           A + L";" + l263 + L";" + B, exe, L"x", ran(A + L"\\x.bat"), verdict::differed,
           nullptr}}},
        {"a folder set aside, and cmd ran another extension there", s::windows,
         {{"", {l263 + L"\\x.exe", l263 + L"\\x.bat", B + L"\\x.exe"}, CUR, l263 + L";" + B,
           L".EXE;.BAT", L"x", ran(l263 + L"\\x.bat"), verdict::differed, nullptr}}},
        // Wine 8.0 ends its search at an empty element; 10.0 goes on
        // (measured). Windows documents neither: there it must agree.
        {"Wine 8.0 at an empty element", s::wine_8_0,
         {{"", {B + L"\\x.exe", B + L"\\x.bat"}, CUR, A + L";;" + B, L".EXE;.BAT", L"x",
           NOTHING, verdict::beyond, "empty element"}}},
        {"an empty element, and cmd ran another extension", s::wine_8_0,
         {{"", {B + L"\\x.exe", B + L"\\x.bat"}, CUR, A + L";;" + B, L".EXE;.BAT", L"x",
           ran(B + L"\\x.bat"), verdict::differed, nullptr}}},
        {"Wine 10.0 at an empty element", s::wine_10_0,
         {{"", {B + L"\\x.exe"}, CUR, A + L";;" + B, exe, L"x", NOTHING, verdict::differed,
           nullptr}}},
        {"Windows at an empty element", s::windows,
         {{"", {B + L"\\x.exe"}, CUR, A + L";;" + B, exe, L"x", NOTHING, verdict::differed,
           nullptr}}},
        // Wine's own limits, each version's as measured; offered to no
        // other shell. In a current folder of 258 the end of the search
        // explains the case as well, so the limit stays open and the case
        // is by design.
        {"Wine 10.0 in a current folder of 258", s::wine_10_0,
         {{"", {A + L"\\x.exe"}, deep258, A, exe, L"x", NOTHING, verdict::by_design,
           "limit or the end of the search"}}},
        {"Wine 10.0 at a long folder after the answer", s::wine_10_0,
         {{"", {A + L"\\x.exe"}, CUR, A + L";" + from_cur(l264), exe, L"x", NOTHING,
           verdict::differed, nullptr}}},
        {"Wine 10.0 at an empty folder joined into 263, two pieces after", s::wine_10_0,
         {{"", {B + L"\\x.exe"}, CUR, from_cur(l263) + L";" + B + L";" + C, exe, L"x", NOTHING,
           verdict::beyond, "Wine 10.0's measured limit"}}},
        {"Wine 10.0 at the same folder, one piece after", s::wine_10_0,
         {{"", {B + L"\\x.exe"}, CUR, from_cur(l263) + L";" + B, exe, L"x", NOTHING,
           verdict::differed, nullptr}}},
        {"another Wine at an empty folder joined into 263", s::other_wine,
         {{"", {B + L"\\x.exe"}, CUR, from_cur(l263) + L";" + B + L";" + C, exe, L"x", NOTHING,
           verdict::differed, nullptr}}},
        {"Windows at an empty folder joined into 263", s::windows,
         {{"", {B + L"\\x.exe"}, CUR, from_cur(l263) + L";" + B + L";" + C, exe, L"x", NOTHING,
           verdict::differed, nullptr}}},
        {"another Wine at an empty element", s::other_wine,
         {{"", {B + L"\\x.exe"}, CUR, A + L";;" + B, exe, L"x", NOTHING, verdict::differed,
           nullptr}}},
        // Wine 10.0 misses a letter beyond ASCII in another case where it
        // adds the extension (measured; 8.0 does not). Windows documents
        // nothing of it: there such a case must agree.
        {"Wine 10.0 and a letter in another case", s::wine_10_0,
         {{"", {A + L"\\p\u00e9.exe"}, CUR, A, exe, L"p\u00c9", NOTHING, verdict::beyond,
           "letter", true}}},
        {"Wine 10.0 and a letter in another case, typed with the extension", s::wine_10_0,
         {{"", {A + L"\\p\u00e9.exe"}, CUR, A, exe, L"p\u00c9.exe", NOTHING, verdict::differed,
           nullptr, true}}},
        {"Wine 8.0 and a letter in another case", s::wine_8_0,
         {{"", {A + L"\\p\u00e9.exe"}, CUR, A, exe, L"p\u00c9", NOTHING, verdict::differed,
           nullptr, true}}},
        {"another Wine and a letter in another case", s::other_wine,
         {{"", {A + L"\\p\u00e9.exe"}, CUR, A, exe, L"p\u00c9", NOTHING, verdict::differed,
           nullptr, true}}},
        {"Windows and a letter in another case", s::windows,
         {{"", {A + L"\\p\u00e9.exe"}, CUR, A, exe, L"p\u00c9", NOTHING, verdict::differed,
           nullptr, true}}},
        // cmd's own commands: no file runs for the name.
        {"an own command", s::windows,
         {{"", {A + L"\\echo.exe"}, CUR, A, exe, L"echo", own_output(), verdict::by_design,
           "run as its own command", false, own_name::bare}}},
        {"an own command that writes nothing", s::windows,
         {{"", {A + L"\\rem.exe"}, CUR, A, exe, L"rem", SILENT, verdict::by_design,
           "run as its own command", false, own_name::bare}}},
        {"an own name, and cmd ran a probe of the tree", s::windows,
         {{"", {A + L"\\echo.exe", B + L"\\echo.bat"}, CUR, ABC_PATH, exe, L"echo",
           ran(B + L"\\echo.bat"), verdict::differed, nullptr, false, own_name::bare}}},
        {"an own name, and cmd's output unreadable", s::windows,
         {{"", {A + L"\\echo.exe"}, CUR, A, exe, L"echo", unreadable(), verdict::differed,
           nullptr, false, own_name::bare}}},
        {"an own name with an extension, Wine 8.0", s::wine_8_0,
         {{"", {A + L"\\echo.exe"}, CUR, A, exe, L"echo.exe", own_output(), verdict::by_design,
           "run as its own command", false, own_name::with_extension}}},
    };
}

TEST(Verdicts, EachWayOnHandMadeTrees)
{
    for (const run_row &row : each_way_runs())
        expect_run(row);
}

// Runs of several cases: a shell goes one way on each choice in a run, so
// a case that one way explains alone may differ beside another.
std::vector<run_row> one_way_runs()
{
    using s = shell_kind;
    const std::wstring exe = L".EXE";
    const std::wstring l262 = long_for(262), l264 = long_for(264), l265 = long_for(265);
    const std::wstring l263 = long_for(263), deep258 = folder_of(CUR, 258);
    // Only Wine 8.0's limit explains both: it ends the search at an .exe
    // joined into 262 units, and passes over one joined into 265.
    const tree_case ends_at_262 = {"an .exe at 262, nothing ran",
                                   {l262 + L"\\x.exe", B + L"\\x.exe"},
                                   CUR,
                                   l262 + L";" + B,
                                   exe,
                                   L"x",
                                   NOTHING,
                                   verdict::beyond,
                                   "Wine 8.0's measured limit"};
    const tree_case passes_265 = {"an .exe at 265, a later folder's ran",
                                  {l265 + L"\\x.exe", B + L"\\x.exe"},
                                  CUR,
                                  l265 + L";" + B,
                                  exe,
                                  L"x",
                                  ran(B + L"\\x.exe"),
                                  verdict::agreed,
                                  nullptr};
    tree_case ends_at_262_differs = ends_at_262;
    ends_at_262_differs.expected = verdict::differed;
    ends_at_262_differs.way = nullptr;
    // Wine 8.0 goes on past a relative folder whose full join is 265, where
    // the rule's hit does not fit and ends the search.
    const tree_case goes_past_265 = {"past a relative folder of 265",
                                     {l265 + L"\\x.exe", B + L"\\x.exe"},
                                     CUR,
                                     from_cur(l265) + L";" + B,
                                     exe,
                                     L"x",
                                     ran(B + L"\\x.exe"),
                                     verdict::beyond,
                                     "Wine 8.0's measured limit"};
    // Only Wine 10.0's explains: an empty folder joined into 263 with two
    // pieces after it.
    const tree_case ends_at_263 = {"an empty folder at 263, nothing ran",
                                   {B + L"\\x.exe"},
                                   CUR,
                                   from_cur(l263) + L";" + B + L";" + C,
                                   exe,
                                   L"x",
                                   NOTHING,
                                   verdict::differed,
                                   nullptr};
    tree_case folder_passed = folder_com(), folder_ends = folder_com();
    folder_passed.name = "a folder passed over";
    folder_passed.expected = verdict::differed;
    folder_ends.name = "a folder that ends the search";
    folder_ends.cmd = NOTHING;
    folder_ends.expected = verdict::differed;
    const tree_case echo_file = {"echo.exe ran",        {A + L"\\echo.exe"}, CUR, A, exe,
                                 L"echo.exe",           ran(A + L"\\echo.exe"),
                                 verdict::agreed,       nullptr,
                                 false,                 own_name::with_extension};
    tree_case echo_own = {"echo.exe found, its own command ran",
                          {A + L"\\echo.exe"},
                          CUR,
                          A,
                          exe,
                          L"eCHO.exe",
                          own_output(),
                          verdict::differed,
                          nullptr,
                          false,
                          own_name::with_extension};
    tree_case echo_none = {"no echo.bat, its own command ran",
                           {A + L"\\echo.exe"},
                           CUR,
                           A,
                           L".BAT",
                           L"echo.bat",
                           own_output(),
                           verdict::agreed,
                           nullptr,
                           false,
                           own_name::with_extension};
    tree_case break_file = {"break ran its file", {A + L"\\break.exe"}, CUR, A, exe, L"break",
                            ran(A + L"\\break.exe"), verdict::agreed, nullptr, false,
                            own_name::bare};
    tree_case break_nothing = {"break ran nothing", {A + L"\\break.exe"}, CUR, A, exe, L"BREAK",
                               NOTHING, verdict::differed, nullptr, false, own_name::bare};
    tree_case own_excused = echo_own;
    own_excused.expected = verdict::by_design;
    own_excused.way = "run as its own command";
    tree_case long_bat_264 = {"a .bat at 264, and cmd ran it",
                              {l264 + L"\\x.bat", B + L"\\x.bat"},
                              CUR,
                              l264 + L";" + B,
                              L".BAT",
                              L"x",
                              ran(l264 + L"\\x.bat"),
                              verdict::differed,
                              nullptr};
    tree_case stops_in_deep = {"a current folder of 258, nothing ran",
                               {A + L"\\x.exe"},
                               deep258,
                               A,
                               exe,
                               L"x",
                               NOTHING,
                               verdict::differed,
                               nullptr};
    // A dotted name that only its extensions find, past a long folder
    // that holds it too: excused on the dotted name, it still turns on
    // the limit.
    const std::wstring l262_dotted = long_for(262, 8);
    tree_case dotted_past_long = {"a dotted name past a long folder",
                                  {l262_dotted + L"\\x.v1.exe", B + L"\\x.v1.exe"},
                                  CUR,
                                  l262_dotted + L";" + B,
                                  exe,
                                  L"x.v1",
                                  ran(B + L"\\x.v1.exe"),
                                  verdict::by_design,
                                  "dotted"};
    // A dotted name that only its extensions find, where nothing is long.
    const tree_case dotted_found = {"a dotted name found with an extension",
                                    {A + L"\\x.v1.exe", B + L"\\x.v1.com"},
                                    CUR,
                                    ABC_PATH,
                                    L".COM;.EXE",
                                    L"x.v1",
                                    ran(A + L"\\x.v1.exe"),
                                    verdict::by_design,
                                    "dotted"};
    tree_case dotted_past_long_differs = dotted_past_long;
    dotted_past_long_differs.expected = verdict::differed;
    dotted_past_long_differs.way = nullptr;
    tree_case goes_past_265_differs = goes_past_265;
    goes_past_265_differs.expected = verdict::differed;
    goes_past_265_differs.way = nullptr;
    // The same with a dotted name: x.v1 ran as x.v1.exe, but past a long
    // empty folder and a folder's x.v1.exe a later x.v1 ran.
    const tree_case dotted_ran = {"x.v1 ran as x.v1.exe",
                                  {A + L"\\x.v1.exe"},
                                  CUR,
                                  ABC_PATH,
                                  exe,
                                  L"x.v1",
                                  ran(A + L"\\x.v1.exe"),
                                  verdict::differed,
                                  nullptr};
    const tree_case dotted_typed = {"x.v1 ran past a long empty folder",
                                    {A + L"\\x.v1.exe", B + L"\\x.v1"},
                                    CUR,
                                    l262_dotted + L";" + A + L";" + B,
                                    exe,
                                    L"x.v1",
                                    ran(B + L"\\x.v1"),
                                    verdict::agreed,
                                    nullptr};
    // An own name is one choice whatever extension it is typed with.
    const tree_case echo_bat_own = {"echo.bat found, its own command ran",
                                    {A + L"\\echo.bat"},
                                    CUR,
                                    A,
                                    L".BAT",
                                    L"Echo.BAT",
                                    own_output(),
                                    verdict::differed,
                                    nullptr,
                                    false,
                                    own_name::with_extension};

    // "EcHo", which the user's locale may take for other letters than
    // echo's (Vietnamese takes "ch" for one letter, not "cH"): cmd ran the
    // file, or its own command.
    const tree_case echo_bare_own = echo_own_command();
    tree_case echo_parted_file = echo_bare_own;
    echo_parted_file.name = "EcHo, parted by the locale, ran its file";
    echo_parted_file.typed = L"EcHo";
    echo_parted_file.own_in_locale = false;
    echo_parted_file.cmd = ran(A + L"\\echo.exe");
    echo_parted_file.expected = verdict::agreed;
    echo_parted_file.way = nullptr;
    tree_case echo_parted_own = echo_parted_file;
    echo_parted_own.name = "EcHo, parted by the locale, ran its own command";
    echo_parted_own.cmd = own_output();
    echo_parted_own.expected = verdict::by_design;
    echo_parted_own.way = "run as its own command";

    return {
        {"Wine 8.0's limit, each way at its join", s::wine_8_0, {ends_at_262, passes_265}},
        // One comparison matches every own name: in the user's locale, or
        // without regard to language, under every shell.
        {"an own name matched in the user's locale", s::windows,
         {echo_bare_own, echo_parted_file}},
        {"an own name matched in the user's locale, Wine 8.0", s::wine_8_0,
         {echo_bare_own, echo_parted_file}},
        {"an own name matched without regard to language", s::windows,
         {echo_bare_own, echo_parted_own}},
        // Wine's measured ways are offered under that Wine alone.
        {"the same cases under Windows", s::windows, {ends_at_262_differs, passes_265}},
        {"the same cases under Wine 10.0", s::wine_10_0, {ends_at_262_differs, passes_265}},
        {"Wine 10.0's stop at 263 under Windows", s::windows, {ends_at_263}},
        {"a dotted name past a long folder", s::windows, {passes_265, dotted_past_long}},
        // Where the limit is in conflict, a case that turns on it differs
        // (promise 9), though the way that the others take on another
        // choice explains it.
        {"the same where the limit went two ways", s::windows,
         {ends_at_262_differs, passes_265, dotted_found, dotted_past_long_differs}},
        // Wine 8.0 goes on in a current folder of 258, which a shell that
        // stops at the limit would not.
        {"Wine 8.0 in a current folder of 258", s::wine_8_0,
         {goes_past_265_differs, stops_in_deep}},
        // A choice in conflict excuses none of its cases (promise 9).
        {"a folder passed over and a folder that ends the search", s::windows,
         {folder_passed, folder_ends}},
        {"break run as a file and as nothing", s::windows, {break_file, break_nothing}},
        {"echo.exe run as a file and as cmd's own command", s::wine_10_0, {echo_file, echo_own}},
        // Wine 10.0 runs the file typed with an extension where there is
        // one, and its own command where there is none: one way.
        {"echo.exe and echo.bat under Wine 10.0", s::wine_10_0, {echo_file, echo_none}},
        {"echo.exe as cmd's own command wherever typed", s::wine_8_0, {own_excused, echo_none}},
        // Wine 10.0 ran a file that its limit does not name, where the
        // rest of the run takes that limit.
        {"Wine 10.0 ran a .bat joined into 264", s::wine_10_0, {ends_at_263, long_bat_264}},
        {"a relative name in conflict with itself past a long folder", s::windows,
         {sub_nothing(), sub_nothing(), sub_nothing(), sub_past_long()}},
        {"a dotted name in conflict with itself past a long folder", s::windows,
         {dotted_ran, dotted_ran, dotted_typed}},
        {"echo.exe run as a file and echo.bat as cmd's own command", s::windows,
         {echo_file, echo_bat_own}},
    };
}

TEST(Verdicts, OneWayEachRun)
{
    for (const run_row &row : one_way_runs())
        expect_run(row);
}

std::vector<std::string> lines_of_run(shell_kind shell, const std::vector<tree_case> &cases)
{
    std::vector<judged_case> judged;
    for (const tree_case &each : cases)
        judged.push_back(judged_on_tree(shell, each));
    return lines_of(judge_run(shell, judged), judged);
}

void expect_lines(const lines_row &row)
{
    EXPECT_EQ(lines_of_run(row.shell, row.cases), row.lines) << row.name;
}

std::vector<lines_row> runs_lines()
{
    using s = shell_kind;
    const std::wstring exe = L".EXE", l262 = long_for(262), l263 = long_for(263);
    const std::string not_recognized =
        "nothing ran in 1 of them: status 9009, \"'NAME' is not recognized as an internal or"
        " external command,\", 1 case";
    const tree_case folder_passed = folder_com();
    tree_case folder_ends = folder_passed;
    folder_ends.cmd = NOTHING;
    // The same where cmd wrote the name typed in the double quotes that
    // the truth test puts around a name with a blank, and where it wrote a
    // name with a letter beyond ASCII as the OEM code page reads it.
    tree_case folder_ends_quoted = folder_ends, folder_ends_oem = folder_ends;
    folder_ends_quoted.cmd.errors =
        L"Can't recognize '\"x\"' as an internal or external command, or batch script.\r\n";
    folder_ends_oem.typed = L"p\u00c9";
    folder_ends_oem.tree = {A + L"\\p\u00e9.com\\", B + L"\\p\u00e9.com"};
    folder_ends_oem.cmd = not_found(text_of(ansi_bytes(folder_ends_oem.typed), CP_OEMCP));
    // A folder named like a candidate, and no later candidate.
    const tree_case folder_alone = {"", {A + L"\\x.exe\\"}, CUR, ABC_PATH, exe, L"x", NOTHING,
                                    verdict::agreed, nullptr};
    // A long folder that holds no candidate, before the file that ran.
    const tree_case long_empty = {"", {B + L"\\x.exe"}, CUR, l263 + L";" + B, exe, L"x",
                                  ran(B + L"\\x.exe"), verdict::agreed, nullptr};
    tree_case long_empty_262 = long_empty;
    long_empty_262.path = l262 + L";" + B;
    const tree_case exe_262 = {"", {l262 + L"\\x.exe", B + L"\\x.exe"}, CUR, l262 + L";" + B, exe,
                               L"x", NOTHING, verdict::agreed, nullptr};
    const tree_case echo = {"", {A + L"\\echo.exe"}, CUR, A, exe, L"Echo", own_output(),
                            verdict::agreed, nullptr, false, own_name::bare};
    tree_case echo_unreadable = echo;
    echo_unreadable.cmd = unreadable();
    // echo.exe typed where no echo.exe is found.
    const tree_case echo_exe_none = {"", {A + L"\\echo.bat"}, CUR, A, exe, L"echo.exe",
                                     own_output(), verdict::agreed, nullptr, false,
                                     own_name::with_extension};
    tree_case break_file = echo;
    break_file.typed = L"break";
    break_file.tree = {A + L"\\break.exe"};
    break_file.cmd = ran(A + L"\\break.exe");
    tree_case break_silent = break_file;
    break_silent.typed = L"BREAK";
    break_silent.cmd = SILENT;
    // break typed where no break.exe is found, and cmd said so.
    tree_case break_not_found = break_file;
    break_not_found.tree = {A + L"\\break.bat"};
    break_not_found.cmd = not_found(L"break");
    // EcHo, which the user's locale may part ("ch" is one letter under
    // Vietnamese, "cH" two).
    tree_case echo_parted = echo;
    echo_parted.typed = L"EcHo";
    echo_parted.own_in_locale = false;
    echo_parted.cmd = ran(A + L"\\echo.exe");
    tree_case echo_parted_own = echo_parted;
    echo_parted_own.cmd = own_output();
    tree_case break_parted = break_file;
    break_parted.typed = L"bReAk";
    break_parted.own_in_locale = false;
    return {
        {"own names matched in the user's locale", s::windows, {echo, echo_parted},
         {"by design, 1: own names typed bare: run as its own command",
          "this cmd: own names matched with the name typed: in the user's locale, 1 case",
          "this cmd: own names typed bare: run as its own command: echo, 1 case"}},
        {"own names matched without regard to language", s::windows, {echo, echo_parted_own},
         {"by design, 2: own names typed bare: run as its own command",
          "this cmd: own names matched with the name typed: without regard to language, 1 case",
          "this cmd: own names typed bare: run as its own command: echo, 2 cases"}},
        // break ran its file, which it does under either comparison; cmd's
        // own command only where the locale parts the name: the two go
        // together.
        {"a name parted by the locale, its file run", s::windows, {break_parted},
         {"this cmd: own names matched with the name typed and break typed bare: without regard"
          " to language and the file run; or without regard to language and the file run where"
          " one is found, else its own command; or in the user's locale and the file run; or in"
          " the user's locale and run as its own command; or in the user's locale and the file"
          " run where one is found, else its own command, 1 case"}},
        {"one way on each choice", s::windows, {folder_passed, folder_passed, echo, break_file},
         {"by design, 2: a folder named like a candidate: passed over",
          "by design, 1: own names typed bare: run as its own command",
          "this cmd: a folder named like a candidate: passed over, 2 cases",
          "this cmd: own names matched with the name typed: without regard to language or in"
          " the user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed bare: run as its own command: echo, 1 case",
          "this cmd: own names typed bare: the file run or the file run where one is found, else"
          " its own command: break, 1 case"}},
        // Output that cannot be read tells nothing.
        {"an own name's unreadable answer", s::windows, {echo_unreadable}, {}},
        // A search that found nothing is no own command.
        {"break found, and not found", s::windows, {break_file, break_not_found},
         {"this cmd: own names matched with the name typed: without regard to language or in"
          " the user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed bare: the file run: break, 2 cases",
          "this cmd:   " + not_recognized}},
        {"ways that explain as many as the rule's", s::windows,
         {folder_alone, long_empty, echo_exe_none},
         {"by design, 1: a folder named like a candidate: passed over or the end of the search",
          "this cmd: a folder named like a candidate: passed over or the end of the search, 1"
          " case",
          "this cmd:   " + not_recognized,
          "this cmd: a place joined with a candidate past 259 units: set aside, as pathseek does or"
          " seen at any length, 1 case",
          "this cmd: own names matched with the name typed: without regard to language or in"
          " the user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed with an extension: run as its own command or the file run"
          " where one is found, else its own command: echo, 1 case"}},
        // Each shell's ways in their order: the rule's, the shell's
        // measured one, then the others.
        {"Wine 8.0's ways in their order", s::wine_8_0, {folder_alone, long_empty_262},
         {"by design, 1: a folder named like a candidate: the end of the search or passed over",
          "this cmd: a folder named like a candidate: the end of the search or passed over, 1"
          " case",
          "this cmd:   " + not_recognized,
          "this cmd: a place joined with a candidate past 259 units: set aside, as pathseek does or"
          " Wine 8.0's measured limit or seen at any length, 1 case"}},
        // The generic end of the search explains the case as well: the
        // limit is open, and the case by design.
        {"Wine 8.0's limit before the generic stop", s::wine_8_0, {exe_262},
         {"by design, 1: a place joined with a candidate past 259 units: Wine 8.0's measured limit"
          " or the end of the search",
          "this cmd: a place joined with a candidate past 259 units: Wine 8.0's measured limit or"
          " the end of the search, 1 case",
          "this cmd:   " + not_recognized}},
        {"Wine 10.0's ways for an own name typed with an extension", s::wine_10_0,
         {echo_exe_none},
         {"this cmd: own names matched with the name typed: without regard to language or in"
          " the user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed with an extension: the file run where one is found, else its"
          " own command or run as its own command: echo, 1 case"}},
        // The folder's best way leaves one case out; break's ways each
        // leave one out, a different one.
        // The name typed, quoted either way or read in the OEM code page,
        // is written NAME.
        {"the name typed in what cmd wrote", s::windows, {folder_ends_quoted, folder_ends_oem},
         {"by design, 2: a folder named like a candidate: the end of the search",
          "this cmd: a folder named like a candidate: the end of the search, 2 cases",
          "this cmd:   nothing ran in 2 of them: status 9009, \"'NAME' is not recognized as an"
          " internal or external command,\", 1 case; status 9009, \"Can't recognize 'NAME' as an"
          " internal or external command, or batch script.\", 1 case"}},
        {"two conflicts", s::windows,
         {folder_passed, folder_ends, folder_ends, break_file, break_silent},
         {"this cmd: own names matched with the name typed: without regard to language or in"
          " the user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: in conflict, 1 case (0) on a folder named like a candidate: the ways that"
          " explain the most leave it out",
          "this cmd:   case 0 needs, on a folder named like a candidate: passed over",
          "this cmd: in conflict, 2 cases (3, 4) on break typed bare: the ways that explain the"
          " most leave them out",
          "this cmd:   case 3 needs, on break typed bare: the file run; or the file run where one"
          " is found, else its own command",
          "this cmd:   case 4 needs, on break typed bare: run as its own command"}},
        // Three cases need a relative name tried where it stands, which
        // leaves out the agreed one; in some of the worlds that do, no one
        // choice alone would explain it, so it is in conflict on both that
        // it turns on.
        {"a conflict on two choices", s::windows,
         {sub_nothing(), sub_nothing(), sub_nothing(), sub_past_long()},
         {"this cmd: in conflict, 1 case (3) on a relative name with a folder part and a place"
          " joined with a candidate past 259 units: the ways that explain the most leave it out",
          "this cmd:   case 3 needs, on a relative name with a folder part and a place joined with"
          " a candidate past 259 units: also tried under the list and set aside, as pathseek"
          " does; or also tried under the list and seen at any length"}},
    };
}

TEST(Verdicts, TheRunsLines)
{
    for (const lines_row &row : runs_lines())
        expect_lines(row);
}

std::vector<std::string> said_in_order(shell_kind shell, const std::vector<tree_case> &cases,
                                       const std::vector<size_t> &order)
{
    std::vector<judged_case> judged;
    for (size_t n : order)
        judged.push_back(judged_on_tree(shell, cases[n]));
    return said_in_order(judge_run(shell, judged), judged, order);
}

// Runs in which the worlds decide: choices that go together, cases that
// two lines each explain, choices in conflict and the side of a conflict
// that wins, and the same cases in other orders. Under Windows, whose cmd
// hides a path past 259 units from a program that is not long-path aware,
// but for three under Wine 8.0.
struct every_world_tables {
    std::vector<run_row> runs;
    std::vector<lines_row> lines;
    // The same cases in every order say the same; and a run with own
    // names of several kinds, reversed.
    std::vector<tree_case> four_orders, mixed;
};

every_world_tables every_world()
{
    using s = shell_kind;
    every_world_tables t;
    const std::wstring exe = L".EXE", l263 = long_for(263), deep258 = folder_of(CUR, 258);
    // sub\x past a long list folder, and nothing ran where B's sub\x.exe
    // is: a relative name tried where it stands alone explains it with any
    // limit, and the end of the search at the long folder with the name
    // also tried under the list.
    const tree_case sub_long = {"sub\\x past a long folder, nothing ran",
                                {B + L"\\sub\\x.exe"},
                                CUR,
                                long_for(263, 9) + L";" + B,
                                exe,
                                L"sub\\x",
                                NOTHING,
                                verdict::by_design,
                                "259 units: the end of the search"};
    // The long folder holds a folder x.exe, and B's x.exe ran: the limit
    // set aside explains it with any folder way, seen at any length with
    // the folder passed over.
    const tree_case folder_long_ran = {"a long folder's folder x.exe, B's ran",
                                       {l263 + L"\\x.exe\\", B + L"\\x.exe"},
                                       CUR,
                                       l263 + L";" + B,
                                       exe,
                                       L"x",
                                       ran(B + L"\\x.exe"),
                                       verdict::agreed,
                                       nullptr};
    // The same where nothing ran: the end of the search at the long
    // folder with any folder way, seen at any length with the folder the
    // end of the search.
    tree_case folder_long_nothing = folder_long_ran;
    folder_long_nothing.name = "a long folder's folder x.exe, nothing ran";
    folder_long_nothing.cmd = NOTHING;
    folder_long_nothing.expected = verdict::by_design;
    folder_long_nothing.way = "259 units: the end of the search";
    // echo past a folder echo.exe, and cmd ran its own command: run as its
    // own command with any folder way, or the file where one is found with
    // the folder the end of the search.
    const tree_case echo_past_folder = {"echo past a folder echo.exe, its own command ran",
                                        {A + L"\\echo.exe\\", B + L"\\echo.exe"},
                                        CUR,
                                        ABC_PATH,
                                        exe,
                                        L"echo",
                                        own_output(),
                                        verdict::by_design,
                                        "run as its own command",
                                        false,
                                        own_name::bare};
    tree_case folder_ends = folder_com();
    folder_ends.name = "a folder x.com, nothing ran";
    folder_ends.cmd = NOTHING;
    folder_ends.expected = verdict::by_design;
    folder_ends.way = "a folder named like a candidate: the end of the search";
    tree_case folder_passed = folder_ends;
    folder_passed.name = "a folder x.com, B's x.com ran";
    folder_passed.cmd = ran(B + L"\\x.com");
    folder_passed.way = "passed over";
    const tree_case limit_ends = {"a long folder's x.exe, nothing ran",
                                  {l263 + L"\\x.exe", B + L"\\x.exe"},
                                  CUR,
                                  l263 + L";" + B,
                                  exe,
                                  L"x",
                                  NOTHING,
                                  verdict::by_design,
                                  "259 units: the end of the search"};
    // The search ends at the long folder, before the folder x.exe is met;
    // with the limit back on the rule's way, it ends at the folder: either
    // explains it alone, and it counts under the first, the folder.
    const tree_case long_before_folder = {"a long folder before a folder x.exe, nothing ran",
                                          {l263 + L"\\x.exe", A + L"\\x.exe\\", B + L"\\x.exe"},
                                          CUR,
                                          l263 + L";" + A + L";" + B,
                                          exe,
                                          L"x",
                                          NOTHING,
                                          verdict::by_design,
                                          "a folder named like a candidate: the end of the search"};
    // Only the long folder, with a folder x.exe and a file x.bat, and
    // nothing ran: the limit set aside, or the end of the search there, or
    // seen at any length with the folder the end of the search.
    const tree_case folder_and_bat_long = {"a long folder's folder x.exe and x.bat, nothing ran",
                                           {l263 + L"\\x.exe\\", l263 + L"\\x.bat"},
                                           CUR,
                                           l263,
                                           L".EXE;.BAT",
                                           L"x",
                                           NOTHING,
                                           verdict::agreed,
                                           nullptr};
    const tree_case folder_then_long = ::folder_then_long();
    const tree_case dotted_at_folder = ::dotted_at_folder();
    // sub\x in a current folder of 258, and its file there ran: seen at
    // any length.
    const tree_case deep_seen = {"sub\\x in a current folder of 258, its file there ran",
                                 {deep258 + L"\\sub\\x.exe", A + L"\\sub\\x.exe"},
                                 deep258,
                                 A,
                                 exe,
                                 L"sub\\x",
                                 ran(deep258 + L"\\sub\\x.exe"),
                                 verdict::differed,
                                 nullptr};
    const tree_case dotted_found = {"x.v1 ran as x.v1.exe",
                                    {A + L"\\x.v1.exe", B + L"\\x.v1.com"},
                                    CUR,
                                    ABC_PATH,
                                    L".COM;.EXE",
                                    L"x.v1",
                                    ran(A + L"\\x.v1.exe"),
                                    verdict::by_design,
                                    "dotted"};
    // Under Wine 8.0, which ends its search at an empty element (measured;
    // Windows documents no such end, and there the rule's way alone is
    // offered): B's x.exe a folder past an empty element, nothing ran, in
    // a run whose search ends at both. Neither alone is needed; the folder
    // comes first.
    const tree_case folder_past_empty = {"a folder x.exe past an empty element, nothing ran",
                                         {B + L"\\x.exe\\"},
                                         CUR,
                                         A + L";;" + B,
                                         exe,
                                         L"x",
                                         NOTHING,
                                         verdict::by_design,
                                         "a folder named like a candidate: the end of the search"};
    const tree_case empty_ends = {"B's x.exe past an empty element, nothing ran",
                                  {B + L"\\x.exe", B + L"\\x.bat"},
                                  CUR,
                                  A + L";;" + B,
                                  L".EXE;.BAT",
                                  L"x",
                                  NOTHING,
                                  verdict::beyond,
                                  "empty element"};
    // The side of a conflict that wins: three cases have the folder end
    // the search, one passes it over.
    tree_case folder_ends_lost = folder_ends, folder_passed_lost = folder_passed;
    folder_ends_lost.expected = folder_passed_lost.expected = verdict::differed;
    folder_ends_lost.way = folder_passed_lost.way = nullptr;
    // A best world of these four has the folder end the search,
    // each dotted name tried with each extension and the limit seen at any
    // length; it leaves out the first case alone, which turns there on the
    // folder alone: its search ends at A before the long folder.
    tree_case deep_excused = deep_seen;
    deep_excused.expected = verdict::by_design;
    deep_excused.way = "seen at any length";
    t.four_orders = {folder_then_long, dotted_at_folder, deep_excused, dotted_found};
    // x from a current folder of 258 whose search would meet A's folder
    // x.exe: the limit's end of the search there and the folder's other
    // ways each explain it, and neither alone is needed. Beside a folder
    // in conflict, put on the rule's way first, it counts under the limit.
    const tree_case deep_at_folder = {"x from a current folder of 258 with A's folder x.exe",
                                      {A + L"\\x.exe\\"},
                                      deep258,
                                      A,
                                      exe,
                                      L"x",
                                      NOTHING,
                                      verdict::by_design,
                                      "259 units: the end of the search"};
    // sub\x from a current folder of 258 that holds a folder sub\x.exe,
    // and nothing ran: the relative name tried where it stands and the
    // limit's end of the search each explain it. The folder, passed over
    // in this run, plays no part: only a shell that sees past the limit
    // would meet it.
    const tree_case deep_sub_folder = {"sub\\x from a current folder of 258 with a folder"
                                       " sub\\x.exe",
                                       {deep258 + L"\\sub\\x.exe\\", A + L"\\sub\\x.exe"},
                                       deep258,
                                       A,
                                       exe,
                                       L"sub\\x",
                                       NOTHING,
                                       verdict::by_design,
                                       "relative name with a folder part: tried where it stands"};
    tree_case sub_where_it_stands = sub_long;
    sub_where_it_stands.name = "sub\\x under A, nothing ran";
    sub_where_it_stands.path = A;
    sub_where_it_stands.tree = {A + L"\\sub\\x.exe"};
    sub_where_it_stands.way = "relative name with a folder part: tried where it stands";
    // sub\\x past A's folder sub\\x.com, then a long folder's and B's
    // sub\\x.com, and nothing ran: tried where it stands alone, or under
    // the list with the folder the end of the search, or passed over with
    // the limit's end of the search; each pair is a way of its own.
    const std::wstring l263_sub = long_for(263, 9);
    const tree_case sub_past_folder = {"sub\\x past a folder sub\\x.com and a long folder",
                                       {A + L"\\sub\\x.com\\", l263_sub + L"\\sub\\x.com",
                                        B + L"\\sub\\x.com"},
                                       CUR,
                                       A + L";" + l263_sub + L";" + B,
                                       L".COM",
                                       L"sub\\x",
                                       NOTHING,
                                       verdict::by_design,
                                       nullptr};
    // The limit in conflict: two cases end the search at a long folder, a
    // third goes on past it. rem ran its own command and wrote nothing,
    // from the current folder and from one of 258, where the limit's end
    // of the search would explain it too: it counts under rem's own way.
    tree_case limit_ends_lost = limit_ends, limit_goes_on = limit_ends;
    limit_ends_lost.expected = verdict::differed;
    limit_ends_lost.way = nullptr;
    limit_goes_on.name = "a long folder's x.exe, B's ran";
    limit_goes_on.cmd = ran(B + L"\\x.exe");
    limit_goes_on.expected = verdict::agreed;
    limit_goes_on.way = nullptr;
    const tree_case rem_silent = {"rem, nothing written",
                                  {A + L"\\rem.exe"},
                                  CUR,
                                  A,
                                  exe,
                                  L"rem",
                                  SILENT,
                                  verdict::by_design,
                                  "run as its own command",
                                  false,
                                  own_name::bare};
    tree_case rem_deep_silent = rem_silent;
    rem_deep_silent.name = "rem from a current folder of 258, nothing written";
    rem_deep_silent.cwd = deep258;
    tree_case past_empty_beside_conflict = folder_past_empty;
    past_empty_beside_conflict.expected = verdict::beyond;
    past_empty_beside_conflict.way = "empty element";
    const tree_case rem_long = rem_in_long_folder();
    // EcHo, which the user's locale parts, and cmd wrote nothing: its own
    // command, matched without regard to language, ran and wrote nothing.
    const tree_case echo_parted_silent = {"EcHo parted by the locale, nothing written",
                                          {A + L"\\echo.exe"},
                                          CUR,
                                          A,
                                          exe,
                                          L"EcHo",
                                          SILENT,
                                          verdict::by_design,
                                          "run as its own command",
                                          false,
                                          own_name::bare,
                                          false};

    // The line of the four choices that go together.
    auto together = [](tree_case row) {
        row.way = "a folder named like a candidate, a relative name with a folder part, a place"
                  " joined with a candidate past 259 units and echo typed bare: ";
        return row;
    };
    t.runs = {
        {"a case that two ways each explain, counted under the first", s::windows,
         {folder_ends, limit_ends, long_before_folder}},
        {"a case that two ways each explain, the second Wine 8.0's own", s::wine_8_0,
         {folder_ends, empty_ends, folder_past_empty}},
        {"a choice in conflict excuses none of its cases, and another choice its own",
         s::windows, t.four_orders},
        {"the side of a conflict that leaves out fewer wins", s::windows,
         {folder_ends_lost, folder_ends_lost, folder_ends_lost, folder_passed_lost,
          folder_long_ran, folder_long_ran, deep_seen}},
        // The folder, the relative name, the limit and echo go together:
        // each case counts under their line.
        {"four choices that go together", s::windows,
         {together(sub_long), together(folder_long_nothing), together(echo_past_folder)}},
        // Beside a choice in conflict, a case that no one way explains
        // alone counts under a way that its line counts.
        {"a case that the limit and a folder in conflict each explain", s::windows,
         {folder_passed_lost, folder_ends_lost, limit_ends, deep_at_folder}},
        {"the same under Wine 8.0 with an empty element", s::wine_8_0,
         {folder_passed_lost, folder_ends_lost, empty_ends, past_empty_beside_conflict}},
        // The folder, passed over in this run, counts nothing: with the
        // limit and the relative name back on the rule's ways, no best
        // world needs it.
        {"a way that plays no part counts no case", s::windows,
         {folder_passed, sub_where_it_stands, limit_ends, deep_sub_folder}},
        {"an own way counted beside the limit in conflict", s::windows,
         {limit_ends_lost, limit_ends_lost, limit_goes_on, rem_silent, rem_deep_silent}},
    };

    const std::string nothing_ran =
        "this cmd:   nothing ran in 1 of them: status 9009, \"'NAME' is not recognized as an"
        " internal or external command,\", 1 case";
    const std::string own_compare_alike =
        "this cmd: own names matched with the name typed: without regard to language or in the"
        " user's locale, 0 cases; the user's locale took each name typed for its own";
    t.lines = {
        // Also tried under the list explains it only beside the folder's
        // end of the search, or beside the limit's with either other way of
        // the folder: the three go together, and their line gives each
        // combination that the best worlds take.
        {"three choices that go together", s::windows, {sub_past_folder},
         {"by design, 1: a folder named like a candidate, a relative name with a folder part and"
          " a place joined with a candidate past 259 units: counts as a hit, tried where it stands"
          " alone and set aside, as pathseek does; or counts as a hit, tried where it stands alone"
          " and the end of the search; or counts as a hit, tried where it stands alone and seen at"
          " any length; or passed over, also tried under the list and the end of the search; or"
          " passed over, tried where it stands alone and set aside, as pathseek does; or passed"
          " over, tried where it stands alone and the end of the search; or passed over, tried"
          " where it stands alone and seen at any length; or the end of the search, also tried"
          " under the list and set aside, as pathseek does; or the end of the search, also tried"
          " under the list and the end of the search; or the end of the search, also tried under"
          " the list and seen at any length; or the end of the search, tried where it stands alone"
          " and set aside, as pathseek does; or the end of the search, tried where it stands alone"
          " and the end of the search; or the end of the search, tried where it stands alone and"
          " seen at any length",
          "this cmd: a folder named like a candidate, a relative name with a folder part and a"
          " place joined with a candidate past 259 units: counts as a hit, tried where it stands"
          " alone and set aside, as pathseek does; or counts as a hit, tried where it stands alone"
          " and the end of the search; or counts as a hit, tried where it stands alone and seen at"
          " any length; or passed over, also tried under the list and the end of the search; or"
          " passed over, tried where it stands alone and set aside, as pathseek does; or passed"
          " over, tried where it stands alone and the end of the search; or passed over, tried"
          " where it stands alone and seen at any length; or the end of the search, also tried"
          " under the list and set aside, as pathseek does; or the end of the search, also tried"
          " under the list and the end of the search; or the end of the search, also tried under"
          " the list and seen at any length; or the end of the search, tried where it stands alone"
          " and set aside, as pathseek does; or the end of the search, tried where it stands alone"
          " and the end of the search; or the end of the search, tried where it stands alone and"
          " seen at any length, 1 case",
          "this cmd:   nothing ran in 1 of them: status 9009, \"'x' is not recognized as an"
          " internal or external command,\", 1 case"}},
        // Beside a folder in conflict, which is put on the rule's way first,
        // the case that either the limit or the folder explains alone
        // counts under the limit, whose line counts it.
        {"a case that the limit and a folder in conflict each explain", s::windows,
         {folder_passed_lost, folder_ends_lost, limit_ends, deep_at_folder},
         {"by design, 2: a place joined with a candidate past 259 units: the end of the search",
          "this cmd: a place joined with a candidate past 259 units: the end of the search, 2"
          " cases",
          "this cmd:   nothing ran in 2 of them: status 9009, \"'NAME' is not recognized as an"
          " internal or external command,\", 2 cases",
          "this cmd: in conflict, 2 cases (0, 1) on a folder named like a candidate: the ways that"
          " explain the most leave them out",
          "this cmd:   case 0 needs, on a folder named like a candidate: passed over",
          "this cmd:   case 1 needs, on a folder named like a candidate: the end of the search"}},
        // The case that either the folder or the empty element explains
        // alone counts under the first of them, the folder, whose line
        // counts it.
        {"a case that two lines each explain, counted on the first", s::wine_8_0,
         {folder_ends, empty_ends, folder_past_empty},
         {"by design, 2: a folder named like a candidate: the end of the search",
          "beyond this cmd, 1: an empty element of PATH: the end of the search",
          "this cmd: a folder named like a candidate: the end of the search, 2 cases",
          "this cmd:   nothing ran in 2 of them: status 9009, \"'NAME' is not recognized as an"
          " internal or external command,\", 2 cases",
          "this cmd: an empty element of PATH: the end of the search, 1 case",
          nothing_ran}},
        // Seen at any length explains it only beside rem run as cmd's own
        // command, so the two go together; where a best world has cmd run
        // its own command, nothing ran is no line.
        {"the limit and an own name together", s::windows, {rem_long},
         {"this cmd: a place joined with a candidate past 259 units and rem typed bare: set"
          " aside, as pathseek does and the file run; or set aside, as pathseek does and run as"
          " its own command; or set aside, as pathseek does and the file run where one is found,"
          " else its own command; or the end of the search and the file run; or the end of the"
          " search and run as its own command; or the end of the search and the file run where one"
          " is found, else its own command; or seen at any length and run as its own command, 1"
          " case",
          own_compare_alike}},
        // Seen at any length explains it only with the folder passed over,
        // which is one side of the folder's conflict: the lines state the
        // ways of the choices that are not in conflict.
        {"a way beside a choice in conflict", s::windows,
         {folder_passed_lost, folder_ends_lost, folder_long_ran},
         {"this cmd: a place joined with a candidate past 259 units: set aside, as pathseek does"
          " or seen at any length, 1 case",
          "this cmd: in conflict, 2 cases (0, 1) on a folder named like a candidate: the ways"
          " that explain the most leave them out",
          "this cmd:   case 0 needs, on a folder named like a candidate: passed over",
          "this cmd:   case 1 needs, on a folder named like a candidate: the end of the search"}},
        // cmd's own command ran and wrote nothing: nothing ran is no line.
        {"an own command that wrote nothing, matched without regard to language", s::windows,
         {echo_parted_silent},
         {"by design, 1: own names typed bare: run as its own command",
          "this cmd: own names matched with the name typed: without regard to language, 1 case",
          "this cmd: own names typed bare: run as its own command: echo, 1 case"}},
        // Tried where it stands alone explains it with any limit, the end
        // of the search at the long folder with the name also tried under
        // the list.
        {"a relative name or the limit", s::windows, {sub_long},
         {"by design, 1: a relative name with a folder part and a place joined with a candidate"
          " past 259 units: also tried under the list and the end of the search; or tried where it"
          " stands alone and set aside, as pathseek does; or tried where it stands alone and the"
          " end of the search; or tried where it stands alone and seen at any length",
          "this cmd: a relative name with a folder part and a place joined with a candidate past"
          " 259 units: also tried under the list and the end of the search; or tried where it"
          " stands alone and set aside, as pathseek does; or tried where it stands alone and the"
          " end of the search; or tried where it stands alone and seen at any length, 1 case",
          "this cmd:   nothing ran in 1 of them: status 9009, \"'x' is not recognized as an"
          " internal or external command,\", 1 case"}},
        {"seen at any length with the folder passed over", s::windows, {folder_long_ran},
         {"this cmd: a folder named like a candidate and a place joined with a candidate past 259"
          " units: counts as a hit and set aside, as pathseek does; or passed over and set aside,"
          " as pathseek does; or passed over and seen at any length; or the end of the search and"
          " set aside, as pathseek does, 1 case"}},
        {"seen at any length with the folder the end of the search", s::windows,
         {folder_long_nothing},
         {"by design, 1: a folder named like a candidate and a place joined with a candidate past"
          " 259 units: counts as a hit and the end of the search; or passed over and the end of"
          " the search; or the end of the search and the end of the search; or the end of the"
          " search and seen at any length",
          "this cmd: a folder named like a candidate and a place joined with a candidate past 259"
          " units: counts as a hit and the end of the search; or passed over and the end of the"
          " search; or the end of the search and the end of the search; or the end of the search"
          " and seen at any length, 1 case",
          nothing_ran}},
        {"an own name past a folder of its name", s::windows, {echo_past_folder},
         {"by design, 1: a folder named like a candidate and echo typed bare: counts as a hit and"
          " run as its own command; or passed over and run as its own command; or the end of the"
          " search and run as its own command; or the end of the search and the file run where one"
          " is found, else its own command",
          "this cmd: a folder named like a candidate and echo typed bare: counts as a hit and run"
          " as its own command; or passed over and run as its own command; or the end of the"
          " search and run as its own command; or the end of the search and the file run where one"
          " is found, else its own command, 1 case",
          own_compare_alike}},
        // Seen at any length explains each long-folder case beside one way
        // of the folder, a different one, and no best world takes it.
        {"no way stated through a choice in conflict", s::windows,
         {folder_passed, folder_ends, folder_long_ran, folder_and_bat_long},
         {"this cmd: a place joined with a candidate past 259 units: set aside, as pathseek does,"
          " 2 cases",
          nothing_ran,
          "this cmd: in conflict, 2 cases (0, 1) on a folder named like a candidate: the ways that"
          " explain the most leave them out",
          "this cmd:   case 0 needs, on a folder named like a candidate: passed over",
          "this cmd:   case 1 needs, on a folder named like a candidate: the end of the search"}},
        // The folder's end of the search and the limit set aside leave out
        // two cases; seen at any length would leave out three.
        {"no line on the side that loses", s::windows,
         {folder_ends_lost, folder_ends_lost, folder_ends_lost, folder_passed_lost,
          folder_long_ran, folder_long_ran, deep_seen},
         {"this cmd: in conflict, 1 case (3) on a folder named like a candidate: the ways that"
          " explain the most leave it out",
          "this cmd:   case 3 needs, on a folder named like a candidate: passed over",
          "this cmd: in conflict, 1 case (6) on a relative name with a folder part and a place"
          " joined with a candidate past 259 units: the ways that explain the most leave it out",
          "this cmd:   case 6 needs, on a relative name with a folder part and a place joined with"
          " a candidate past 259 units: also tried under the list and seen at any length; or"
          " tried where it stands alone and seen at any length"}},
    };
    const tree_case echo = {"", {A + L"\\echo.exe"}, CUR, A, exe, L"Echo", own_output(),
                            verdict::agreed, nullptr, false, own_name::bare};
    tree_case break_file = echo, vol_exe = echo, dir = echo;
    dir.typed = L"DIR";
    dir.tree = {A + L"\\dir.exe"};
    break_file.typed = L"break";
    break_file.tree = {A + L"\\break.exe"};
    break_file.cmd = ran(A + L"\\break.exe");
    vol_exe.typed = L"vol.exe";
    vol_exe.own = own_name::with_extension;
    t.mixed = {echo,          break_file,   vol_exe,  folder_passed,   folder_passed,
               dotted_found, sub_long,     echo_past_folder, dir};
    return t;
}

TEST(Verdicts, EveryWorldTried)
{
    const every_world_tables t = every_world();
    for (const run_row &row : t.runs)
        expect_run(row);
    for (const lines_row &row : t.lines)
        expect_lines(row);
    std::vector<size_t> order = {0, 1, 2, 3};
    const std::vector<std::string> first = said_in_order(shell_kind::windows, t.four_orders, order);
    while (std::next_permutation(order.begin(), order.end()))
        EXPECT_EQ(said_in_order(shell_kind::windows, t.four_orders, order), first)
            << "in the order " << numbers(order);
    std::vector<size_t> forward(t.mixed.size()), backward;
    for (size_t n = 0; n < forward.size(); n++)
        forward[n] = n;
    backward.assign(forward.rbegin(), forward.rend());
    EXPECT_EQ(said_in_order(shell_kind::windows, t.mixed, backward),
              said_in_order(shell_kind::windows, t.mixed, forward));
}

// Runs on which an earlier judge broke a promise, found on generated runs
// or in a reading of the lines, each kept whole: its verdicts and lines.
std::vector<lines_row> runs_once_broken()
{
    using s = shell_kind;
    const std::wstring exe = L".EXE", l263 = long_for(263), deep258 = folder_of(CUR, 258);
    answer relative = ran(A + L"\\x.exe");
    relative.full_path = false;
    tree_case dotted_at_folder = ::dotted_at_folder(), dotted_not_found = dotted_at_folder;
    dotted_at_folder.cmd = SILENT;
    tree_case folder_then_long = ::folder_then_long();
    folder_then_long.cmd = ran(l263 + L"\\x.exe");
    tree_case b_ran = folder_then_long, a_ran = folder_then_long, none_ran = folder_then_long;
    b_ran.cmd = ran(B + L"\\x.exe");
    b_ran.programs = {ran(L""), relative};
    a_ran.cmd = ran(A + L"\\x.exe");
    a_ran.expected = verdict::agreed;
    none_ran.cmd = NOTHING;
    none_ran.programs = {ran(A + L"\\x.exe"), relative};
    const tree_case deep_none = {"sub\\x in a current folder of 258, nothing ran",
                                 {deep258 + L"\\sub\\x.exe", A + L"\\sub\\x.exe"},
                                 deep258,
                                 A,
                                 exe,
                                 L"sub\\x",
                                 NOTHING,
                                 verdict::by_design,
                                 "a relative name with a folder part and a place joined"};
    const tree_case dotted_unreadable = {"x.v1 with x.v1.exe and x.v1.com, cmd unreadable",
                                         {A + L"\\x.v1.exe", B + L"\\x.v1.com"},
                                         CUR,
                                         ABC_PATH,
                                         L".COM;.EXE",
                                         L"x.v1",
                                         unreadable(),
                                         verdict::differed,
                                         nullptr};
    const tree_case long_bat = {"a long folder's x.bat ran",
                                {l263 + L"\\x.exe", l263 + L"\\x.bat", B + L"\\x.exe"},
                                CUR,
                                l263 + L";" + B,
                                L".EXE;.BAT",
                                L"x",
                                ran(l263 + L"\\x.bat"),
                                verdict::differed,
                                nullptr};
    const tree_case echo_elsewhere = {"echo, and cmd ran a file of no combination",
                                      {A + L"\\echo.exe", B + L"\\echo.bat"},
                                      CUR,
                                      ABC_PATH,
                                      exe,
                                      L"echo",
                                      ran(T + L"\\nowhere\\x.exe"),
                                      verdict::differed,
                                      nullptr,
                                      false,
                                      own_name::bare,
                                      true,
                                      {ran(L""), ran(A + L"\\echo.exe")}};
    tree_case rem_long = rem_in_long_folder();
    rem_long.cmd = NOTHING;
    const tree_case rem_exe_silent = {"rem.exe where none lies, nothing written",
                                      {A + L"\\rem.bat"},
                                      CUR,
                                      A,
                                      exe,
                                      L"rem.exe",
                                      SILENT,
                                      verdict::agreed,
                                      nullptr,
                                      false,
                                      own_name::with_extension};
    tree_case echo_bare = echo_own_command();
    echo_bare.way = "own names typed bare: run as its own command";
    tree_case echo_exe = echo_bare;
    echo_exe.name = "echo.exe, its own command";
    echo_exe.typed = L"echo.exe";
    echo_exe.own = own_name::with_extension;
    echo_exe.way = "own names typed with an extension: run as its own command";
    tree_case folder_unreadable = folder_com();
    folder_unreadable.name = "a folder x.com, cmd unreadable";
    folder_unreadable.cmd = unreadable();
    folder_unreadable.expected = verdict::differed;
    // Two own names whose ways part across a choice in conflict: x ran
    // from B once and from the long folder once, so that the limit is in
    // conflict; the folder's end of the search is decided by z. rem's
    // file lies past the limit, dir's folder-named match too.
    const std::wstring l263_rem = long_for(263, 7);
    const tree_case x_from_b = {"x, B's ran past a long folder's",
                                {l263 + L"\\x.exe", B + L"\\x.exe"},
                                CUR,
                                l263 + L";" + B,
                                exe,
                                L"x",
                                ran(B + L"\\x.exe"),
                                verdict::agreed,
                                nullptr};
    tree_case x_from_long = x_from_b;
    x_from_long.name = "x, the long folder's ran";
    x_from_long.expected = verdict::differed;
    x_from_long.cmd = ran(l263 + L"\\x.exe");
    const tree_case z_folder = {"z past a folder z.exe, nothing ran",
                                {A + L"\\z.exe\\", B + L"\\z.exe"},
                                CUR,
                                A + L";" + B,
                                exe,
                                L"z",
                                not_found(L"z"),
                                verdict::by_design,
                                "a folder named like a candidate: the end of the search"};
    const tree_case rem_past = {"rem, its file past the limit, its own command ran",
                                {l263_rem + L"\\rem.exe"},
                                CUR,
                                l263_rem,
                                exe,
                                L"rem",
                                own_output(),
                                verdict::agreed,
                                nullptr,
                                false,
                                own_name::bare};
    const tree_case dir_past = {"dir, a folder dir.exe past the limit, its own command ran",
                                {l263_rem + L"\\dir.exe\\", B + L"\\dir.exe"},
                                CUR,
                                l263_rem + L";" + B,
                                exe,
                                L"dir",
                                own_output(),
                                verdict::differed,
                                nullptr,
                                false,
                                own_name::bare};
    // A program whose output could not be read, where cmd ran the rule's
    // file, and where Wine 8.0's end at an empty element (measured) would
    // excuse it. Windows' cmd is not offered that way: Microsoft documents
    // no end there, and the search must go on, as pathseek's does.
    const tree_case program_unreadable = {"x, one program unreadable",
                                          {A + L"\\x.exe", B + L"\\x.exe"},
                                          CUR,
                                          ABC_PATH,
                                          exe,
                                          L"x",
                                          ran(A + L"\\x.exe"),
                                          verdict::differed,
                                          nullptr,
                                          false,
                                          own_name::no,
                                          true,
                                          {ran(A + L"\\x.exe"), unreadable()}};
    tree_case empty_unreadable = program_unreadable;
    empty_unreadable.name = "x past A;;, nothing ran, one program unreadable";
    empty_unreadable.tree = {B + L"\\x.exe"};
    empty_unreadable.path = A + L";;" + B;
    empty_unreadable.cmd = NOTHING;
    empty_unreadable.programs = {ran(B + L"\\x.exe"), unreadable()};
    // EcHo, which the locale may part, unreadable; Echo its own command.
    tree_case echo_parted_unreadable = echo_bare;
    echo_parted_unreadable.name = "EcHo, cmd unreadable";
    echo_parted_unreadable.typed = L"EcHo";
    echo_parted_unreadable.own_in_locale = false;
    echo_parted_unreadable.cmd = unreadable();
    echo_parted_unreadable.expected = verdict::differed;
    echo_parted_unreadable.way = nullptr;
    // A message on standard error alone, with a status other than 9009,
    // that was not read as an own command's output: cmd wrote something,
    // so its own command writing nothing does not explain it.
    answer error_alone;
    error_alone.errors = L"File not found.\r\n";
    error_alone.status = 1;
    const tree_case rem_error_alone = {"rem, a message on standard error alone, status 1",
                                       {A + L"\\rem.exe"},
                                       CUR,
                                       A,
                                       exe,
                                       L"rem",
                                       error_alone,
                                       verdict::differed,
                                       nullptr,
                                       false,
                                       own_name::bare};
    // Generated (seed 704): x from a current folder of 258 with A's folder
    // x.exe, nothing ran. At each of its best ways it turns on neither the
    // folder nor the limit alone, both in conflict, but on the two
    // together: with both on the rule's ways it names the folder.
    tree_case folder_com_ran = folder_com(), folder_com_nothing = folder_com();
    folder_com_ran.expected = verdict::differed;
    folder_com_nothing.name = "a folder x.com, nothing ran, a program unreadable";
    folder_com_nothing.cmd = NOTHING;
    folder_com_nothing.expected = verdict::differed;
    folder_com_nothing.programs = {ran(A + L"\\x.com"), unreadable()};
    const tree_case long_nothing = {"a long folder's x.exe, nothing ran",
                                    {l263 + L"\\x.exe", B + L"\\x.exe"},
                                    CUR,
                                    l263 + L";" + B,
                                    exe,
                                    L"x",
                                    NOTHING,
                                    verdict::differed,
                                    nullptr};
    const tree_case deep_folder = {"x from a current folder of 258 with A's folder x.exe",
                                   {A + L"\\x.exe\\"},
                                   deep258,
                                   A,
                                   exe,
                                   L"x",
                                   NOTHING,
                                   verdict::differed,
                                   nullptr};
    tree_case sub_elsewhere = sub_nothing();
    sub_elsewhere.name = "sub\\x, cmd ran a file of no combination";
    sub_elsewhere.cmd = ran(T + L"\\nowhere\\x.exe");
    tree_case sub_long_none = sub_past_long();
    sub_long_none.programs = {answer(), ran(B + L"\\sub\\x.exe")};
    sub_long_none.expected = verdict::differed;
    // A conflict on the limit, the folder decided, dir's and rem's ways
    // in one group.
    const std::vector<std::string> own_group_lines = {
        "by design, 1: a folder named like a candidate: the end of the search",
        "this cmd: a folder named like a candidate: the end of the search, 2 cases",
        "this cmd:   nothing ran in 1 of them: status 9009, \"'NAME' is not recognized as an"
        " internal or external command,\", 1 case",
        "this cmd: own names matched with the name typed: without regard to language or in the"
        " user's locale, 0 cases; the user's locale took each name typed for its own",
        "this cmd: dir typed bare and rem typed bare: run as its own command and run as its own"
        " command; or run as its own command and the file run where one is found, else its own"
        " command; or the file run where one is found, else its own command and run as its own"
        " command, 2 cases",
        "this cmd: in conflict, 2 cases (0, 1) on a place joined with a candidate past 259"
        " units: the ways that explain the most leave them out",
        "this cmd:   case 0 needs, on a place joined with a candidate past 259 units: set aside,"
        " as pathseek does",
        "this cmd:   case 1 needs, on a place joined with a candidate past 259 units: seen at any"
        " length"};
    // The same with echo's own command: its count line after the folder's,
    // its line after the group's.
    std::vector<std::string> with_echo = own_group_lines;
    with_echo.insert(with_echo.begin() + 1,
                     "by design, 1: own names typed bare: run as its own command");
    with_echo.insert(with_echo.begin() + 6,
                     "this cmd: own names typed bare: run as its own command: echo, 1 case");
    // Nothing on either stream, with the status of a name not found: no
    // own command ended so.
    tree_case rem_silent_not_found = rem_error_alone;
    rem_silent_not_found.name = "rem, nothing written, status 9009";
    rem_silent_not_found.cmd = SILENT;
    rem_silent_not_found.cmd.status = NAME_NOT_FOUND;
    return {
        // The fits of choices that no case has in play named a way of the
        // folder that they did not need; these two runs were generated.
        {"a dotted name and a long folder, each beside a folder", s::wine_10_0,
         {dotted_at_folder, folder_then_long},
         {"this cmd: a place joined with a candidate past 259 units: set aside, as pathseek does"
          " or Wine 10.0's measured limit or the end of the search or seen at any length, 1 case",
          "this cmd: in conflict, 2 cases (0, 1) on a folder named like a candidate and a dotted"
          " last part: the ways that explain the most leave them out",
          "this cmd:   case 0 needs, on a folder named like a candidate and a dotted last part:"
          " the end of the search and tried as typed, then with each extension, place by place",
          "this cmd:   case 1 needs, on a folder named like a candidate and a place joined with a"
          " candidate past 259 units: passed over and seen at any length"}},
        {"five cases under Windows", s::windows,
         {b_ran, dotted_not_found, deep_none, dotted_unreadable, long_bat},
         {"by design, 1: a relative name with a folder part and a place joined with a candidate"
          " past 259 units: also tried under the list and the end of the search; or tried where it"
          " stands alone and set aside, as pathseek does; or tried where it stands alone and the"
          " end of the search",
          "this cmd: a relative name with a folder part and a place joined with a candidate past"
          " 259 units: also tried under the list and the end of the search; or tried where it"
          " stands alone and set aside, as pathseek does; or tried where it stands alone and the"
          " end of the search, 2 cases",
          "this cmd:   nothing ran in 1 of them: status 9009, \"'x' is not recognized as an"
          " internal or external command,\", 1 case",
          "this cmd: in conflict, 2 cases (0, 1) on a folder named like a candidate and a dotted"
          " last part: the ways that explain the most leave them out",
          "this cmd:   case 0 needs, on a folder named like a candidate and a place joined with a"
          " candidate past 259 units: passed over and set aside, as pathseek does",
          "this cmd:   case 1 needs, on a folder named like a candidate and a dotted last part:"
          " the end of the search and tried as typed, then with each extension, place by place"}},
        // A fit of echo's was looked for in rem's parentheses; echo, which
        // no combination explains, has no line.
        {"echo beside rem", s::other_wine, {echo_elsewhere, a_ran, none_ran, rem_long},
         {"this cmd: own names matched with the name typed: without regard to language or in the"
          " user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed bare: the file run: rem, 1 case",
          "this cmd:   nothing ran in 1 of them: status 9009, \"'x' is not recognized as an"
          " internal or external command,\", 1 case",
          "this cmd: in conflict, 2 cases (1, 2) on a folder named like a candidate and a place"
          " joined with a candidate past 259 units: the ways that explain the most leave them out",
          "this cmd:   case 1 needs, on a folder named like a candidate and a place joined with a"
          " candidate past 259 units: counts as a hit and set aside, as pathseek does; or counts"
          " as a hit and the end of the search; or counts as a hit and seen at any length",
          "this cmd:   case 2 needs, on a folder named like a candidate and a place joined with a"
          " candidate past 259 units: the end of the search and set aside, as pathseek does; or"
          " passed over and the end of the search; or the end of the search and the end of the"
          " search; or the end of the search and seen at any length"}},
        // A nothing-ran line counted it, though cmd's own command, writing
        // nothing, explains it as well.
        {"rem.exe where none lies, under Wine 10.0", s::wine_10_0, {rem_exe_silent},
         {"this cmd: own names matched with the name typed: without regard to language or in the"
          " user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed with an extension: the file run or the file run where one is"
          " found, else its own command or run as its own command: rem, 1 case"}},
        // One count line counted both forms against a line of each.
        {"an own name typed in each form", s::windows, {echo_bare, echo_exe},
         {"by design, 1: own names typed bare: run as its own command",
          "by design, 1: own names typed with an extension: run as its own command",
          "this cmd: own names matched with the name typed: without regard to language or in the"
          " user's locale, 0 cases; the user's locale took each name typed for its own",
          "this cmd: own names typed bare: run as its own command: echo, 1 case",
          "this cmd: own names typed with an extension: run as its own command: echo, 1 case"}},
        // Only an unreadable case turns on the folder: no line.
        {"a case whose answer was unreadable", s::windows, {folder_unreadable}, {}},
        // Two own names in one group: their ways do not multiply out.
        {"two own names in one group", s::windows,
         {x_from_b, x_from_long, z_folder, rem_past, dir_past}, own_group_lines},
        // The group of several own names stands among the groups of the
        // rule's choices, before an own name alone.
        {"two own names in one group, and echo alone", s::windows,
         {x_from_b, x_from_long, z_folder, rem_past, dir_past, echo_bare}, with_echo},
        {"a case that turns only on choices in conflict together", s::windows,
         {folder_com_ran, folder_com_nothing, long_nothing, deep_folder, sub_nothing(),
          sub_elsewhere, sub_nothing(), sub_long_none},
         {"this cmd: in conflict, 2 cases (0, 1) on a folder named like a candidate: the ways"
          " that explain the most leave them out",
          "this cmd:   case 0 needs, on a folder named like a candidate: passed over",
          "this cmd:   case 1 needs, on a folder named like a candidate: the end of the search",
          "this cmd: in conflict, 1 case (7) on a relative name with a folder part and a place"
          " joined with a candidate past 259 units: the ways that explain the most leave it out",
          "this cmd:   case 7 needs, on a relative name with a folder part and a place joined"
          " with a candidate past 259 units: also tried under the list and set aside, as"
          " pathseek does; or also tried under the list and seen at any length"}},
        // A program that could not be read differs wherever cmd went.
        {"a program unreadable", s::windows, {program_unreadable}, {}},
        {"a program unreadable past an empty element", s::wine_8_0, {empty_unreadable},
         {"this cmd: an empty element of PATH: the end of the search, 1 case",
          "this cmd:   nothing ran in 1 of them: status 9009, \"'NAME' is not recognized as an"
          " internal or external command,\", 1 case"}},
        // The comparison's line counts a name that the locale parts though
        // cmd's answer to it could not be read.
        {"a name the locale parts, unreadable, beside its own command", s::windows,
         {echo_parted_unreadable, echo_bare},
         {"by design, 1: own names typed bare: run as its own command",
          "this cmd: own names matched with the name typed: without regard to language or in the"
          " user's locale, 0 cases; 1 case typed a name that the user's locale takes for"
          " another, and none told them apart",
          "this cmd: own names typed bare: run as its own command: echo, 1 case"}},
        {"a message on standard error alone", s::windows, {rem_error_alone},
         {"this cmd: own names matched with the name typed: without regard to language or in the"
          " user's locale, 0 cases; the user's locale took each name typed for its own"}},
        {"nothing written, status 9009", s::windows, {rem_silent_not_found},
         {"this cmd: own names matched with the name typed: without regard to language or in the"
          " user's locale, 0 cases; the user's locale took each name typed for its own"}},
    };
}

TEST(Verdicts, RunsOnceBroken)
{
    for (const lines_row &row : runs_once_broken()) {
        expect_run({row.name, row.shell, row.cases});
        expect_lines(row);
    }
}

// What the rule names with given ways, on a hand-made tree.
struct walk_row {
    const char *name;
    bool shows_long;  // the system shows paths past 259 units, as Wine does
    std::vector<std::wstring> tree;
    std::wstring cwd, path, pathext, typed;
    std::vector<std::pair<choice, way>> ways;
    std::wstring expected;  // the file; empty for none
    bool own_command = false;
    own_name own = own_name::no;
};

TEST(Verdicts, WaysOnHandMadeTrees)
{
    const std::pair<choice, way> wine_8 = {choice::limit, way::wine_8_0_limit},
                                 wine_10 = {choice::limit, way::wine_10_0_limit},
                                 stops = {choice::limit, way::stops_at_limit};
    const std::wstring exe = L".EXE", l262 = long_for(262), l263 = long_for(263);
    const std::wstring l264 = long_for(264), l265 = long_for(265);
    // A folder for a candidate of five joined into 266 would itself be 260
    // units, where Wine 8.0 ends the search for the folder alone. Joins of
    // 262 units for the dotted name's extension join, "x.v1.BAT",
    // and of 271 for a name of twelve, "x1234567.exe", in a folder of 258.
    const std::wstring l262_dotted = long_for(262, 8), l271 = long_for(271, 12);
    const std::wstring l263_dotted = long_for(263, 8);
    const std::wstring deep258 = folder_of(CUR, 258);
    const walk_row rows[] = {
        // Wine 8.0, as measured. Microsoft documents none of these steps for
        // Windows' cmd, under which the Wine ways are never offered.
        {"Wine 8.0 ends at an .exe joined into 262", true, {l262 + L"\\x.exe", B + L"\\x.exe"},
         CUR, l262 + L";" + B, exe, L"x", {wine_8}, L""},
        {"Wine 8.0 runs a .bat joined into 262", true,
         {l262 + L"\\x.bat", B + L"\\x.exe"}, CUR, l262 + L";" + B, L".EXE;.BAT", L"x", {wine_8},
         l262 + L"\\x.bat"},
        {"Wine 8.0 passes over an .exe joined into 265", true,
         {l265 + L"\\x.exe", B + L"\\x.exe"}, CUR, l265 + L";" + B, exe, L"x", {wine_8},
         B + L"\\x.exe"},
        {"Wine 8.0 ends at an .exe joined into 271", true,
         {l271 + L"\\x1234567.exe", B + L"\\x1234567.exe"}, CUR, l271 + L";" + B, exe,
         L"x1234567", {wine_8}, L""},
        {"Wine 8.0 passes over a folder of 271 that holds none", true, {B + L"\\x1234567.exe"},
         CUR, l271 + L";" + B, exe, L"x1234567", {wine_8}, B + L"\\x1234567.exe"},
        {"Wine 8.0 ends at a .com joined into 262", true, {l262 + L"\\x.com", B + L"\\x.com"},
         CUR, l262 + L";" + B, L".COM", L"x", {wine_8}, L""},
        // It counts a trailing "\" of the folder: joined into 265 so, 264
        // without it.
        {"Wine 8.0 passes over an .exe past a folder with a trailing \\", true,
         {l264 + L"\\x.exe", B + L"\\x.exe"}, CUR, l264 + L"\\;" + B, exe, L"x", {wine_8},
         B + L"\\x.exe"},
        {"Wine 8.0 ends at an empty list folder of 260", true, {B + L"\\x.exe"}, CUR,
         folder_of(T + L"\\long", 260) + L";" + B, exe, L"x", {wine_8}, L""},
        {"Wine 8.0 runs x.bat typed so, joined into 265", true,
         {l265 + L"\\x.bat", B + L"\\x.bat"}, CUR, l265 + L";" + B, exe, L"x.bat", {wine_8},
         l265 + L"\\x.bat"},
        {"Wine 8.0 ends at x.exe typed so, joined into 265", true,
         {l265 + L"\\x.exe", B + L"\\x.exe"}, CUR, l265 + L";" + B, exe, L"x.exe", {wine_8},
         L""},
        // A dotted name that the shell tries as typed alone: Wine's limit
        // counts its extension joins, but they are never hits.
        {"a dotted name's extension join is no hit", true,
         {l262_dotted + L"\\x.v1.bat", B + L"\\x.v1"}, CUR, l262_dotted + L";" + B, L".BAT",
         L"x.v1", {wine_8}, B + L"\\x.v1"},
        {"the same with the dotted name's extensions", true,
         {l262_dotted + L"\\x.v1.bat", B + L"\\x.v1"}, CUR, l262_dotted + L";" + B, L".BAT",
         L"x.v1", {wine_8, {choice::dotted, way::with_extensions}}, l262_dotted + L"\\x.v1.bat"},
        // Wine 10.0, as measured.
        {"Wine 10.0 ends at an empty folder joined into 263", true, {B + L"\\x.exe"}, CUR,
         l263 + L";" + B + L";" + C, exe, L"x", {wine_10}, L""},
        {"Wine 10.0 runs a .bat in a folder joined into 263", true,
         {l263 + L"\\x.bat", B + L"\\x.com"}, CUR, l263 + L";" + B + L";" + C,
         L".COM;.EXE;.BAT", L"x", {wine_10}, l263 + L"\\x.bat"},
        // At a folder joined into 263 that holds no candidate, the rest of
        // PATH counts as one folder (measured). Microsoft documents no such
        // stop of Windows' cmd: there the way is not offered, and the run
        // decides (OneWayEachRun's rows under Windows).
        {"Wine 10.0 goes on to one plain element after a folder joined into 263", true,
         {C + L"\\x.bat"}, CUR, l263 + L";" + C + L"\\", L".EXE;.BAT", L"x", {wine_10},
         C + L"\\x.bat"},
        {"Wine 10.0 goes on past a quoted folder joined into 263", true, {C + L"\\x.bat"}, CUR,
         L"\"" + l263 + L"\";" + C, L".EXE;.BAT", L"x", {wine_10}, C + L"\\x.bat"},
        {"Wine 10.0 ends at 263 before a quoted element", true, {C + L"\\x.bat"}, CUR,
         l263 + L";\"" + C + L"\"", L".EXE;.BAT", L"x", {wine_10}, L""},
        {"Wine 10.0 ends at 263 before a trailing ;", true, {C + L"\\x.bat"}, CUR,
         l263 + L";" + C + L";", L".EXE;.BAT", L"x", {wine_10}, L""},
        {"Wine 10.0 ends at 263, its trailing \\ counted", true, {B + L"\\x.exe"}, CUR,
         l262 + L"\\;" + B + L";" + C, exe, L"x", {wine_10}, L""},
        {"Wine 10.0 ends at 263 before a quoted element with a trailing \\, for a dotted name",
         true, {C + L"\\x.v1.bat"}, CUR, L"\"" + l263_dotted + L"\";\"" + C + L"\\\"",
         L".COM;.BAT", L"x.v1", {wine_10, {choice::dotted, way::with_extensions}}, L""},
        {"Wine 10.0 ends at an .exe joined into 262", true, {l262 + L"\\x.exe", B + L"\\x.exe"},
         CUR, l262 + L";" + B, exe, L"x", {wine_10}, L""},
        {"Wine 10.0 ends at a .com joined into 262", true, {l262 + L"\\x.com", B + L"\\x.com"},
         CUR, l262 + L";" + B, L".COM", L"x", {wine_10}, L""},
        {"Wine 10.0 ends at a .bat joined into 264", true, {l264 + L"\\x.bat", B + L"\\x.bat"},
         CUR, l264 + L";" + B, L".BAT", L"x", {wine_10}, L""},
        {"Wine 10.0 ends at x.bat typed so, joined into 262", true,
         {l262 + L"\\x.bat", B + L"\\x.bat"}, CUR, l262 + L";" + B, exe, L"x.bat", {wine_10},
         L""},
        // The current folder set aside as a list folder is.
        {"a shell that stops, in a current folder of 258", false, {A + L"\\x.exe"}, deep258, A,
         exe, L"x", {stops}, L""},
        {"the rule in a current folder of 258", false, {A + L"\\x.exe"}, deep258, A, exe, L"x",
         {}, A + L"\\x.exe"},
        // Wine 10.0 stops at the current folder only for a name without a
        // folder part (measured): sub\x there goes on to the list. Windows'
        // cmd is never offered this way: Microsoft documents no such stop.
        {"Wine 10.0 goes on from a current folder of 258 for sub\\x", true, {A + L"\\sub\\x.exe"},
         deep258, A, exe, L"sub\\x", {wine_10}, A + L"\\sub\\x.exe"},
        {"Wine 10.0 stops in a current folder of 258 for x", true, {A + L"\\x.exe"}, deep258, A,
         exe, L"x", {wine_10}, L""},
        // An own name: the file where the search finds one, else cmd's own
        // command.
        {"echo.exe found", true, {A + L"\\echo.exe"}, CUR, A, exe, L"echo.exe",
         {{choice::own_command, way::own_command_where_none}}, A + L"\\echo.exe", false,
         own_name::with_extension},
        {"echo.exe not found", true, {A + L"\\echo.bat"}, CUR, A, exe, L"echo.exe",
         {{choice::own_command, way::own_command_where_none}}, L"", true,
         own_name::with_extension},
    };
    for (const walk_row &row : rows) {
        truth_case c;
        c.path = row.path;
        c.pathext = row.pathext;
        c.typed = row.typed;
        c.own = row.own;
        rule_ways ways;
        for (const auto &each : row.ways)
            ways[each.first] = each.second;
        rule_answer a = search_rule(c, row.cwd, ways, fake_tree(row.tree, row.shows_long));
        EXPECT_TRUE(same_file(a.file, row.expected))
            << row.name << ": " << text(a.file) << ", not " << text(row.expected);
        EXPECT_EQ(a.own_command, row.own_command) << row.name;
    }
}

// What cmd wrote, read as its answer.
struct output_row {
    const char *name;
    std::string out, err;
    unsigned long status;
    bool own_name;
    bool readable;
    std::wstring file;
    bool own_output;
};

TEST(Verdicts, CmdsOutputRead)
{
    const std::wstring bat = A + L"\\x.bat", com = A + L"\\x.com";
    const std::string probe_line = text(com) + "\n";
    const std::string not_found = "Can't recognize 'echo' as an internal or external command\r\n";
    const output_row rows[] = {
        {"nothing", "", not_found, 9009, false, true, L"", false},
        {"a script's token", "TOKEN1\r\n", "", 0, false, true, bat, false},
        {"a probe's path", probe_line, "", 0, false, true, com, false},
        {"a probe's path with another status", probe_line, "", 1, false, false, L"", false},
        {"a probe that could not name itself", "\n", "", 1, false, false, L"", false},
        {"the same for an own name", "\n", "", 1, true, false, L"", false},
        {"other output", "ECHO is on.\r\n", "", 0, false, false, L"", false},
        {"an own command's output", "ECHO is on.\r\n", "", 0, true, true, L"", true},
        {"an own command's message on standard error alone", "", "File not found.\r\n", 1, true,
         true, L"", true},
        {"an own name not found", "", not_found, 9009, true, true, L"", false},
        {"an own name, and nothing written", "", "", 0, true, true, L"", false},
        {"a message on standard error for another name", "", "File not found.\r\n", 0, false,
         true, L"", false},
        {"an own name's output beside a probe's", "exe\r\n" + probe_line, "", 0, true, false,
         L"", false},
        {"two probes' lines", probe_line + probe_line, "", 0, true, false, L"", false},
    };
    line_reader file_of = [&](const std::string &line) {
        return line == "TOKEN1" ? bat : line == text(com) ? com : std::wstring();
    };
    for (const output_row &row : rows) {
        program_run run;
        run.out = row.out;
        run.err = row.err;
        run.status = row.status;
        answer a = read_shell_output(run, row.own_name, file_of);
        EXPECT_EQ(a.readable, row.readable) << row.name;
        EXPECT_TRUE(same_file(a.file, row.file)) << row.name << ": " << text(a.file);
        EXPECT_EQ(a.own_output, row.own_output) << row.name;
        EXPECT_EQ(a.status, row.status) << row.name;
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

std::vector<run_row> hand_made_runs()
{
    std::vector<run_row> runs;
    const every_world_tables t = every_world();
    for (const std::vector<run_row> &table : {each_way_runs(), one_way_runs(), t.runs})
        runs.insert(runs.end(), table.begin(), table.end());
    for (const std::vector<lines_row> &table : {runs_lines(), t.lines, runs_once_broken()})
        for (const lines_row &row : table)
            runs.push_back({row.name, row.shell, row.cases});
    runs.push_back({"own names of several kinds", shell_kind::windows, t.mixed});
    return runs;
}
