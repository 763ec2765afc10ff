// Where the three editions' answers differ: the extensions they try, the
// case they print, and whether they see past WOW64 redirection.
#include <windows.h>

#include <iostream>

#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/temp_tree.h"
#include "programs.h"

namespace {

std::wstring own_variable(const wchar_t *name)
{
    wchar_t value[32767];
    DWORD n = GetEnvironmentVariableW(name, value, 32767);
    return std::wstring(value, n);
}

struct edition_row {
    const char *name;
    std::vector<std::wstring> files;   // relative to the tree
    std::wstring arguments;
    const wchar_t *pathext;            // null: undefined
    const char *out[3];                // per edition, relative to the tree's d1 ("" = not found)
};

TEST(Editions, AnswerTheSameTreeEachInTheirOwnWay)
{
    const edition_row rows[] = {
        {"fixed list or PATHEXT order", {L"d1\\tool.exe", L"d1\\Tool.Cmd"}, L"tool", L".CMD;.EXE",
         {"tool.exe", "tool.CMD", "Tool.Cmd"}},
        {"printed case", {L"d1\\tool.exe"}, L"TOOL", nullptr, {"TOOL.exe", "TOOL.exe", "tool.exe"}},
        {"an empty PATHEXT entry", {L"d1\\Bare"}, L"bare", L".X;", {"", "bare", "Bare"}},
        {"PATHEXT defined but empty", {L"d1\\bare", L"d1\\bare.com"}, L"bare", L"",
         {"bare.com", "bare", "bare"}},
        {"an extension only PATHEXT holds", {L"d1\\tool.ps1"}, L"tool", L".PS1",
         {"", "tool.PS1", "tool.ps1"}},
        {"a wildcard pattern", {L"d1\\wildcat.exe"}, L"wild*", nullptr,
         {"wild*.exe", "wild*.exe", "wildcat.exe"}},
    };
    for (const edition_row &row : rows) {
        temp_tree tree;
        tree.dir(L"d1");
        for (const std::wstring &f : row.files)
            tree.file(f);
        std::vector<std::wstring> env = {L"PATH=" + tree.path(L"d1")};
        if (row.pathext)
            env.push_back(std::wstring(L"PATHEXT=") + row.pathext);
        for (const edition_program &program : all_programs()) {
            program_run r = run_edition(program, row.arguments, env);
            std::string want = row.out[program.edition - 1];
            std::string out = want.empty() ? "Not found\n" : ansi_bytes(tree.path(L"d1")) + "\\" + want + "\n";
            EXPECT_RUN(r, out, want.empty() ? 1 : 0) << row.name << ", edition " << program.edition;
        }
    }
}

TEST(Editions, EditionThreePrintsStoredNamesAndKeepsTheTypedDirectory)
{
    temp_tree tree;
    tree.file(L"Sub\\MixedCase.Exe");
    const edition_program &ed3 = all_programs()[2];
    std::vector<std::wstring> env = {L"PATH=" + tree.path(L"Sub")};
    EXPECT_RUN(run_edition(ed3, L"mixedcase.exe", env, tree.path(L"Sub")), "MixedCase.Exe\n", 0);
    EXPECT_RUN(run_edition(ed3, L"sub\\MIXEDCASE", {}, tree.root()), "sub\\MixedCase.Exe\n", 0);
    EXPECT_RUN(run_edition(ed3, L"SUB/mixed*", {}, tree.root()), "SUB/MixedCase.Exe\n", 0);
    EXPECT_RUN(run_edition(ed3, L"MIXEDCASE", env), ansi_bytes(tree.path(L"Sub\\MixedCase.Exe\n")), 0);
    EXPECT_RUN(run_edition(ed3, L"mi?ed*", env), ansi_bytes(tree.path(L"Sub\\MixedCase.Exe\n")), 0);
}

// A name whose only separator is its first unit, or the ":" of a drive:
// edition 3 keeps that separator as typed before the stored name. A folder
// serves at the drive's root, since a directory counts as found and any
// user may create one there; its name is one that no other run on the
// machine makes. (A leading "/" opens an option on the command line; the
// unit tests cover it.)
TEST(Editions, KeepALeadingSeparatorAsTyped)
{
    temp_tree tree;
    tree.file(L"Here.Exe");
    ASSERT_EQ(L':', tree.root()[1]) << narrow(tree.root());
    std::wstring drive = tree.root().substr(0, 2);
    std::wstring part = unshared_part();
    ASSERT_FALSE(part.empty()) << "the system gave no random bytes";
    std::wstring stored = L"PsRoot" + part + L".Dir";
    std::wstring at_root = drive + L"\\" + stored;
    if (!CreateDirectoryW(at_root.c_str(), nullptr))
        GTEST_SKIP() << "cannot create a folder at the root of " << narrow(drive) << " (error "
                     << GetLastError() << "), so no name there can be found";
    std::wstring typed = L"psroot" + part + L".dir";
    struct row {
        std::wstring name, ed3;
    } rows[] = {
        {L"\\" + typed, L"\\" + stored},
        {drive + L"here.exe", drive + L"Here.Exe"},
    };
    for (const row &r : rows) {
        for (const edition_program &program : all_programs()) {
            std::wstring want = program.edition == 3 ? r.ed3 : r.name;
            EXPECT_RUN(run_edition(program, r.name, {}, tree.root()), ansi_bytes(want + L"\n"), 0)
                << narrow(r.name) << ", edition " << program.edition;
        }
    }
    RemoveDirectoryW(at_root.c_str());
}

// A file only in the 64-bit system directory is seen by a 32-bit process
// only with redirection switched off. The 32-bit process writes it there
// through the Sysnative alias, which Windows allows administrators alone;
// 32-bit Windows has neither the alias nor any redirection.
TEST(Editions, SeePastRedirectionOnlyForPath)
{
    if (!expected_locale().empty()) {
        ASSERT_EQ(expected_locale(), user_locale()) << "the locale did not take";
    }
    std::wstring system32 = windows_directory() + L"\\system32";
    // -p names PATH in any case, under every user locale (CTest runs this
    // under Vietnamese too, whose word comparison takes "th" for one
    // letter); PATH with a soft hyphen inside is another variable.
    std::vector<std::wstring> env = {L"PATH=" + system32, L"LIB=" + system32,
                                     L"PA\u00adTH=" + system32};
    if (!under_wow64()) {
        std::cout << "[   INFO   ] " << platform_description()
                  << ": no WOW64, so nothing is redirected; every edition finds cmd.exe in "
                  << narrow(system32) << "\n";
        for (const edition_program &program : all_programs()) {
            std::wstring file = program.edition == 3 ? reported_name(system32 + L"\\cmd.exe")
                                                     : std::wstring(L"cmd.exe");
            std::string want = ansi_bytes(system32 + L"\\" + file + L"\n");
            EXPECT_RUN(run_edition(program, L"cmd", env), want, 0) << program.edition;
            EXPECT_RUN(run_edition(program, L"-p LIB cmd", env), want, 0) << program.edition;
        }
        return;
    }
    std::wstring part = unshared_part();
    ASSERT_FALSE(part.empty()) << "the system gave no random bytes";
    std::wstring name = L"pathseek_probe" + part;
    std::wstring native = windows_directory() + L"\\Sysnative\\" + name + L".exe";
    HANDLE h = CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "cannot create " << narrow(native) << " (error " << GetLastError()
                     << "): writing into the 64-bit system directory needs administrator rights ("
                     << platform_description() << ")";
    CloseHandle(h);
    std::string found = ansi_bytes(system32 + L"\\" + name + L".exe\n");
    for (const edition_program &program : all_programs()) {
        bool sees = program.edition >= 2;
        std::string want = sees ? found : "Not found\n";
        EXPECT_RUN(run_edition(program, name, env), want, sees ? 0 : 1) << program.edition;
        for (const wchar_t *path : {L"pAtH", L"patH", L"PATH"})
            EXPECT_RUN(run_edition(program, L"-p " + std::wstring(path) + L" " + name, env), want,
                       sees ? 0 : 1)
                << program.edition << ", -p " << narrow(path);
        for (const wchar_t *other : {L"LIB", L"PA\u00adTH"})
            EXPECT_RUN(run_edition(program, L"-p " + std::wstring(other) + L" " + name, env),
                       "Not found\n", 1)
                << program.edition << ", -p " << utf8_bytes(other);
    }
    DeleteFileW(native.c_str());
}

// The system directory as this 32-bit process sees it holds cmd.exe on
// every system: under WOW64 the redirected one, which every edition finds.
TEST(Editions, FindTheCommandProcessorInTheSystemDirectory)
{
    std::wstring system = system_directory();
    std::vector<std::wstring> env = {L"PATH=" + system, L"PATHEXT=.COM;.EXE;.BAT;.CMD"};
    std::string dir = ansi_bytes(system + L"\\");
    std::string stored = ansi_bytes(reported_name(system + L"\\cmd.exe"));
    const char *lower[] = {"cmd.exe", "cmd.EXE", stored.c_str()};
    const char *upper[] = {"CMD.exe", "CMD.EXE", stored.c_str()};
    for (const edition_program &program : all_programs()) {
        EXPECT_RUN(run_edition(program, L"cmd", env), dir + lower[program.edition - 1] + "\n", 0);
        EXPECT_RUN(run_edition(program, L"CMD", env), dir + upper[program.edition - 1] + "\n", 0);
        EXPECT_RUN(run_edition(program, L"no_such_name", env), "Not found\n", 1);
    }
}

// The answers the README shows, in Wine's default environment: under Wine
// system32 comes first on PATH and PATHEXT is in lower case (measured, Wine
// 8.0), so the three editions print what the rows below say. On Windows
// both variables are the machine's own (whatever its installed software
// has put there), so no answer can be stated in advance: the test skips
// there and says why, and the system-directory test above, which sets
// both variables itself, states the Windows answer.
TEST(Editions, FindNotepadInWinesDefaultEnvironment)
{
    if (!under_wine())
        GTEST_SKIP() << "the README's example needs Wine's default PATH and PATHEXT; this is "
                     << platform_description();
    std::vector<std::wstring> env = {L"PATH=" + own_variable(L"PATH"),
                                     L"PATHEXT=" + own_variable(L"PATHEXT")};
    const std::string system32 = "C:\\windows\\system32\\";
    const char *upper[] = {"NOTEPAD.exe", "NOTEPAD.exe", "notepad.exe"};
    for (const edition_program &program : all_programs()) {
        EXPECT_RUN(run_edition(program, L"notepad", env), system32 + "notepad.exe\n", 0);
        EXPECT_RUN(run_edition(program, L"NOTEPAD", env),
                   system32 + upper[program.edition - 1] + "\n", 0);
        EXPECT_RUN(run_edition(program, L"no_such_name", env), "Not found\n", 1);
    }
}

}  // namespace
