#!/usr/bin/env bash
# Lints the project and fails on any finding: shellcheck over every shell
# script, cppcheck (warnings and portability, with 32-bit Windows types)
# over src/ with each edition's settings, xmllint over the manifest and
# yamllint over the workflows.
# A finding that is wrong is suppressed in its line, with the reason.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$here/tools/setup.sh"
cd "$here"

scripts=()
while IFS= read -r file; do
    if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$'; then
        scripts+=("$file")
    fi
done < <(git ls-files 2>/dev/null || find . -path ./build -prune -o -path './build-*' -prune -o \
    -path ./.git -prune -o -type f -print)
echo "== shellcheck: ${#scripts[@]} scripts"
shellcheck -x -P SCRIPTDIR "${scripts[@]}"

for edition in 1 2 3; do
    echo "== cppcheck: src/, edition $edition"
    cppcheck --enable=warning,portability --platform=win32W --std=c++17 --language=c++ \
        --inline-suppr --error-exitcode=1 --quiet -DPATHSEEK_EDITION="$edition" -Isrc src
done

# Windows refuses to start a program whose manifest it cannot parse.
echo "== xmllint: src/program.manifest"
xmllint --noout src/program.manifest

if [ -d .github ]; then
    echo "== yamllint: .github/"
    yamllint --strict .yamllint .github
fi
