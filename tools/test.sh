#!/usr/bin/env bash
# Installs what is missing, builds the programs and the tests, and runs
# every test under Wine through CTest.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$here/tools/setup.sh"
configure_and_build -DPATHSEEK_TESTS=ON
start_wine
trap stop_wine EXIT
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
