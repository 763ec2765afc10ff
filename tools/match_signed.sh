#!/usr/bin/env bash
# Checks that a release's programs are the ones the sources build, also
# when they are signed: tools/match_signed.sh RELEASE [BUILT]
#
# RELEASE is a release zip (pathseek-VERSION-win32.zip) or a folder that
# holds the three programs; BUILT a folder with the same programs built,
# unsigned, from the tagged commit. Without BUILT the last commit is built
# here in a fresh folder with GCC on this machine (Debian 12, as a release
# is), so run it in a checkout of the release's tag. A signed program's
# signature is taken out (osslsigncode extract-signature) and attached to
# the built program (attach-signature); the result must equal the
# release's program byte for byte. An unsigned one must equal the built
# program as it is. osslsigncode checks each attached signature against
# the system's certificates, or those of PATHSEEK_SIGN_CAFILE.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: tools/match_signed.sh RELEASE [BUILT]" >&2
    exit 2
fi
release="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -f "$release" ]; then
    mkdir -p "$work/release"
    (cd "$work/release" && cmake -E tar xf "$release")
    release="$work/release"
fi
if [ $# -eq 2 ]; then
    built="$(realpath "$2")"
else
    bash "$here/tools/setup.sh"
    git -C "$here" rev-parse --verify -q HEAD >/dev/null ||
        { echo "match_signed: building needs a git checkout; give BUILT instead" >&2; exit 1; }
    echo "== building $(git -C "$here" rev-parse --short HEAD) in a fresh folder" >&2
    mkdir -p "$work/source"
    git -C "$here" archive HEAD | tar -x -C "$work/source"
    (cd "$work/source" && cmake --preset gcc -DPATHSEEK_TESTS=OFF >/dev/null &&
        cmake --build --preset gcc --target pathseek-ed1 pathseek-ed2 pathseek >/dev/null)
    built="$work/source/build/bin"
fi

trust=()
[ -z "${PATHSEEK_SIGN_CAFILE:-}" ] || trust=(-CAfile "$PATHSEEK_SIGN_CAFILE")
differ=0
for program in pathseek-ed1.exe pathseek-ed2.exe pathseek.exe; do
    [ -f "$release/$program" ] || { echo "match_signed: $program is not in the release" >&2; exit 1; }
    [ -f "$built/$program" ] || { echo "match_signed: $program was not built" >&2; exit 1; }
    if osslsigncode extract-signature -in "$release/$program" -out "$work/$program.sig" \
        >"$work/log" 2>&1; then
        if ! osslsigncode attach-signature "${trust[@]}" -sigin "$work/$program.sig" \
            -in "$built/$program" -out "$work/$program" >"$work/log" 2>&1; then
            cat "$work/log" >&2
            echo "match_signed: the signature of $program does not attach to the built program" >&2
            differ=1
            continue
        fi
        candidate="$work/$program"
        kind="signed"
    else
        candidate="$built/$program"
        kind="unsigned"
    fi
    if cmp -s "$candidate" "$release/$program"; then
        echo "== $program ($kind): the same bytes as built" >&2
    else
        echo "match_signed: $program ($kind) differs from the program built" >&2
        differ=1
    fi
done
exit $differ
