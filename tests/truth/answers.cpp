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

// The lines of an output, without their line ends and without the empty
// lines that end it.
std::vector<std::string> lines_of(const std::string &out)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        std::string line = out.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end == std::string::npos ? out.size() : end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The file of the tree that a line of cmd's output names, or empty: a
// script's token, or the full path that a probe copy wrote.
std::wstring tree_file(const truth_tree &tree, const std::string &line)
{
    auto script = tree.scripts.find(line);
    if (script != tree.scripts.end())
        return canonical(script->second);
    std::wstring path = canonical(text_of(line, CP_UTF8));
    const std::wstring &root = tree.dir->root();
    if (path.size() <= root.size() || !same_file(path.substr(0, root.size()), root))
        return std::wstring();
    for (const std::wstring &entry : tree.entries)
        if (same_file(canonical(tree.dir->path(entry)), path))
            return path;
    return std::wstring();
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
    return read_shell_output(run, c.own != own_name::no,
                             [&](const std::string &line) { return tree_file(tree, line); });
}

answer read_shell_output(const program_run &run, bool own_name, const line_reader &file_of)
{
    answer a;
    a.written = text_of(run.out, CP_UTF8);
    a.errors = text_of(run.err, CP_OEMCP);
    a.status = run.status;
    if (run.out.empty()) {
        a.own_output = own_name && !run.err.empty() && run.status != NAME_NOT_FOUND;
        return a;
    }
    std::vector<std::string> lines = lines_of(run.out);
    std::vector<std::wstring> files;
    for (const std::string &line : lines) {
        std::wstring file = file_of(line);
        if (!file.empty())
            files.push_back(file);
    }
    // Line ends alone: what the probe writes where it cannot name itself.
    bool failed_probe = lines.empty();
    if (lines.size() == 1 && files.size() == 1 && run.status == 0)
        a.file = files[0];
    else if (files.empty() && own_name && !failed_probe)
        a.own_output = true;
    else
        a.readable = false;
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
    a.errors = text_of(run.err, CP_ACP);
    if (run.status == 1 && run.out == "Not found\n")
        return a;
    std::vector<std::string> lines = lines_of(run.out);
    a.readable = run.status == 0 && lines.size() == 1 && !lines[0].empty() &&
                 run.out == lines[0] + "\n";
    if (!a.readable)
        return a;
    std::wstring line = text_of(lines[0], CP_ACP);
    a.full_path = (line.size() > 2 && line[1] == L':' && line[2] == L'\\') ||
                  line.compare(0, 2, L"\\\\") == 0;
    a.file = canonical(resolve(tree.cwd, line));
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
