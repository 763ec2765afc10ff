// The truth test: on random trees, the file that the system's own cmd.exe
// runs for a name against the file that pathseek.exe and pathseek-ed2.exe
// name for it, with the same environment and current folder, and
// pathseek-ed1.exe where PATHEXT is its fixed list. Every
// difference is printed with what it takes to repeat it by hand; the
// closing line counts the cases, and the status is 1 when any differed.
//
//   truth_test [--seed N] [--cases N] [--all]
//
// --all reports every case, each with its verdict, not only the
// differences.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/reference_models.h"
#include "../support/run_program.h"
#include "answers.h"
#include "search_rule.h"
#include "truth_case.h"
#include "truth_tree.h"
#include "verdicts.h"

namespace {

constexpr unsigned CASES_PER_TREE = 10;

// The joins of a long folder with the name that the trees draw.
constexpr unsigned SHORTEST_DRAWN_JOIN = 255, LONGEST_DRAWN_JOIN = 265;

const char *const KIND_NAMES[] = {"plain", "long", "deep", "own"};

struct case_result {
    judged_case judged;
    // For the report: everything needed to repeat the case.
    std::wstring typed_line, body;
    bool cmd_ran = false;
    bool ed1_compared = false;
    // The long folder is on PATH and holds a candidate of the name.
    bool long_file_lies = false;
    size_t longest_join = 0;  // the longest join that the search rule reached
    where_line where = where_line::none;
};

struct setup {
    unsigned seed = 1;
    unsigned cases = 400;
    std::wstring cmd, where, probe, ed3, ed2, ed1;
    bool has_where = false;
    bool every_case = false;  // --all: report every case, not only the differences
    shell_kind shell = shell_kind::windows;
    wchar_t letter = 0;
};

// The run's letter as the banner names it: "\u00e9/\u00c9", one without
// case alone, or none.
std::string letter_text(wchar_t letter)
{
    if (!letter)
        return "no letter beyond ASCII (the ANSI code page holds none of the trees')";
    wchar_t upper = other_case(letter);
    return "letter " + utf8_bytes(std::wstring(1, letter)) +
           (upper ? "/" + utf8_bytes(std::wstring(1, upper)) : std::string(" (without case)"));
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring describe(const answer &a)
{
    std::wstring text = !a.file.empty()  ? a.file
                        : a.own_output ? L"(its own command)"
                        : a.readable   ? L"(none)"
                                       : L"(unreadable)";
    std::wstring written = a.written;
    while (!written.empty() && (written.back() == L'\n' || written.back() == L'\r'))
        written.pop_back();
    text += L"  [status " + std::to_wstring(a.status) + L", wrote \"" + written + L"\"";
    if (!a.errors.empty()) {
        std::wstring errors = a.errors;
        while (!errors.empty() && (errors.back() == L'\n' || errors.back() == L'\r'))
            errors.pop_back();
        text += L", to standard error \"" + errors + L"\"";
    }
    return text + L"]";
}

// Whether a candidate of the name really lies in the long folder: the
// closing lines count the cases whose long folder held one.
bool long_file_lies(const truth_tree &tree, const truth_case &c)
{
    if (!c.long_on_path)
        return false;
    std::vector<std::wstring> names = {c.typed};
    if (last_part(c.typed).find(L'.') == std::wstring::npos) {
        names.clear();
        for (const std::wstring &extension : reference_tokens(c.pathext))
            names.push_back(c.typed + extension);
    }
    for (const std::wstring &name : names)
        if (last_part(name) == name &&
            system_probe(tree.dir->path(tree.long_folder) + L"\\" + name, true).found)
            return true;
    return false;
}

case_result run_case(const setup &s, const truth_tree &tree, const truth_case &c, unsigned number)
{
    case_result r;
    judged_case &k = r.judged;
    k.c = c;
    k.cmd = shell_answer(s.cmd, tree, c);
    k.programs = {program_answer(s.ed3, tree, c), program_answer(s.ed2, tree, c)};
    r.ed1_compared = classic_pathext(c.pathext);
    if (r.ed1_compared)
        k.programs.push_back(program_answer(s.ed1, tree, c));
    // Every case is worked out under every way, agreed or not: each
    // decides which way this cmd takes.
    k.table = tabulate(s.shell, c, tree.cwd);
    const rule_answer &rule = k.table.answers[0];
    r.longest_join = rule.longest_join;
    r.long_file_lies = long_file_lies(tree, c);
    r.cmd_ran = k.cmd.readable && !k.cmd.file.empty();
    if (s.has_where && r.cmd_ran)
        r.where = where_answer(s.where, tree, c, k.cmd.file);

    r.typed_line = L"seed " + std::to_wstring(s.seed) + L", case " + std::to_wstring(number) +
                   L", typed \"" + c.typed + L"\"\n";
    std::wstring &t = r.body;
    t = L"  current folder: " + tree.cwd + L"\n";
    t += L"  PATH=" + c.path + L"\n  PATHEXT=" + c.pathext + L"\n  the tree (" +
         tree.dir->root() + L"):";
    for (const std::wstring &entry : tree.entries)
        t += L" " + entry;
    static const wchar_t *const NAMES[] = {L"pathseek.exe:    ", L"pathseek-ed2.exe:",
                                           L"pathseek-ed1.exe:"};
    t += L"\n  cmd.exe:          " + describe(k.cmd);
    for (size_t n = 0; n < k.programs.size(); n++)
        t += std::wstring(L"\n  ") + NAMES[n] + L" " + describe(k.programs[n]);
    t += L"\n  the rule:         " + (rule.file.empty() ? std::wstring(L"(none)") : rule.file) +
         L"\n";
    return r;
}

bool parse_number(const char *text, unsigned *value)
{
    char *end = nullptr;
    unsigned long n = std::strtoul(text, &end, 10);
    if (!*text || *end || n > 0xFFFFFFFFul)
        return false;
    *value = (unsigned)n;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    setup s;
    for (int k = 1; k < argc; k++) {
        bool ok = k + 1 < argc;
        if (std::strcmp(argv[k], "--all") == 0)
            s.every_case = ok = true;
        else if (ok && std::strcmp(argv[k], "--seed") == 0)
            ok = parse_number(argv[++k], &s.seed);
        else if (ok && std::strcmp(argv[k], "--cases") == 0)
            ok = parse_number(argv[++k], &s.cases) && s.cases > 0;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: truth_test [--seed N] [--cases N] [--all]\n");
            return 2;
        }
    }

    // cmd.exe is taken from the system folder, never through PATH, and
    // named as the file that runs: a 32-bit process gets SysWOW64's.
    std::wstring system = started_system_directory();
    s.cmd = system + L"\\cmd.exe";
    s.where = system + L"\\where.exe";
    s.has_where = exists(s.where);
    s.probe = program_path(L"truth_probe.exe");
    s.ed3 = program_path(L"pathseek.exe");
    s.ed2 = program_path(L"pathseek-ed2.exe");
    s.ed1 = program_path(L"pathseek-ed1.exe");
    for (const std::wstring &needed : {s.cmd, s.probe, s.ed3, s.ed2, s.ed1})
        if (!exists(needed)) {
            std::printf("truth test: %s is missing\n", utf8_bytes(needed).c_str());
            return 1;
        }
    s.shell = shell_of(wine_version());
    s.letter = run_letter();
    std::printf("truth test: %u cases, seed %u, %s, %s, %s\n", s.cases, s.seed,
                utf8_bytes(s.cmd).c_str(), platform_description().c_str(),
                letter_text(s.letter).c_str());
    if (s.shell == shell_kind::other_wine)
        std::printf("truth test: this Wine's cmd was not measured, so none of Wine's own ways"
                    " excuse a difference\n");
    std::fflush(stdout);

    // Trees are independent, so several are worked at once; each has an
    // engine of its own, seeded from the run's seed and its number, and
    // the results keep the cases' order.
    DWORD started = GetTickCount();
    unsigned trees = (s.cases + CASES_PER_TREE - 1) / CASES_PER_TREE;
    std::vector<case_result> results(s.cases);
    std::vector<tree_kind> kinds(trees);
    std::vector<std::wstring> failures(trees);
    std::atomic<unsigned> next_tree(0);
    std::atomic<bool> failed(false);
    auto work = [&] {
        for (unsigned t; !failed && (t = next_tree++) < trees;) {
            std::seed_seq seeds{s.seed, t};
            std::mt19937 rng(seeds);
            truth_tree tree = make_truth_tree(rng, t, s.probe, s.letter);
            kinds[t] = tree.kind;
            if (!tree.error.empty()) {
                failures[t] = tree.error;
                failed = true;
                break;
            }
            for (unsigned k = t * CASES_PER_TREE; k < s.cases && k < (t + 1) * CASES_PER_TREE; k++)
                results[k] = run_case(s, tree, draw_truth_case(rng, tree, k % CASES_PER_TREE), k);
        }
    };
    unsigned workers = std::thread::hardware_concurrency();
    workers = workers < 2 ? 4 : workers > 4 ? 8 : 2 * workers;
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < workers; k++)
        pool.emplace_back(work);
    for (std::thread &thread : pool)
        thread.join();
    // A tree that could not be made would let its cases agree on "Not
    // found": the run ends instead.
    for (unsigned t = 0; t < trees; t++)
        if (!failures[t].empty()) {
            std::printf("truth test: tree %u: %s\n", t, utf8_bytes(failures[t]).c_str());
            return 1;
        }

    // A shell is one program: one way on each choice in the whole run.
    std::vector<judged_case> judged;
    for (const case_result &r : results)
        judged.push_back(r.judged);
    LARGE_INTEGER frequency, judging, judged_at;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&judging);
    run_judgement j = judge_run(s.shell, judged);
    QueryPerformanceCounter(&judged_at);

    unsigned counts[4] = {}, cmd_ran = 0, where_agreed = 0, where_silent = 0, ed1_cases = 0;
    unsigned long_files = 0, kind_counts[4] = {};
    for (tree_kind kind : kinds)
        kind_counts[(int)kind]++;
    unsigned joins[LONGEST_DRAWN_JOIN - SHORTEST_DRAWN_JOIN + 1] = {};
    for (size_t n = 0; n < results.size(); n++) {
        const case_result &r = results[n];
        const case_verdict &v = j.verdicts[n];
        counts[(int)v.outcome]++;
        cmd_ran += r.cmd_ran;
        long_files += r.long_file_lies;
        ed1_cases += r.ed1_compared;
        where_agreed += r.where == where_line::same_file;
        where_silent += r.cmd_ran && r.where == where_line::none;
        if (r.longest_join >= SHORTEST_DRAWN_JOIN && r.longest_join <= LONGEST_DRAWN_JOIN)
            joins[r.longest_join - SHORTEST_DRAWN_JOIN]++;
        if (v.outcome != verdict::differed && !s.every_case)
            continue;
        std::string name = verdict_name(v.outcome);
        std::wstring report = std::wstring(name.begin(), name.end()) + L": " + r.typed_line;
        if (v.counted >= 0)
            report += L"  " + std::wstring(name.begin(), name.end()) + L": " +
                      text_of(line_head(j, (size_t)v.counted), CP_UTF8) + L"\n";
        report += r.body + ways_report(j, judged, n);
        std::printf("%s", utf8_bytes(report).c_str());
    }
    for (const std::string &line : count_lines(j))
        std::printf("%s\n", line.c_str());
    for (const std::string &line : way_lines(j, judged))
        std::printf("%s\n", line.c_str());
    std::printf("trees made:");
    for (int k = 0; k < 4; k++)
        std::printf(" %u %s%s", kind_counts[k], KIND_NAMES[k], k < 3 ? "," : "\n");
    std::printf("long folders: a candidate of the name lies in the long folder on PATH in %u"
                " cases\n",
                long_files);
    std::printf("long folders: cases whose search reached a join of");
    for (unsigned k = 0; k <= LONGEST_DRAWN_JOIN - SHORTEST_DRAWN_JOIN; k++)
        std::printf(" %u units: %u%s", SHORTEST_DRAWN_JOIN + k, joins[k],
                    k < LONGEST_DRAWN_JOIN - SHORTEST_DRAWN_JOIN ? "," : "\n");
    std::printf("pathseek-ed1.exe: compared in %u cases, where PATHEXT is its own list\n",
                ed1_cases);
    std::printf("truth test: %.1f s, the judgement %.3f s, cmd ran a file in %u cases\n",
                (GetTickCount() - started) / 1000.0,
                (double)(judged_at.QuadPart - judging.QuadPart) / (double)frequency.QuadPart,
                cmd_ran);
    if (s.has_where)
        std::printf("where.exe: its first line named the file that cmd ran in %u of %u cases"
                    " (it printed nothing in %u)\n",
                    where_agreed, cmd_ran, where_silent);
    std::printf("%u agreed, %u differed, %u by design, %u beyond this cmd\n",
                counts[(int)verdict::agreed], counts[(int)verdict::differed],
                counts[(int)verdict::by_design], counts[(int)verdict::beyond]);
    return counts[(int)verdict::differed] ? 1 : 0;
}
