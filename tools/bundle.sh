#!/usr/bin/env bash
# Makes the test bundle of the GCC build and runs it as a Windows machine
# would: unpacked into a fresh folder whose path holds a blank and a
# non-ASCII letter, run-tests.cmd started from another folder under Wine's
# cmd.exe, first under the locale this script runs in, then under Hindi.
# Ends with status 0 when both runs passed. Installs what is missing and
# builds what the bundle needs, so it also runs in a fresh clone.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$here/tools/setup.sh"
configure gcc -DPATHSEEK_TESTS=ON
(cd "$here" && cmake --build --preset gcc --target test_bundle >/dev/null)
bundle="$build/pathseek-$version-win32-tests.zip"
work="$(mktemp -d)"
trap 'stop_wine; rm -rf "$work"' EXIT
folder="$work/Test bündel"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$bundle")
start_wine
script="$(winepath -w "$folder/run-tests.cmd")"
cd /
# Hindi has no ANSI code page of its own, so Wine gives it UTF-8 (65001),
# as Windows' "Use Unicode UTF-8 for worldwide language support" setting
# does: a row that states a single-byte code page's answer fails there.
status=0
for locale in "" hi_IN.UTF-8; do
    settings=()
    [ -z "$locale" ] || settings=(LC_ALL="$locale" LANG="$locale")
    echo "== $(basename "$bundle"), run as $script${locale:+ under $locale}"
    run=0
    env "${settings[@]}" wine cmd /c "$script" || run=$?
    echo "== run-tests.cmd${locale:+ under $locale} ended with status $run"
    [ "$run" -eq 0 ] || status=$run
done
exit $status
