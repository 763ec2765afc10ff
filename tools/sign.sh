#!/usr/bin/env bash
# Signs programs in place with Authenticode and checks each signature:
# tools/sign.sh PROGRAM...
#
# The certificate comes from the environment:
#   PATHSEEK_SIGN_PKCS12     the PKCS#12 file holding the key and its chain
#   PATHSEEK_SIGN_PASSWORD   its password (read by osslsigncode from a pipe,
#                            never from its command line, where any user
#                            of the machine could see it)
#   PATHSEEK_SIGN_TIMESTAMP  an RFC 3161 timestamp server, when one is
#                            named, so that the signature outlives the
#                            certificate
#   PATHSEEK_SIGN_CAFILE     the certificates that osslsigncode verify
#                            trusts (default: the system's)
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: tools/sign.sh PROGRAM..." >&2; exit 2; }
: "${PATHSEEK_SIGN_PKCS12:?names the PKCS#12 file to sign with}"
[ -f "$PATHSEEK_SIGN_PKCS12" ] || { echo "sign: no file $PATHSEEK_SIGN_PKCS12" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "sign: osslsigncode is missing (tools/setup.sh)" >&2; exit 1; }

timestamp=()
[ -z "${PATHSEEK_SIGN_TIMESTAMP:-}" ] || timestamp=(-ts "$PATHSEEK_SIGN_TIMESTAMP")
trust=()
[ -z "${PATHSEEK_SIGN_CAFILE:-}" ] || trust=(-CAfile "$PATHSEEK_SIGN_CAFILE")

for program in "$@"; do
    signed="$program.signed"
    rm -f "$signed"
    osslsigncode sign -pkcs12 "$PATHSEEK_SIGN_PKCS12" \
        -readpass <(printf '%s' "${PATHSEEK_SIGN_PASSWORD:-}") \
        -h sha256 -n pathseek "${timestamp[@]}" -in "$program" -out "$signed" >/dev/null
    mv "$signed" "$program"
    if ! osslsigncode verify "${trust[@]}" -in "$program" >"$program.verify" 2>&1; then
        cat "$program.verify" >&2
        rm -f "$program.verify"
        echo "sign: the signature of $program does not verify" >&2
        exit 1
    fi
    rm -f "$program.verify"
    echo "== signed and verified: $(basename "$program")" >&2
done
