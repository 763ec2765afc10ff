#!/usr/bin/env bash
# Installs what building and testing need, where it is missing: the
# mingw-w64 cross compilers, Wine with 32-bit support, CMake, Ninja and
# the GoogleTest sources. Safe to run again.
set -euo pipefail

packages=(mingw-w64 g++-mingw-w64-i686 wine wine64 wine32:i386 googletest cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
