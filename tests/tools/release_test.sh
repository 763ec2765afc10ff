#!/usr/bin/env bash
# The release's whole round trip, with a throwaway certificate that openssl
# makes here and that nothing keeps: tools/release.sh --check builds the
# last commit twice and compares, signs the first build's programs, checks
# that the second build takes the same signatures byte for byte, and
# writes the zips and manifests into a scratch folder. Then: the
# checksums hold, every program in the zip verifies and still runs under
# Wine, tools/match_signed.sh finds the zip's programs in a fresh build of
# the same commit, and the manifests follow their managers' rules and name
# the zip. Ends with "N passed, N failed" over those checks.
set -euo pipefail
source "$(dirname "$0")/../../tools/common.sh"

bash "$here/tools/setup.sh"
work="$(mktemp -d)"
trap 'stop_wine; rm -rf "$work"' EXIT

# The key never leaves the scratch folder; the password is random.
password="$(openssl rand -hex 16)"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=pathseek throwaway test signer" \
    -addext "keyUsage=digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" \
    -out "$work/certificate.p12" -passout "pass:$password"
export PATHSEEK_SIGN_PKCS12="$work/certificate.p12"
export PATHSEEK_SIGN_PASSWORD="$password"
export PATHSEEK_SIGN_CAFILE="$work/certificate.pem"
export PATHSEEK_REPOSITORY="example-owner/pathseek"

bash "$here/tools/release.sh" --check --dist "$work/dist"
zip="$work/dist/pathseek-$version-win32.zip"

passed=0
failed=0
check() {
    local name="$1"
    shift
    if "$@" >"$work/check.log" 2>&1; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        sed 's/^/    /' "$work/check.log"
        failed=$((failed + 1))
    fi
}

check "dist/SHA256SUMS lists both zips" bash -c "cd '$work/dist' && sha256sum -c SHA256SUMS"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
check "the zip holds the programs, the licence and the documents" bash -c \
    "cd '$work/unpacked' && ls pathseek.exe pathseek-ed1.exe pathseek-ed2.exe README.md LICENSE CHANGELOG.md CONTRIBUTING.md SHA256SUMS"
check "the zip's SHA256SUMS lists the signed programs" bash -c "cd '$work/unpacked' && sha256sum -c SHA256SUMS"
# Wine's own PATH and PATHEXT find its notepad (as the README shows).
finds_notepad() {
    local out
    out="$(wine "$1" notepad)"
    [ "$out" = 'C:\windows\system32\notepad.exe' ]
}
start_wine
for program in pathseek.exe pathseek-ed1.exe pathseek-ed2.exe; do
    check "$program verifies" osslsigncode verify -CAfile "$PATHSEEK_SIGN_CAFILE" -in "$work/unpacked/$program"
    check "$program runs signed" finds_notepad "$work/unpacked/$program"
done
check "tools/match_signed.sh finds the zip's programs in a fresh build" \
    bash "$here/tools/match_signed.sh" "$zip"
check "the manifests follow their managers' rules and name the zip" \
    "$python" "$here/tools/manifests.py" check --zip "$zip" "$work/dist/pathseek.json" "$work/dist"/winget/*.yaml

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
