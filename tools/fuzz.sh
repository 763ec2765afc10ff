#!/usr/bin/env bash
# Builds the hosted fuzz targets with clang and runs each for a bounded
# time: tools/fuzz.sh [seconds per target, default 60]. Not part of the
# test command. Exits non-zero when a target finds a fault; the input that
# caused it is left in build-fuzz/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
out="$here/build-fuzz"

bash "$here/tools/setup.sh" libclang-rt-14-dev

cmake -S "$here/cmake/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out"
cd "$out"
for target in fuzz_format_ed1 fuzz_format_ed3 fuzz_split fuzz_list; do
    mkdir -p "corpus/$target"
    echo "== $target: $seconds s"
    status=0
    "./$target" -max_total_time="$seconds" -max_len=512 "corpus/$target" >"$target.log" 2>&1 || status=$?
    grep -E '^#[0-9]+[[:space:]]+DONE|ERROR|SUMMARY|artifact' "$target.log" || true
    [ "$status" -eq 0 ] || { echo "$target found a fault; see build-fuzz/$target.log" >&2; exit 1; }
done
