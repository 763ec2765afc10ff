#!/usr/bin/env bash
# Makes the test bundle of the GCC build and runs it as a Windows machine
# would: unpacked into a fresh folder whose path holds a blank and a
# non-ASCII letter, run-tests.cmd started from another folder under Wine's
# cmd.exe. Ends with run-tests.cmd's status. Installs what is missing and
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
echo "== $(basename "$bundle"), run as $script"
cd /
status=0
wine cmd /c "$script" || status=$?
echo "== run-tests.cmd ended with status $status"
exit $status
