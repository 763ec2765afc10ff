#!/usr/bin/env bash
# What of the judge (tests/truth/verdicts.cpp) the property test reaches:
# tools/coverage.sh [runs]
# Builds truth_verdicts_test.exe with GCC's coverage counters (--coverage
# -O0, the gcc preset otherwise) in build-coverage/, runs
# VerdictProperties.* alone under Wine on RUNS generated runs (100,000
# where not given) from seed PATHSEEK_VERDICT_FIRST (1 where unset), then
# prints from gcov's counts each line of verdicts.cpp never executed and
# each branch never taken where its block ran (by gcov's number on the
# line, its calls counted), with the line's text, and the totals. The two
# edges that end a call that may throw, its return and its throw, are not
# counted as branches. The build's and the test's output go to standard
# error; the status is the test's. 100,000 runs take about 14 minutes
# here (Wine 8.0; at -O0 eleven times as long as in the release build),
# 4,000 about 35 seconds.
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs="${1:-100000}"
[[ "$runs" =~ ^[0-9]+$ ]] || { echo "usage: tools/coverage.sh [runs]" >&2; exit 2; }
cov="$here/build-coverage"
obj="$cov/CMakeFiles/truth_verdicts_test.dir/tests/truth/verdicts.cpp.obj"

bash "$here/tools/setup.sh"
configure gcc -B "$cov" -DCMAKE_CXX_FLAGS=--coverage "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -DNDEBUG"
cmake --build "$cov" --target truth_verdicts_test >&2

# Each object writes its counts at exit to the path compiled into it: the
# object's own, as a Unix path, with .gcda for .obj. That path has no
# drive; Wine 8.0 takes it for the Unix one whatever the current drive
# (measured), but nothing promises so, and Windows would take it from the
# current drive's root (Microsoft's "Naming Files, Paths, and
# Namespaces"); the script runs under Wine alone. So the counts go to the build
# folder's Windows path instead (GCOV_PREFIX), in place of as many leading
# folders (GCOV_PREFIX_STRIP) of the physical path, the one that GCC
# compiles in. Old counts would be added to, so they go first.
real="$(cd -P "$cov" && pwd)"
find "$cov" -name '*.gcda' -delete
start_wine
trap stop_wine EXIT
status=0
GCOV_PREFIX="$(winepath -w "$real")" GCOV_PREFIX_STRIP="$(tr -cd / <<<"$real" | wc -c)" \
    PATHSEEK_VERDICT_FIRST="${PATHSEEK_VERDICT_FIRST:-1}" PATHSEEK_VERDICT_RUNS="$runs" \
    wine "$cov/bin/truth_verdicts_test.exe" --gtest_filter='VerdictProperties.*' >&2 || status=$?
[ -f "${obj%.obj}.gcda" ] || { echo "no counts written: ${obj%.obj}.gcda" >&2; exit 1; }

# The toolchain's own gcov, run from the source folder (the objects name
# their sources relative to it, -ffile-prefix-map), with the branches.
(cd "$here" && i686-w64-mingw32-gcov-posix -b -c -r -t -o "$obj" "$obj") >"$cov/verdicts.gcov"
"$python" - "$cov/verdicts.gcov" <<'EOF'
import re, sys
name = "tests/truth/verdicts.cpp"
# A line's rank: 2 executed, 1 never ("#####"), 0 never, and reached only
# where an exception is thrown ("====="). A branch's: 2 taken, 1 never
# taken where its block ran, 0 its block never ran. A template's lines
# come once for each of its instances, so the best rank of all counts.
lines, branches, throws, text = {}, {}, set(), {}
current = line = None
for row in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r"\s*([^:\s]+):\s*(\d+):(.*)", row)
    if m:
        count, n, source = m.group(1), int(m.group(2)), m.group(3)
        if n == 0:
            current = source[7:].strip() if source.startswith("Source:") else current
            continue
        line = n if current == name else None
        if line and count != "-":
            text[n] = source.strip()
            rank = 2 if count[0].isdigit() else 1 if count == "#####" else 0
            lines[n] = max(lines.get(n, 0), rank)
        continue
    m = re.match(r"branch\s+(\d+) (?:taken (\d+)|never executed)( \(throw\))?", row)
    if m and line:
        key = (line, int(m.group(1)))
        if m.group(3):  # a call that may throw: its return and its throw
            throws |= {key, (line, key[1] - 1)}
        rank = 0 if m.group(2) is None else 1 if m.group(2) == "0" else 2
        branches[key] = max(branches.get(key, 0), rank)
for key in throws:
    branches.pop(key, None)
report = [(n, -1, f"never executed{'' if rank else ' (only where an exception is thrown)'}")
          for n, rank in lines.items() if rank < 2]
report += [(n, i, f"branch {i} never taken") for (n, i), rank in branches.items() if rank == 1]
for n, i, what in sorted(report):
    print(f"{name}:{n}: {what}: {text[n]}")
ranks = list(branches.values())
print(f"lines executed {list(lines.values()).count(2)} of {len(lines)}, "
      f"branches taken {ranks.count(2)} of {len(ranks)} "
      f"({ranks.count(0)} of the others in blocks that never ran)")
EOF
exit $status
