#!/usr/bin/env bash
# Builds the three programs (not the tests) and runs one under Wine:
# tools/run.sh [--edition N] [arguments]
# Runs `pathseek notepad` when no arguments are given; prints exactly what
# the program prints and ends with its exit status.
set -euo pipefail
source "$(dirname "$0")/common.sh"

program=pathseek
if [ "${1:-}" = "--edition" ]; then
    case "${2:-}" in
        1) program=pathseek-ed1 ;;
        2) program=pathseek-ed2 ;;
        3) program=pathseek ;;
        *) echo "usage: tools/run.sh [--edition 1|2|3] [arguments]" >&2; exit 2 ;;
    esac
    shift 2
fi
[ $# -gt 0 ] || set -- notepad

bash "$here/tools/setup.sh"
build_programs gcc >&2  # keep standard output for the program alone
start_wine
trap stop_wine EXIT
status=0
wine "$build/bin/$program.exe" "$@" || status=$?
exit $status
