#!/usr/bin/env bash
# Makes the release from the last commit: tools/release.sh [--check]
#
# Installs what is missing, runs every test with both compilers, then
# builds the committed sources twice more, in two fresh folders of
# different names, with each compiler, and fails unless both folders hold
# byte-identical programs, test programs and zips. From the first folder's
# GCC build it writes dist/pathseek-VERSION-win32.zip (the three programs,
# the README and their SHA256SUMS), dist/pathseek-VERSION-win32-tests.zip
# (the test bundle for a Windows machine) and dist/SHA256SUMS for both.
# Every file time in the zips is the commit's time, so the same commit
# always gives the same zips.
#
# --check only builds twice and compares: no tests, nothing written to dist/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

check_only=false
case "${1:-}" in
    --check) check_only=true ;;
    "") ;;
    *) echo "usage: tools/release.sh [--check]" >&2; exit 2 ;;
esac

bash "$here/tools/setup.sh"
# The sources: the last commit, or, outside a git checkout (a source
# archive), the tree as it is but for what builds put in it.
if git -C "$here" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
        echo "note: uncommitted changes are not part of the release; it is built from $(git -C "$here" rev-parse --short HEAD)" >&2
    fi
    SOURCE_DATE_EPOCH="$(git -C "$here" log -1 --format=%ct)"
    copy_sources() { git -C "$here" archive HEAD | tar -x -C "$1"; }
else
    $check_only || { echo "a release is made from a git checkout" >&2; exit 1; }
    SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-946684800}"
    copy_sources() {
        tar -C "$here" --exclude=./build --exclude='./build-*' --exclude=./dist --exclude=./.git \
            -c . | tar -x -C "$1"
    }
fi
export SOURCE_DATE_EPOCH

if ! $check_only; then
    bash "$here/tools/test.sh"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
first="$work/first"
second="$work/elsewhere/second"
for tree in "$first" "$second"; do
    mkdir -p "$tree"
    copy_sources "$tree"
    for preset in gcc clang; do
        echo "== building $preset in $tree" >&2
        (cd "$tree" && cmake --preset "$preset" -DPATHSEEK_TESTS=ON >/dev/null &&
            cmake --build --preset "$preset" >/dev/null)
    done
    (cd "$tree/build" && cmake --build . --target test_bundle >/dev/null && cpack -G ZIP >/dev/null)
    for zip in "$tree"/build/pathseek-*.zip; do
        strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$zip" >/dev/null
    done
done

differ=0
for dir in build build-clang; do
    count=0
    for image in "$first/$dir/bin/"*.exe; do
        name="$(basename "$image")"
        count=$((count + 1))
        if ! cmp -s "$image" "$second/$dir/bin/$name"; then
            echo "not reproducible: $dir/bin/$name differs between two builds" >&2
            differ=1
        fi
    done
    echo "== $dir: $count images compared" >&2
done
packages=()
for zip in "$first"/build/pathseek-*.zip; do
    packages+=("$(basename "$zip")")
    if ! cmp -s "$zip" "$second/build/$(basename "$zip")"; then
        echo "not reproducible: build/$(basename "$zip") differs between two builds" >&2
        differ=1
    fi
done
echo "== zips compared: ${packages[*]}" >&2
[ "$differ" -eq 0 ] || exit 1
echo "== both folders built the same bytes" >&2
$check_only && exit 0

mkdir -p "$here/dist"
rm -f "$here"/dist/pathseek-*.zip
for package in "${packages[@]}"; do
    cp "$first/build/$package" "$here/dist/$package"
done
(cd "$here/dist" && sha256sum "${packages[@]}" >SHA256SUMS)
echo "== dist/SHA256SUMS:" >&2
cat "$here/dist/SHA256SUMS"
