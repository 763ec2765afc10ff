// The truth test: on random trees, the file that the system's own cmd.exe
// runs for a name against the file that pathseek.exe and pathseek-ed2.exe
// name for it, with the same environment and current folder. Every
// difference is printed with what it takes to repeat it by hand; the
// closing line counts the cases, and the status is 1 when any differed.
//
//   truth_test [--seed N] [--cases N] [--all]
//
// --all reports every case, each with its verdict, not only the
// differences.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../support/code_page.h"
#include "../support/platform.h"
#include "../support/run_program.h"
#include "answers.h"
#include "search_rule.h"
#include "truth_case.h"
#include "truth_tree.h"

namespace {

constexpr unsigned CASES_PER_TREE = 10;

enum class verdict { agreed, differed, by_design, beyond };

const char *const VERDICT_NAMES[] = {"agreed", "differed", "by design", "beyond this cmd"};

struct case_result {
    verdict outcome = verdict::agreed;
    const wchar_t *design = nullptr;  // the rule, for a case by design
    std::wstring report;  // for a difference: everything needed to repeat it
    bool cmd_ran = false;
    where_line where = where_line::none;
};

struct setup {
    unsigned seed = 1;
    unsigned cases = 400;
    std::wstring cmd, where, probe, ed3, ed2;
    bool has_where = false;
    bool every_case = false;  // --all: report every case, not only the differences
    // Wine's cmd before 10.0 stops its search at the first empty element
    // of PATH (8.0 measured; 10.0 goes on, measured). Windows documents
    // nothing of it; there such a case must agree like any other.
    bool cmd_stops_at_empty_element = false;
    wchar_t letter = 0;
};

// A non-ASCII letter that this system's ANSI code page holds, so that the
// programs can print the tree's path exactly.
wchar_t pick_letter()
{
    for (wchar_t letter : {L'\u00e9', L'\u00fc', L'\u30a2', L'\u0436'}) {
        bool inexact = true;
        ansi_bytes(std::wstring(1, letter), &inexact);
        if (!inexact)
            return letter;
    }
    return L'\u00e9';
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The rules by which pathseek names another file than cmd runs: the case
// is by design only when pathseek's answer is the rule's file and one of
// them explains the difference.
const wchar_t *design_rule(const truth_case &c, const rule_answer &rule, const answer &cmd)
{
    if (!rule.file.empty() && rule.runs_nothing)
        return L"a folder or an extensionless file counts as a hit";
    std::wstring typed_last = last_part(c.typed);
    if (typed_last.find(L'.') != std::wstring::npos && !cmd.file.empty() &&
        !same_file(last_part(cmd.file), typed_last))
        return L"a dotted last part gets no extension";
    if (c.typed.find_first_of(L"\\/") != std::wstring::npos && !says_where_it_stands(c.typed) &&
        rule.from_list)
        return L"a relative name with a folder part is also tried under the list";
    return nullptr;
}

std::wstring describe(const answer &a)
{
    std::wstring text = a.file.empty() ? (a.readable ? L"(none)" : L"(unreadable)") : a.file;
    std::wstring written = a.written;
    while (!written.empty() && (written.back() == L'\n' || written.back() == L'\r'))
        written.pop_back();
    return text + L"  [status " + std::to_wstring(a.status) + L", wrote \"" + written + L"\"]";
}

case_result run_case(const setup &s, const truth_tree &tree, const truth_case &c, unsigned number)
{
    answer cmd = shell_answer(s.cmd, tree, c);
    answer ed3 = program_answer(s.ed3, tree, c);
    answer ed2 = program_answer(s.ed2, tree, c);
    rule_answer rule = search_rule(c, tree.cwd);
    std::wstring rule_file = rule.file.empty() ? std::wstring() : canonical(rule.file);

    case_result r;
    r.cmd_ran = cmd.readable && !cmd.file.empty();
    if (s.has_where && r.cmd_ran)
        r.where = where_answer(s.where, tree, c, cmd.file);

    const wchar_t *why = nullptr;
    bool differed = false, beyond = false, by_design = false;
    for (const answer *program : {&ed3, &ed2}) {
        bool agrees = cmd.readable && program->readable && same_file(program->file, cmd.file);
        bool follows_rule = program->readable && same_file(program->file, rule_file);
        if (!follows_rule)
            differed = differed || !agrees;
        else if (c.empty_element && s.cmd_stops_at_empty_element)
            beyond = true;
        else if (!agrees && (why = design_rule(c, rule, cmd)) != nullptr)
            by_design = true;
        else if (!agrees)
            differed = true;
    }
    r.outcome = differed    ? verdict::differed
                : beyond    ? verdict::beyond
                : by_design ? verdict::by_design
                            : verdict::agreed;
    r.design = why;
    if (r.outcome != verdict::differed && !s.every_case)
        return r;

    std::wstring &t = r.report;
    std::string name = VERDICT_NAMES[(int)r.outcome];
    t = std::wstring(name.begin(), name.end()) + L": seed " + std::to_wstring(s.seed) +
        L", case " + std::to_wstring(number) + L", typed \"" + c.typed + L"\"\n";
    if (why)
        t += L"  by design: " + std::wstring(why) + L"\n";
    t += L"  current folder: " + tree.cwd + L"\n";
    t += L"  PATH=" + c.path + L"\n  PATHEXT=" + c.pathext + L"\n  the tree (" +
         tree.dir->root() + L"):";
    for (const std::wstring &entry : tree.entries)
        t += L" " + entry;
    t += L"\n  cmd.exe:          " + describe(cmd);
    t += L"\n  pathseek.exe:     " + describe(ed3);
    t += L"\n  pathseek-ed2.exe: " + describe(ed2);
    t += L"\n  the rule:         " + (rule_file.empty() ? std::wstring(L"(none)") : rule_file) +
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

    // cmd.exe is taken from the system folder, never through PATH.
    std::wstring system = system_directory();
    s.cmd = system + L"\\cmd.exe";
    s.where = system + L"\\where.exe";
    s.has_where = exists(s.where);
    s.probe = program_path(L"truth_probe.exe");
    s.ed3 = program_path(L"pathseek.exe");
    s.ed2 = program_path(L"pathseek-ed2.exe");
    for (const std::wstring &needed : {s.cmd, s.probe, s.ed3, s.ed2})
        if (!exists(needed)) {
            std::printf("truth test: %s is missing\n", utf8_bytes(needed).c_str());
            return 1;
        }
    std::string wine = wine_version();
    s.cmd_stops_at_empty_element = !wine.empty() && std::atoi(wine.c_str()) < 10;
    s.letter = pick_letter();
    std::printf("truth test: %u cases, seed %u, %s, %s\n", s.cases, s.seed,
                utf8_bytes(s.cmd).c_str(), platform_description().c_str());
    std::fflush(stdout);

    // Trees are independent, so several are worked at once; each has an
    // engine of its own, seeded from the run's seed and its number, and
    // the results keep the cases' order.
    DWORD started = GetTickCount();
    unsigned trees = (s.cases + CASES_PER_TREE - 1) / CASES_PER_TREE;
    std::vector<case_result> results(s.cases);
    std::atomic<unsigned> next_tree(0);
    auto work = [&] {
        for (unsigned t; (t = next_tree++) < trees;) {
            std::seed_seq seeds{s.seed, t};
            std::mt19937 rng(seeds);
            truth_tree tree = make_truth_tree(rng, t, s.probe, s.letter);
            for (unsigned k = t * CASES_PER_TREE; k < s.cases && k < (t + 1) * CASES_PER_TREE; k++)
                results[k] = run_case(s, tree, draw_truth_case(rng, tree), k);
        }
    };
    unsigned workers = std::thread::hardware_concurrency();
    workers = workers < 2 ? 4 : workers > 4 ? 8 : 2 * workers;
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < workers; k++)
        pool.emplace_back(work);
    for (std::thread &thread : pool)
        thread.join();

    unsigned counts[4] = {}, cmd_ran = 0, where_agreed = 0, where_silent = 0;
    std::vector<std::pair<const wchar_t *, unsigned>> designs;
    for (const case_result &r : results) {
        counts[(int)r.outcome]++;
        cmd_ran += r.cmd_ran;
        where_agreed += r.where == where_line::same_file;
        where_silent += r.cmd_ran && r.where == where_line::none;
        if (!r.report.empty())
            std::printf("%s", utf8_bytes(r.report).c_str());
        if (r.outcome != verdict::by_design)
            continue;
        size_t k = 0;
        while (k < designs.size() && designs[k].first != r.design)
            k++;
        if (k == designs.size())
            designs.push_back({r.design, 0});
        designs[k].second++;
    }
    for (const auto &design : designs)
        std::printf("by design, %u: %s\n", design.second, utf8_bytes(design.first).c_str());
    std::printf("truth test: %.1f s, cmd ran a file in %u cases\n",
                (GetTickCount() - started) / 1000.0, cmd_ran);
    if (s.has_where)
        std::printf("where.exe: its first line named the file that cmd ran in %u of %u cases"
                    " (it printed nothing in %u)\n",
                    where_agreed, cmd_ran, where_silent);
    std::printf("%u agreed, %u differed, %u by design, %u beyond this cmd\n",
                counts[(int)verdict::agreed], counts[(int)verdict::differed],
                counts[(int)verdict::by_design], counts[(int)verdict::beyond]);
    return counts[(int)verdict::differed] ? 1 : 0;
}
