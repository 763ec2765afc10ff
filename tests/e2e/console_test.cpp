// At a console the programs write UTF-16, so that the console shows the
// name exactly, whatever its code page. Bytes would be shown in the
// console's output code page, the OEM one by default (437, 850, ...), not
// the ANSI one they were converted to: "Jos\u00e9" written in code page
// 1252 shows as "Jos\u0398" under 437, a name that names no file.
#include <windows.h>

#include <iostream>

#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/temp_tree.h"
#include "programs.h"

namespace {

// What console_host reports: a field's value, from a line "NAME VALUE".
std::wstring field(const std::wstring &report, const std::wstring &name, size_t *end)
{
    size_t at = report.find(name + L" ");
    if (at == std::wstring::npos)
        return std::wstring();
    size_t eol = report.find(L'\n', at);
    *end = eol == std::wstring::npos ? report.size() : eol + 1;
    return report.substr(at + name.size() + 1, eol - at - name.size() - 1);
}

// Each program runs at a console of its own, from console_host, which
// reads the screen back. Windows gives a new process a console of its own
// when asked (CREATE_NEW_CONSOLE, documented); Wine only where its desktop
// has a display (measured, Wine 8.0 and 10.0; Xvfb serves: CTest runs this test
// under xvfb-run as well and sets PATHSEEK_EXPECT_CONSOLE, so that there it
// cannot skip). Wine's console uses code page 437 (measured), which lacks
// the Cyrillic letters altogether; a Windows console uses the OEM code
// page of the system's language (documented). The programs get the
// console's handle once with read and write access and once opened for
// writing alone. Windows' GetConsoleMode refuses that one (documented: it
// needs read access, WriteConsoleW only write access); Wine's refuses it
// too, with error 6 (measured, Wine 8.0 and 10.0). The report says what
// this system's GetConsoleMode answered. Both must show the name.
TEST(Console, ShowsTheExactNameWhateverItsCodePage)
{
    temp_tree tree;
    std::wstring folder = L"Jos\u00e9\\\u0418\u043d\u0441\u0442\u0440";
    tree.file(folder + L"\\tool.exe");
    std::wstring hit = tree.path(folder + L"\\tool.exe");
    std::vector<std::wstring> env = {L"PATH=" + tree.path(folder)};
    bool must = GetEnvironmentVariableW(L"PATHSEEK_EXPECT_CONSOLE", nullptr, 0) != 0;
    for (const edition_program &program : all_programs()) {
        for (const wchar_t *access : {L"", L"--write-only "}) {
            std::wstring line = std::wstring(L"console_host ") + access + L"\"" +
                                program_path(program.file) + L"\" prog tool";
            program_run r = run_program(program_path(L"console_host.exe"), line, env, tree.root(),
                                        output_to::new_console);
            std::string where =
                narrow(program.file) + (*access ? ", a handle for writing only" : ", a handle for both");
            std::wstring report = text_of(r.out, CP_UTF8);
            if (r.status == 2 && !must)
                GTEST_SKIP() << platform_description() << " gives the programs no console here ("
                             << r.out.substr(0, r.out.find('\n'))
                             << "). Windows gives a new process a console of its own when asked"
                                " (CREATE_NEW_CONSOLE, documented); Wine only where its desktop has a"
                                " display (measured, Wine 8.0 and 10.0), which e2e_console provides";
            ASSERT_EQ(0u, r.status) << where << ": " << r.out;
            size_t end = 0;
            EXPECT_EQ(L"0", field(report, L"status", &end)) << where;
            std::wstring code_page = field(report, L"code page", &end);
            std::wstring width = field(report, L"width", &end);
            std::wstring mode = field(report, L"mode", &end);
            std::cout << "[   INFO   ] " << where << ": GetConsoleMode on it: " << narrow(mode) << "\n";
            std::wstring screen = report.substr(end);
            // The name, then blanks up to the end of its last row.
            EXPECT_EQ(hit, screen.substr(0, hit.size())) << where << ", console code page " << narrow(code_page);
            EXPECT_EQ(std::wstring::npos, screen.find_first_not_of(L' ', hit.size()))
                << where << ": the rest of the screen is not blank";
            EXPECT_LT(hit.size(), screen.size()) << where << ", width " << narrow(width);
        }
    }
}

}  // namespace
