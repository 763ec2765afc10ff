#!/usr/bin/env bash
# Makes the release from the last commit: tools/release.sh [--check] [--dist DIR]
#
# Installs what is missing, runs every test with both compilers, then
# builds the committed sources twice more, in two fresh folders of
# different names, with each compiler, and fails unless both folders hold
# byte-identical programs, test programs and zips.
#
# Given a certificate (tools/sign.sh names the variables), it signs the
# three programs of the first folder's GCC build and checks each
# signature; the second folder's programs must then take those signatures
# byte for byte (tools/match_signed.sh). Signing comes after the header
# packer and before the checksums and zips, so both list signed programs.
# Without a certificate the programs stay unsigned, and it says so.
#
# From the first folder's GCC build it writes, into dist/ (or DIR):
# pathseek-VERSION-win32.zip (the three programs, README, LICENSE,
# CHANGELOG, CONTRIBUTING and their SHA256SUMS),
# pathseek-VERSION-win32-tests.zip (the test bundle for a Windows machine)
# and SHA256SUMS for both; with PATHSEEK_REPOSITORY=OWNER/NAME (the GitHub
# repository whose Releases page serves the zip) also the Scoop manifest
# pathseek.json and the three winget manifests in winget/. Every file time
# in the zips is the commit's time, so the same commit always gives the
# same zips.
#
# --check runs no tests and writes nothing unless --dist names a folder.
set -euo pipefail
source "$(dirname "$0")/common.sh"

check_only=false
dist="$here/dist"
write_dist=true
while [ $# -gt 0 ]; do
    case "$1" in
        --check) check_only=true ;;
        --dist) [ $# -ge 2 ] || { echo "--dist needs a folder" >&2; exit 2; }
            dist="$(realpath -m "$2")"; shift ;;
        *) echo "usage: tools/release.sh [--check] [--dist DIR]" >&2; exit 2 ;;
    esac
    shift
done
if $check_only && [ "$dist" = "$here/dist" ]; then
    write_dist=false
fi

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
[ "$differ" -eq 0 ] || exit 1

programs=(pathseek-ed1.exe pathseek-ed2.exe pathseek.exe)
if [ -n "${PATHSEEK_SIGN_PKCS12:-}" ]; then
    bash "$here/tools/sign.sh" "${programs[@]/#/$first/build/bin/}"
    bash "$here/tools/match_signed.sh" "$first/build/bin" "$second/build/bin"
    for program in "${programs[@]}"; do
        cp "$first/build/bin/$program" "$second/build/bin/$program"
    done
    echo "== the programs are signed" >&2
else
    echo "note: no certificate (PATHSEEK_SIGN_PKCS12 is not set): the programs are not signed" >&2
fi

for tree in "$first" "$second"; do
    (cd "$tree/build" && cmake --build . --target test_bundle >/dev/null && cpack -G ZIP >/dev/null)
    for zip in "$tree"/build/pathseek-*.zip; do
        strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$zip" >/dev/null
    done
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
$write_dist || exit 0

mkdir -p "$dist"
rm -rf "$dist"/pathseek-*.zip "$dist/SHA256SUMS" "$dist/pathseek.json" "$dist/winget"
for package in "${packages[@]}"; do
    cp "$first/build/$package" "$dist/$package"
done
(cd "$dist" && sha256sum "${packages[@]}" >SHA256SUMS)
echo "== $dist/SHA256SUMS:" >&2
cat "$dist/SHA256SUMS"
if [ -n "${PATHSEEK_REPOSITORY:-}" ]; then
    "$python" "$here/tools/manifests.py" write --repository "$PATHSEEK_REPOSITORY" \
        --version "$version" --date "$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)" \
        --zip "$dist/pathseek-$version-win32.zip" --out "$dist"
    "$python" "$here/tools/manifests.py" check "$dist/pathseek.json" "$dist"/winget/*.yaml
else
    echo "note: no repository (PATHSEEK_REPOSITORY is not set): no Scoop or winget manifests" >&2
fi
