#!/usr/bin/env bash
# Installs what building and testing need, where it is missing: the
# mingw-w64 cross compilers, clang and lld (the second compiler), Wine with
# 32-bit support, CMake, Ninja, the
# GoogleTest sources, and a Japanese locale (Wine derives the ANSI code page
# from the locale, and one test runs under the double-byte code page 932),
# the linters (shellcheck, cppcheck, yamllint) and strip-nondeterminism for
# the release zip.
# Safe to run again. Further package names given as arguments are
# installed too, when missing.
set -euo pipefail

packages=(mingw-w64 g++-mingw-w64-i686 wine wine64 wine32:i386 googletest cmake ninja-build locales clang lld
    shellcheck cppcheck yamllint strip-nondeterminism "$@")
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

if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    $sudo sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi
