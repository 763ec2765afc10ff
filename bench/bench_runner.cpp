// Times whole runs, start to exit, of the three programs against the floor
// program and the probe program, interleaved round by round so that the
// machine's drift falls on all of them alike. Prints medians and ratios,
// and what the resources (manifest and version block) cost at start-up
// (the floor without them).
//
//     bench_runner.exe [rounds]
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/run_program.h"
#include "../tests/support/temp_tree.h"

namespace {

struct program {
    const char *label;
    std::wstring file;
    std::wstring arguments_prefix;  // "-f " makes the probe use the fixed list
};

struct scenario {
    std::string label;
    std::vector<std::wstring> environment;
    std::wstring name;
};

std::wstring own_variable(const wchar_t *name)
{
    std::vector<wchar_t> value(32767);
    DWORD n = GetEnvironmentVariableW(name, value.data(), 32767);
    return std::wstring(value.data(), n);
}

double run_once(const program &p, const scenario &s, const std::wstring &cwd)
{
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    program_run r = run_program(program_path(p.file), L"prog " + p.arguments_prefix + s.name,
                                s.environment, cwd);
    QueryPerformanceCounter(&end);
    if (r.status == 0xDEADBEEF)
        fprintf(stderr, "could not start %ls\n", p.file.c_str());
    return 1000.0 * (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A list of `count` real directories, the last holding tool.exe when hit.
// The elements are relative to the tree, where the programs run, so that
// a thousand of them stay well within a variable's 32,767 units.
std::wstring make_list(const temp_tree &tree, int count, bool hit)
{
    std::wstring list;
    std::wstring tag = std::to_wstring(count) + (hit ? L"h" : L"m");
    for (int k = 0; k < count; k++) {
        std::wstring dir = tag + L"\\d" + std::to_wstring(k);
        tree.dir(dir);
        list += (k ? L";" : L"") + dir;
    }
    if (hit)
        tree.file(tag + L"\\d" + std::to_wstring(count - 1) + L"\\tool.exe");
    return list;
}

}  // namespace

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 15;
    temp_tree tree;
    const std::wstring pathext = L"PATHEXT=.COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH";

    std::vector<scenario> scenarios = {
        {"notepad, Wine's default environment",
         {L"PATH=" + own_variable(L"PATH"), L"PATHEXT=" + own_variable(L"PATHEXT")},
         L"notepad"},
    };
    for (int count : {10, 100, 1000})
        for (bool hit : {false, true})
            scenarios.push_back({std::to_string(count) + " elements, " +
                                     (hit ? "hit in the last" : "no hit"),
                                 {L"PATH=" + make_list(tree, count, hit), pathext},
                                 L"tool"});

    const std::vector<program> programs = {
        {"floor", L"bench_floor.exe", L""},
        {"probe (PATHEXT)", L"bench_probe.exe", L""},
        {"probe (fixed)", L"bench_probe.exe", L"-f "},
        {"pathseek-ed1", L"pathseek-ed1.exe", L""},
        {"pathseek-ed2", L"pathseek-ed2.exe", L""},
        {"pathseek", L"pathseek.exe", L""},
        {"floor, no resources", L"bench_floor_plain.exe", L""},
    };
    const size_t plain_floor = programs.size() - 1;

    std::map<std::pair<size_t, size_t>, std::vector<double>> times;
    for (const program &p : programs)  // warm the file cache once
        run_once(p, scenarios[0], tree.root());
    for (int r = 0; r < rounds; r++)
        for (size_t s = 0; s < scenarios.size(); s++)
            for (size_t k = 0; k < programs.size(); k++) {
                size_t p = (k + r) % programs.size();
                times[{s, p}].push_back(run_once(programs[p], scenarios[s], tree.root()));
            }

    printf("%d rounds; median start-to-exit times in ms\n", rounds);
    for (size_t s = 0; s < scenarios.size(); s++) {
        printf("\n%s\n", scenarios[s].label.c_str());
        double floor_ms = median(times[{s, 0}]);
        for (size_t p = 0; p < programs.size(); p++) {
            double ms = median(times[{s, p}]);
            printf("  %-16s %8.2f  x%.3f floor", programs[p].label, ms, ms / floor_ms);
            if (p >= 3 && p != plain_floor) {
                size_t probe = p == 3 ? 2 : 1;
                printf("  x%.3f %s", ms / median(times[{s, probe}]), programs[probe].label);
            }
            printf("\n");
        }
    }

    // The resources' cost at start-up: the same floor with and without them,
    // over every round of every scenario.
    std::vector<double> with, without;
    for (size_t s = 0; s < scenarios.size(); s++) {
        with.insert(with.end(), times[{s, 0}].begin(), times[{s, 0}].end());
        without.insert(without.end(), times[{s, plain_floor}].begin(), times[{s, plain_floor}].end());
    }
    printf("\nthe resources at start-up: floor %.2f ms with them, %.2f ms without (%zu runs each)\n",
           median(with), median(without), with.size());

    printf("\ngrowth of pathseek with the list (no hit): ");
    for (size_t s = 1; s < scenarios.size(); s += 2)
        printf("%s%.2f ms", s > 1 ? " -> " : "", median(times[{s, 5}]));
    printf(" for 10, 100, 1000 elements\n");
    return 0;
}
