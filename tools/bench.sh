#!/usr/bin/env bash
# Builds the programs and the benchmark and runs it under Wine:
# tools/bench.sh [rounds, default 15]. Prints the system calls of each
# edition's lookups against the search rule, then the median start-to-exit
# times of the three programs against the floor and the probe program.
# Not part of the test command.
set -euo pipefail
source "$(dirname "$0")/common.sh"

rounds="${1:-15}"
bash "$here/tools/setup.sh"
configure_and_build gcc -DPATHSEEK_TESTS=ON >/dev/null
start_wine
trap stop_wine EXIT
for edition in 1 2 3; do
    wine "$build/bin/bench_calls_ed$edition.exe"
done
echo
wine "$build/bin/bench_runner.exe" "$rounds"
