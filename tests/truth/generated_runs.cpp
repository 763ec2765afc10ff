#include "generated_runs.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <random>

#include "../support/code_page.h"

const shell_kind SHELLS[4] = {shell_kind::windows, shell_kind::wine_8_0, shell_kind::wine_10_0,
                              shell_kind::other_wine};
const char *const SHELL_NAMES[4] = {"Windows", "Wine 8.0", "Wine 10.0", "another Wine"};

namespace {

int shell_place(shell_kind shell)
{
    return (int)(std::find(std::begin(SHELLS), std::end(SHELLS), shell) - std::begin(SHELLS));
}

std::string shape_key(const tree_case &row)
{
    std::wstring key = row.cwd + L"|" + row.path + L"|" + row.pathext + L"|" + row.typed + L"|";
    for (const std::wstring &entry : row.tree)
        key += entry + L"|";
    return text(key) + std::to_string(row.letter_in_other_case) + std::to_string((int)row.own) +
           std::to_string(row.own_in_locale);
}

// Cases whose answer no way changes: a name found where it stands, and a
// full path.
std::vector<tree_case> inert_cases()
{
    const std::wstring exe = L".EXE";
    return {
        {"x found in the current folder",
         {CUR + L"\\x.exe", A + L"\\x.exe"},
         CUR,
         ABC_PATH,
         exe,
         L"x",
         NOTHING,
         verdict::agreed,
         nullptr},
        {"a full path to a file",
         {A + L"\\x.exe", B + L"\\x.exe"},
         CUR,
         ABC_PATH,
         exe,
         A + L"\\x.exe",
         NOTHING,
         verdict::agreed,
         nullptr},
    };
}

// A run of the tables: its shell, and its cases as places in the pool,
// each with what cmd did there.
struct run_case {
    size_t shape;
    answer cmd;
};

struct pool_run {
    int shell;
    std::vector<run_case> cases;
};

struct case_pool {
    std::vector<shape> shapes;
    std::vector<pool_run> runs;
};

const case_pool &the_pool()
{
    static const case_pool made = [] {
        case_pool p;
        std::map<std::string, size_t> seen;
        std::vector<run_row> runs = hand_made_runs();
        runs.push_back({"cases that turn on nothing", shell_kind::windows, inert_cases()});
        for (const run_row &run : runs) {
            p.runs.push_back({shell_place(run.shell), {}});
            for (const tree_case &row : run.cases) {
                auto known = seen.find(shape_key(row));
                if (known == seen.end()) {
                    shape s;
                    s.row = row;
                    for (int k = 0; k < 4; k++) {
                        s.under[k] = judged_on_tree(SHELLS[k], row);
                        const std::vector<rule_answer> &all = s.under[k].table.answers;
                        for (const rule_answer &a : all)
                            s.inert = s.inert && same_answer(a, all[0]);
                    }
                    known = seen.insert({shape_key(row), p.shapes.size()}).first;
                    p.shapes.push_back(s);
                }
                p.runs.back().cases.push_back({known->second, row.cmd});
            }
        }
        return p;
    }();
    return made;
}

std::wstring lower(std::wstring text)
{
    CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

// A path as a row writes it: under the tables' root, T.
std::string row_text(std::wstring path)
{
    for (size_t at; (at = path.find(T)) != std::wstring::npos;)
        path.replace(at, T.size(), L"T");
    return text(path);
}

// Nothing ran, as cmd says so: the name typed quoted as Windows' cmd
// quotes it or as Wine's does, kept in the double quotes that the truth
// test puts around a name with a blank, or read in the OEM code page; a
// message of another kind, with another status; or nothing at all.
answer nothing_for(const std::wstring &typed, std::mt19937 &rng)
{
    const std::wstring oem = text_of(ansi_bytes(typed), CP_OEMCP);
    answer a = not_found(typed);
    switch (rng() % 6) {
    case 0:
        break;
    case 1:
        a.errors = L"Can't recognize '" + typed +
                   L"' as an internal or external command, or batch script.\r\n";
        break;
    case 2:
        a.errors = L"Can't recognize '\"" + typed +
                   L"\"' as an internal or external command, or batch script.\r\n";
        break;
    case 3:
        a = not_found(oem);
        break;
    case 4:
        a.errors = L"File not found.\r\n";
        a.status = 1 + rng() % 2;
        break;
    default:
        a = SILENT;
    }
    return a;
}

answer as_cmd(const rule_answer &a, const std::wstring &typed, std::mt19937 &rng)
{
    if (a.own_command)
        return rng() % 2 ? own_output() : SILENT;
    if (a.file.empty())
        return nothing_for(typed, rng);
    return ran(a.file);
}

}  // namespace

const std::vector<shape> &pool()
{
    return the_pool().shapes;
}

std::string answer_text(const answer &a)
{
    if (!a.readable)
        return "unreadable";
    if (a.own_output)
        return "its own command's output";
    std::string ran = a.file.empty() ? std::string("nothing") : row_text(a.file);
    if (!a.full_path)
        ran += " (relative)";
    return ran + ", status " + std::to_string(a.status) + (a.errors.empty() ? "" : ", a message");
}

std::string run_text(unsigned seed, const drawn_run &d)
{
    std::string t = "seed " + std::to_string(seed) + ", " + SHELL_NAMES[shell_place(d.shell)] +
                    ", " + std::to_string(d.cases.size()) + " cases\n";
    for (size_t n = 0; n < d.cases.size(); n++) {
        const tree_case &row = pool()[d.shapes[n]].row;
        t += "  case " + std::to_string(n) + " (\"" + row.name + "\"): tree";
        for (const std::wstring &entry : row.tree)
            t += " " + row_text(entry);
        t += "; cwd " + row_text(row.cwd) + "; PATH=" + row_text(row.path) +
             "; PATHEXT=" + text(row.pathext) + "; typed " + text(row.typed);
        if (row.own != own_name::no)
            t += row.own == own_name::bare ? " (own, bare" : " (own, with an extension";
        if (row.own != own_name::no)
            t += row.own_in_locale ? ")" : ", parted by the locale)";
        if (row.letter_in_other_case)
            t += " (its letter in the other case)";
        t += "\n    cmd: " + answer_text(d.cases[n].cmd) + "; programs:";
        for (const answer &program : d.cases[n].programs)
            t += " [" + answer_text(program) + "]";
        t += "\n";
    }
    return t;
}

drawn_run draw_run(unsigned seed)
{
    std::mt19937 rng(seed);
    drawn_run d;
    int shell = (int)(rng() % 4);
    const std::vector<shape> &shapes = pool();
    const std::vector<pool_run> &runs = the_pool().runs;
    bool as_the_table = rng() % 2 == 0;
    const pool_run &table_run = runs[rng() % runs.size()];
    std::vector<run_case> few = table_run.cases;
    if (as_the_table) {
        shell = table_run.shell;
        const pool_run &other = runs[rng() % runs.size()];
        if (rng() % 3 == 0 && other.shell == shell)
            few.insert(few.end(), other.cases.begin(), other.cases.end());
    }
    d.shell = SHELLS[shell];
    if (!as_the_table && rng() % 3 == 0) {
        few.resize(1 + rng() % 4);
        for (run_case &each : few) {
            each.shape = rng() % shapes.size();
            each.cmd = shapes[each.shape].row.cmd;
        }
    }
    std::vector<run_case> drawn = few;
    if (!as_the_table) {
        drawn.clear();
        for (size_t count = 1 + rng() % 8; drawn.size() < count;)
            drawn.push_back(few[rng() % few.size()]);
    }
    // The hidden world: a way on each of the rule's choices, and on each
    // own name with its form.
    size_t hidden[CHOICE_COUNT];
    for (int k = 0; k < CHOICE_COUNT; k++)
        hidden[k] = rng() % ways_offered(d.shell, (choice)k).size();
    std::map<std::pair<std::wstring, int>, size_t> hidden_own;
    for (const run_case &which : drawn) {
        judged_case k = shapes[which.shape].under[shell];
        const case_table &t = k.table;
        std::vector<size_t> places;
        for (size_t p = 0; p < t.in_play.size(); p++) {
            size_t way_at = hidden[(int)t.in_play[p]];
            if (t.in_play[p] == choice::own_command) {
                auto key = std::make_pair(lower(k.c.typed.substr(0, k.c.typed.find(L'.'))),
                                          (int)k.c.own);
                if (!hidden_own.count(key))
                    hidden_own[key] = rng() % t.ways[p].size();
                way_at = hidden_own[key];
            }
            places.push_back(way_at);
        }
        enum { table, hidden_world, other, foreign, odd };
        unsigned r = rng() % 100;
        int answer_kind = as_the_table ? (r < 85   ? table
                                          : r < 92 ? hidden_world
                                          : r < 96 ? other
                                          : r < 98 ? foreign
                                                   : odd)
                                       : (r < 60   ? hidden_world
                                          : r < 75 ? other
                                          : r < 83 ? foreign
                                                   : odd);
        if (answer_kind == table)
            k.cmd = which.cmd;
        else if (answer_kind == hidden_world)
            k.cmd = as_cmd(t.answers[combination(t, places)], k.c.typed, rng);
        else if (answer_kind == other)
            k.cmd = as_cmd(t.answers[rng() % t.answers.size()], k.c.typed, rng);
        else if (answer_kind == foreign)
            k.cmd = ran(T + L"\\nowhere\\x.exe");
        else
            k.cmd = std::vector<answer>{nothing_for(k.c.typed, rng), SILENT, own_output(),
                                        unreadable()}[rng() % 4];
        k.programs.assign(2 + rng() % 2, ran(t.answers[0].file));
        for (answer &program : k.programs) {
            unsigned p = rng() % 100;
            if (p >= 90)
                program = ran(t.answers[rng() % t.answers.size()].file);
            else if (p >= 80)
                program.full_path = false;
        }
        d.cases.push_back(k);
        d.shapes.push_back(which.shape);
    }
    return d;
}
