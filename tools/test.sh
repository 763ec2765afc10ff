#!/usr/bin/env bash
# Installs what is missing, builds the programs and the tests with GCC and
# with clang, and runs every test of both builds under Wine through CTest.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$here/tools/setup.sh"
configure_and_build gcc -DPATHSEEK_TESTS=ON
configure_and_build clang -DPATHSEEK_TESTS=ON
start_wine
trap stop_wine EXIT
for preset in gcc clang; do
    echo "== tests of the $preset build"
    (cd "$here" && ctest --preset "$preset" -j "$(nproc)" "$@")
    # How many runs the judge's property test judged, and how many of them
    # had each shape, from its own output.
    folder="$here/build"
    [ "$preset" = gcc ] || folder="$here/build-$preset"
    grep -h -E 'generated runs from seed|^shape: ' "$folder/Testing/Temporary/LastTest.log" || true
done
