// Whatever a script hands the programs, each answers with the right bytes
// and status: never a crash, a hang, or a cut path printed as found.
#include <windows.h>

#include <iostream>

#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/temp_tree.h"
#include "programs.h"

namespace {

// The first of the default candidates for name that FindFirstFileW finds
// from folder, as a program prints a direct hit: as searched, or (stored)
// as the system stores it; "Not found" when none is found, since the
// list here is that same folder.
std::string direct_answer(const std::wstring &name, const std::wstring &folder, bool stored)
{
    std::vector<std::wstring> candidates;
    if (name.find(L'.') != std::wstring::npos)
        candidates.push_back(name);
    else
        for (const wchar_t *extension : {L".com", L".exe", L".bat", L".cmd"})
            candidates.push_back(name + extension);
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(folder.c_str());
    std::string answer = "Not found\n";
    for (const std::wstring &candidate : candidates) {
        std::wstring reported = reported_name(candidate);
        if (reported.empty())
            continue;
        answer = ansi_bytes((stored ? reported : candidate) + L"\n");
        break;
    }
    SetCurrentDirectoryW(saved);
    return answer;
}

std::string program_name(const edition_program &program)
{
    std::string file = narrow(program.file);
    return file.substr(0, file.size() - 4);
}

class Hostile : public testing::TestWithParam<edition_program> {
protected:
    program_run run(const std::wstring &arguments, const std::vector<std::wstring> &env)
    {
        return run_edition(GetParam(), arguments, env, tree_.root());
    }
    program_run raw(const std::wstring &line, const std::vector<std::wstring> &env = {})
    {
        program_run r = run_program(program_path(GetParam().file), line, env, tree_.root());
        EXPECT_EQ("", r.err);
        return r;
    }
    int edition() const { return GetParam().edition; }
    std::string hit(const std::wstring &relative) { return ansi_bytes(tree_.path(relative) + L"\n"); }
    temp_tree tree_;
};

TEST_P(Hostile, CommandLinesOfEveryShape)
{
    tree_.file(L"d1\\tool.exe");
    std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1")};

    // The longest command line the system passes: 32,766 units and the
    // terminator. One unit more, CreateProcessW's documented limit of
    // 32,767 characters with the terminator refuses on Windows; Wine starts
    // the program all the same (measured, Wine 8.0), and it answers.
    std::wstring longest = L"prog " + std::wstring(32766 - 5, L'n');
    EXPECT_RUN(raw(longest, env), "Not found\n", 1);
    program_run over = run_program(program_path(GetParam().file), longest + L"n", env, tree_.root());
    if (under_wine())
        EXPECT_RUN(over, "Not found\n", 1) << "Wine accepts 32,767 units";
    else
        EXPECT_NE(0u, over.start_error) << "Windows refuses 32,767 units";

    std::wstring many = L"prog";
    for (int k = 0; k < 3000; k++)
        many += L" \"a b\" c";
    EXPECT_RUN(raw(many + L" tool", env), hit(L"d1\\tool.exe"), 0);

    EXPECT_RUN(raw(L"     ", env), usage_text(edition(), program_name(GetParam())), 1);
    EXPECT_RUN(raw(L"  \"", env), usage_text(edition(), program_name(GetParam())), 1);
    EXPECT_RUN(raw(L"\"\"\"", env), usage_text(edition(), ""), 1);
    EXPECT_RUN(raw(L"\"\"\"\"\"\"", env), "Not found\n", 1);
    EXPECT_RUN(raw(L"prog \"tool", env), hit(L"d1\\tool.exe"), 0);

    // A lone surrogate cannot be converted; the system's replacement shows,
    // which is the ANSI code page's own: "?" under 1252, U+FFFD under UTF-8.
    EXPECT_RUN(raw(L"pr\xd800og -q", env),
               usage_text(edition(), "pr" + ansi_replacement() + "og"), 1)
        << "code page " << GetACP();
    EXPECT_RUN(raw(L"prog to\xdc00ol", env), "Not found\n", 1);
}

TEST_P(Hostile, NamesOfEveryShape)
{
    tree_.file(L"d1\\tool.exe");
    tree_.file(L"d1\\%s%n.exe");
    tree_.file(L"Here.Exe");
    std::vector<std::wstring> env = {L"PATH=" + tree_.path(L"d1")};
    bool stored = edition() == 3;

    EXPECT_RUN(run(std::wstring(300, L'n'), env), "Not found\n", 1);
    EXPECT_RUN(run(std::wstring(300, L'n') + L".exe", env), "Not found\n", 1);
    EXPECT_RUN(run(L"%s%n", env), hit(L"d1\\%s%n.exe"), 0);
    EXPECT_RUN(run(L"t?ol", env), hit(stored ? L"d1\\tool.exe" : L"d1\\t?ol.exe"), 0);
    EXPECT_RUN(run(L"*", env), stored ? "Here.Exe\n" : "*.exe\n", 0);
    // A drive with no separator: relative to that drive's current folder.
    std::string drive = ansi_bytes(tree_.root().substr(0, 2));
    EXPECT_RUN(run(tree_.root().substr(0, 2) + L"here", env),
               drive + (stored ? "Here.Exe\n" : "here.exe\n"), 0);
    EXPECT_RUN(run(L"./here.exe", env), stored ? "./Here.Exe\n" : "./here.exe\n", 0);
    EXPECT_RUN(run(L"./here", env), stored ? "./Here.Exe\n" : "./here.exe\n", 0);

    std::wstring verbatim = L"\\\\?\\" + tree_.path(L"d1\\tool.exe");
    EXPECT_RUN(run(verbatim, env), ansi_bytes(verbatim + L"\n"), 0);
    std::wstring device = L"\\\\.\\" + tree_.path(L"d1\\tool.exe");
    EXPECT_RUN(run(device, env), ansi_bytes(device + L"\n"), 0);
    EXPECT_RUN(run(L"tool", {L"PATH=\\\\?\\" + tree_.path(L"d1")}),
               "\\\\?\\" + hit(L"d1\\tool.exe"), 0);

    std::wstring forward = tree_.path(L"d1");
    for (wchar_t &c : forward)
        if (c == L'\\')
            c = L'/';
    EXPECT_RUN(run(L"tool", {L"PATH=" + forward}), hit(L"d1\\tool.exe"), 0);
}

// A DOS device name. Wine's FindFirstFileW matches one with any extension,
// as the legacy rule that "NUL.com" opens the NUL device has it, and the
// record names the device itself (measured, Wine 8.0): the direct try
// finds it. What Windows' FindFirstFileW answers for a device is not
// documented (the documentation only says that "NUL.txt" is equivalent
// to "NUL", and Windows 11 narrowed that rule), so there the expectation
// is the system's own answer for the same candidates from the same
// folder: the programs report what the system reports.
TEST_P(Hostile, DeviceNamesResolveAsTheSystemReports)
{
    std::vector<std::wstring> env = {L"PATH=" + tree_.root()};
    struct row {
        const wchar_t *name;
        const char *as_searched;  // under Wine
        const char *stored;
    } rows[] = {
        {L"NUL", "NUL.com\n", "NUL\n"},
        {L"CON", "CON.com\n", "CON\n"},
        {L"COM1", "COM1.com\n", "COM1\n"},
        {L"nul.exe", "nul.exe\n", "nul\n"},
    };
    bool wine = under_wine();
    if (!wine)
        std::cout << "[   INFO   ] " << platform_description()
                  << ": device names are expected as FindFirstFileW answers them here; Windows "
                     "documents no answer\n";
    for (const row &r : rows) {
        std::string want = wine ? (edition() == 3 ? r.stored : r.as_searched)
                                : direct_answer(r.name, tree_.root(), edition() == 3);
        unsigned long status = want == "Not found\n" ? 1 : 0;
        EXPECT_RUN(run(r.name, env), want, status) << narrow(r.name) << ", " << platform_description();
    }
}

TEST_P(Hostile, VariablesOfEveryShape)
{
    tree_.file(L"d1\\tool.exe");
    std::wstring d1 = tree_.path(L"d1");

    // A PATH near the variable limit, the hit in its last element.
    std::wstring near_limit;
    while (near_limit.size() < 32000)
        near_limit += L"C:\\no\\such\\directory\\here;";
    EXPECT_RUN(run(L"tool", {L"PATH=" + near_limit + d1}), hit(L"d1\\tool.exe"), 0);

    std::wstring empties(10000, L';');
    EXPECT_RUN(run(L"tool", {L"PATH=" + empties + d1 + empties}), hit(L"d1\\tool.exe"), 0);
    std::wstring empty_quoted;
    for (int k = 0; k < 5000; k++)
        empty_quoted += L"\"\";";
    EXPECT_RUN(run(L"tool", {L"PATH=" + empty_quoted + d1}), hit(L"d1\\tool.exe"), 0);

    EXPECT_RUN(run(L"tool", {L"PATH=x;\"" + d1}), hit(L"d1\\tool.exe"), 0);
    EXPECT_RUN(run(L"tool", {L"PATH=\"" + d1 + L";x"}), "Not found\n", 1);
    EXPECT_RUN(run(L"tool", {L"PATH="}), "Not found\n", 1);

    // PATHEXT: entries too long for any candidate are passed over.
    std::wstring long_entries;
    while (long_entries.size() < 32000)
        long_entries += L"." + std::wstring(300, L'e') + L";";
    std::vector<std::wstring> env = {L"PATH=" + d1, L"PATHEXT=" + long_entries + L".EXE"};
    EXPECT_RUN(run(L"tool", env), edition() == 1 ? hit(L"d1\\tool.exe")
                                                 : edition() == 2 ? hit(L"d1\\tool.EXE")
                                                                  : hit(L"d1\\tool.exe"),
               0);
    EXPECT_RUN(run(L"tool", {L"PATH=" + d1, L"PATHEXT="}),
               edition() == 1 ? hit(L"d1\\tool.exe") : "Not found\n", edition() == 1 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Editions, Hostile, testing::ValuesIn(all_programs()),
                         [](const testing::TestParamInfo<edition_program> &info) {
                             return "ed" + std::to_string(info.param.edition);
                         });

// The bytes are those of the system's ANSI code page, and a name that the
// code page cannot show exactly is still written but ends with status 1:
// a unit that the code page lacks becomes its default character, never a
// look-alike. Wine takes the code page from the locale of the process that
// starts the tests (Windows from the system's language): CTest runs this
// test under the C locale (code page 1252), a Japanese one (the double-byte
// 932) and a Hindi one, which has no ANSI code page, so that Wine uses
// UTF-8 (65001). The rows state the answers for those three; under any
// other code page the system's own conversion by the same rule does.
TEST(CodePage, OutputIsInTheAnsiCodePageWithoutLookAlikes)
{
    wchar_t expect_acp[16] = {};
    if (GetEnvironmentVariableW(L"PATHSEEK_EXPECT_ACP", expect_acp, 16)) {
        ASSERT_EQ(std::to_wstring(GetACP()), expect_acp) << "the locale did not select the code page";
    }
    struct row {
        const wchar_t *folder;
        const char *cp1252, *cp932, *cp65001;  // the folder's bytes
        bool exact[3];
    } rows[] = {
        {L"Jos\u00e9", "Jos\xe9", "Jos?", "Jos\xc3\xa9", {true, false, true}},
        // A fullwidth quotation mark, whose look-alike would be a quote.
        {L"fw\uff02x", "fw?x", "fw\xfa\x57x", "fw\xef\xbc\x82x", {false, true, true}},
        {L"\u0418\u043d\u0441\u0442\u0440", "?????", "\x84\x49\x84\x7e\x84\x83\x84\x84\x84\x82",
         "\xd0\x98\xd0\xbd\xd1\x81\xd1\x82\xd1\x80", {false, true, true}},
        {L"\u65e5\u672c", "??", "\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac", {false, true, true}},
    };
    int column = GetACP() == 1252 ? 0 : GetACP() == 932 ? 1 : GetACP() == CP_UTF8 ? 2 : -1;
    temp_tree tree;
    for (const row &r : rows) {
        std::wstring folder = tree.dir(r.folder);
        tree.file(std::wstring(r.folder) + L"\\tool.exe");
        std::wstring root = tree.root() + L"\\";
        bool root_inexact, folder_inexact, tail_inexact;
        std::string want = ansi_bytes(root, &root_inexact) + ansi_bytes(r.folder, &folder_inexact) +
                           ansi_bytes(L"\\tool.exe\n", &tail_inexact);
        if (column >= 0) {
            const char *bytes[] = {r.cp1252, r.cp932, r.cp65001};
            EXPECT_EQ(bytes[column], ansi_bytes(r.folder, &folder_inexact)) << "the system's conversion";
            EXPECT_EQ(!r.exact[column], folder_inexact) << "the system's conversion";
        }
        unsigned long status = root_inexact || folder_inexact ? 1 : 0;
        std::vector<std::wstring> env = {L"PATH=" + folder};
        for (const edition_program &program : all_programs())
            EXPECT_RUN(run_edition(program, L"tool", env), want, status)
                << narrow(program.file) << ", code page " << GetACP();
    }

    // A lone surrogate, which no code page can show, UTF-8 included. NTFS
    // allows one in a folder's name, but Wine refuses to create it
    // (measured, Wine 8.0: CreateDirectoryW fails with error 2), so it
    // stands in a folder that ".." leaves again: the system drops both
    // before it searches (Windows documents that ".." removes the segment
    // before it when a path is normalised), and every edition prints the
    // folder part as typed.
    tree.file(L"d1\\tool.exe");
    std::wstring name = L"d1\\x\xd800\\..\\tool.exe";
    if (column >= 0) {
        const char *replacement[] = {"?", "?", "\xef\xbf\xbd"};
        EXPECT_EQ(replacement[column], ansi_replacement()) << "code page " << GetACP();
    }
    std::string want = "d1\\x" + ansi_replacement() + "\\..\\tool.exe\n";
    bool inexact;
    EXPECT_EQ(want, ansi_bytes(name + L"\n", &inexact))
        << "the system's conversion, code page " << GetACP();
    EXPECT_TRUE(inexact);
    for (const edition_program &program : all_programs())
        EXPECT_RUN(run_edition(program, name, {}, tree.root()), want, 1)
            << narrow(program.file) << ", code page " << GetACP();
}

}  // namespace
