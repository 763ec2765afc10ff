#include "answers.h"

#include <windows.h>

#include <vector>

#include "../support/code_page.h"
#include "../support/run_program.h"
#include "search_rule.h"

namespace {

// The typed name as one argument: quoted when it holds a blank.
std::wstring argument(const std::wstring &typed)
{
    return typed.find(L' ') == std::wstring::npos ? typed : L"\"" + typed + L"\"";
}

std::vector<std::wstring> environment(const truth_case &c)
{
    return {L"PATH=" + c.path, L"PATHEXT=" + c.pathext};
}

// The output without its line end, or false when it holds more than one
// line.
bool one_line(std::string out, std::string *line)
{
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    *line = out;
    return out.find('\n') == std::string::npos;
}

}  // namespace

std::wstring canonical(const std::wstring &path)
{
    std::wstring p;
    for (wchar_t unit : path) {
        unit = unit == L'/' ? L'\\' : unit;
        if (unit == L'\\' && p.size() > 1 && p.back() == L'\\')
            continue;
        p += unit;
    }
    wchar_t full[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(p.c_str(), MAX_PATH * 4, full, nullptr);
    if (n > 0 && n < MAX_PATH * 4)
        p.assign(full, n);
    wchar_t long_name[MAX_PATH * 4];
    n = GetLongPathNameW(p.c_str(), long_name, MAX_PATH * 4);
    if (n > 0 && n < MAX_PATH * 4)
        p.assign(long_name, n);
    while (p.size() > 3 && p.back() == L'\\')
        p.pop_back();
    return p;
}

bool same_file(const std::wstring &a, const std::wstring &b)
{
    return CompareStringOrdinal(a.c_str(), (int)a.size(), b.c_str(), (int)b.size(), TRUE) ==
           CSTR_EQUAL;
}

// cmd strips the outer pair of quotes after /c when more than two stand
// there, or when no blank stands between the two (its own help, cmd /?),
// so the command always gets one pair more.
answer shell_answer(const std::wstring &cmd, const truth_tree &tree, const truth_case &c)
{
    program_run run = run_program(cmd, L"cmd.exe /d /c \"" + argument(c.typed) + L"\"",
                                  environment(c), tree.cwd);
    answer a;
    a.written = text_of(run.out, CP_UTF8);
    a.status = run.status;
    std::string line;
    if (!one_line(run.out, &line)) {
        a.readable = false;
        return a;
    }
    if (line.empty())
        return a;  // nothing ran
    if (line.compare(0, 5, "TRUTH") == 0) {
        auto script = tree.scripts.find(line);
        a.readable = script != tree.scripts.end();
        if (a.readable)
            a.file = canonical(script->second);
        return a;
    }
    a.file = canonical(text_of(line, CP_UTF8));
    return a;
}

answer program_answer(const std::wstring &exe, const truth_tree &tree, const truth_case &c)
{
    std::wstring file_name = exe.substr(exe.rfind(L'\\') + 1);
    program_run run =
        run_program(exe, file_name + L" " + argument(c.typed), environment(c), tree.cwd);
    answer a;
    a.written = text_of(run.out, CP_ACP);
    a.status = run.status;
    if (run.status == 1 && run.out == "Not found\n")
        return a;
    std::string line;
    a.readable = run.status == 0 && one_line(run.out, &line) && !line.empty();
    if (a.readable)
        a.file = canonical(resolve(tree.cwd, text_of(line, CP_ACP)));
    return a;
}

where_line where_answer(const std::wstring &where, const truth_tree &tree, const truth_case &c,
                        const std::wstring &file)
{
    program_run run = run_program(where, L"where.exe " + argument(c.typed), environment(c),
                                  tree.cwd);
    std::string first = run.out.substr(0, run.out.find('\n'));
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (first.empty())
        return where_line::none;
    for (UINT code_page : {(UINT)CP_ACP, (UINT)CP_OEMCP})
        if (same_file(canonical(text_of(first, code_page)), file))
            return where_line::same_file;
    return where_line::other_file;
}
