#!/usr/bin/env bash
# Installs what building and testing need, where it is missing: the
# mingw-w64 cross compilers, clang and lld (the second compiler), Wine with
# 32-bit support, CMake, Ninja, the
# GoogleTest sources, a Japanese, a Hindi and a Vietnamese locale (Wine
# derives the ANSI code page and the user locale from the locale: tests
# run under the double-byte code page 932, under UTF-8, and where the
# user locale's comparison of words joins two letters),
# Xvfb (Wine gives a program a console only where there is a display, and
# one test reads a console's screen), the linters (shellcheck, cppcheck,
# yamllint, xmllint), strip-nondeterminism for the release zip,
# osslsigncode and openssl for signing it, and Python with its YAML module
# for the package managers' manifests.
# Safe to run again. Further package names given as arguments are
# installed too, when missing.
set -euo pipefail

packages=(mingw-w64 g++-mingw-w64-i686 wine wine64 wine32:i386 googletest cmake ninja-build locales clang lld
    xvfb xauth shellcheck cppcheck yamllint libxml2-utils strip-nondeterminism osslsigncode openssl
    python3 python3-yaml "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Wine derives the ANSI code page from the locale: Japanese gives the
# double-byte 932, Hindi (which has no ANSI code page) gives UTF-8;
# Vietnamese is a user locale whose comparison of words takes "th" and
# "ch" for one letter.
generate=false
for wanted in ja_JP hi_IN vi_VN; do
    if ! locale -a 2>/dev/null | grep -qix "$wanted.utf8"; then
        $sudo sed -i "s/^# *$wanted.UTF-8 UTF-8/$wanted.UTF-8 UTF-8/" /etc/locale.gen
        grep -q "^$wanted.UTF-8 UTF-8" /etc/locale.gen || echo "$wanted.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
        generate=true
    fi
done
if $generate; then
    $sudo locale-gen >/dev/null
fi
