#include "hand_made_trees.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "../support/code_page.h"

const std::wstring T = L"C:\\truth 0123456789012345678901234567890";
const std::wstring CUR = T + L"\\cur";
const std::wstring A = T + L"\\a", B = T + L"\\b", C = T + L"\\c";
const std::wstring ABC_PATH = A + L";" + B + L";" + C;

std::wstring folder_of(std::wstring start, size_t length)
{
    while (start.size() < length) {
        start += L'\\';
        for (size_t k = 0; start.size() < length && k < 64; k++)
            start += (wchar_t)(L'0' + k % 10);
    }
    return start;
}

std::wstring long_for(size_t join, size_t name_length)
{
    return folder_of(T + L"\\long", join - 1 - name_length);
}

std::wstring from_cur(const std::wstring &folder)
{
    return L"..\\" + folder.substr(T.size() + 1);
}

file_probe fake_tree(const std::vector<std::wstring> &entries, bool shows_long)
{
    // Each entry's path and whether it is a folder, worked out once.
    std::vector<std::pair<std::wstring, bool>> paths;
    for (const std::wstring &entry : entries) {
        bool folder = entry.back() == L'\\';
        paths.push_back({folder ? entry.substr(0, entry.size() - 1) : entry, folder});
    }
    return [paths, shows_long](const std::wstring &full, bool past_limit) {
        probe_result r;
        if (!past_limit && !shows_long && full.size() >= MAX_PATH)
            return r;
        for (const auto &path : paths)
            if (path.first.size() == full.size() && same_file(path.first, full)) {
                r.found = true;
                r.folder = path.second;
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

answer own_output()
{
    answer a;
    a.own_output = true;
    return a;
}

answer not_found(const std::wstring &typed)
{
    answer a;
    a.status = NAME_NOT_FOUND;
    a.errors = L"'" + typed + L"' is not recognized as an internal or external command,\r\n";
    return a;
}

const answer NOTHING = not_found();

const answer SILENT;

answer unreadable()
{
    answer a;
    a.readable = false;
    return a;
}

std::string text(const std::wstring &wide)
{
    return utf8_bytes(wide);
}

std::string numbers(const std::vector<size_t> &list)
{
    std::string text;
    for (size_t n : list)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

namespace {

// canonical's spelling of a path of a hand-made tree, which lies on no
// disk, so that each is asked of the system once: the generated runs ask
// for the same few over and over.
std::wstring spelled_once(const std::wstring &path)
{
    static std::map<std::wstring, std::wstring> spelled;
    auto known = spelled.find(path);
    if (known == spelled.end())
        known = spelled.insert({path, canonical(path)}).first;
    return known->second;
}

}  // namespace

judged_case judged_on_tree(shell_kind shell, const tree_case &row)
{
    judged_case k;
    k.c.path = row.path;
    k.c.pathext = row.pathext;
    k.c.typed = row.typed;
    k.c.letter_in_other_case = row.letter_in_other_case;
    k.c.own = row.own;
    k.c.own_in_locale = row.own_in_locale;
    k.table = tabulate(shell, k.c, row.cwd, fake_tree(row.tree, shell != shell_kind::windows),
                       spelled_once);
    answer program = ran(k.table.answers[0].file);
    k.programs = row.programs.empty() ? std::vector<answer>{program, program} : row.programs;
    k.cmd = row.cmd;
    return k;
}

std::string counted_as(const run_judgement &j, size_t n)
{
    const case_verdict &v = j.verdicts[n];
    return v.counted < 0 ? "nothing" : line_head(j, (size_t)v.counted);
}

std::vector<std::string> lines_of(const run_judgement &j, const std::vector<judged_case> &cases)
{
    std::vector<std::string> lines = count_lines(j);
    for (const std::string &line : way_lines(j, cases))
        lines.push_back(line);
    return lines;
}

namespace {

// A conflict's line, its cases named by their places in their first
// order, in the order of those.
std::string first_numbers(const std::string &line, const std::vector<size_t> &order)
{
    size_t open = line.find('('), close = line.find(')');
    const std::string inside = line.substr(open + 1, close - open - 1);
    std::vector<size_t> first;
    for (size_t at = 0; at < inside.size();) {
        size_t end = inside.find(", ", at);
        first.push_back(order[std::stoul(inside.substr(at, end - at))]);
        at = end == std::string::npos ? inside.size() : end + 2;
    }
    std::sort(first.begin(), first.end());
    return line.substr(0, open + 1) + numbers(first) + line.substr(close);
}

}  // namespace

std::vector<std::string> ways_said(const run_judgement &j)
{
    std::vector<std::string> said;
    for (const way_group &g : j.groups) {
        std::string each;
        for (int key : g.choices)
            each.append(text(j.choices[key].own) + " " + std::to_string(key) + " ");
        for (const std::vector<size_t> &ways : g.combinations) {
            each.append(";");
            for (size_t w : ways)
                each.append(" ").append(std::to_string(w));
        }
        said.push_back(each);
    }
    return said;
}

std::vector<std::string> said_in_order(const run_judgement &j,
                                       const std::vector<judged_case> &judged,
                                       const std::vector<size_t> &order)
{
    std::vector<std::string> said(judged.size());
    for (size_t k = 0; k < order.size(); k++)
        said[order[k]] = verdict_name(j.verdicts[k].outcome) + std::string(", ") + counted_as(j, k);
    for (const std::string &line : count_lines(j))
        said.push_back(line);
    // Each conflict's lines as one, its cases named by their first places,
    // what each needs in the order of those; the conflicts in their order.
    std::vector<std::string> conflicts;
    std::vector<std::pair<size_t, std::string>> needs_lines;
    auto close_conflict = [&] {
        std::sort(needs_lines.begin(), needs_lines.end());
        for (const auto &each : needs_lines)
            conflicts.back() += "\n" + each.second;
        needs_lines.clear();
    };
    const std::string needs_start = "this cmd:   case ";
    for (const std::string &line : way_lines(j, judged)) {
        if (line.find("this cmd: in conflict") == 0) {
            if (!conflicts.empty())
                close_conflict();
            conflicts.push_back(first_numbers(line, order));
        } else if (line.find(needs_start) == 0) {
            size_t n = order[std::stoul(line.substr(needs_start.size()))];
            needs_lines.push_back(
                {n, needs_start + std::to_string(n) +
                        line.substr(line.find(' ', needs_start.size()))});
        } else {
            said.push_back(line);
        }
    }
    if (!conflicts.empty())
        close_conflict();
    std::sort(conflicts.begin(), conflicts.end());
    said.insert(said.end(), conflicts.begin(), conflicts.end());
    for (const std::string &line : ways_said(j))
        said.push_back(line);
    return said;
}
