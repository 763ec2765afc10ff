# shellcheck shell=bash
# Shared by the project's scripts: the build tree and its Wine prefix.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck disable=SC2034  # read by the scripts that source this file
build="$here/build"
export WINEPREFIX="$here/build/wineprefix"
# The version that CMakeLists.txt holds, the one place that holds it.
# shellcheck disable=SC2034  # read by the scripts that source this file
version="$(sed -n 's/^project(pathseek VERSION \([0-9.]*\) .*/\1/p' "$here/CMakeLists.txt")"
# The system's Python, which tools/setup.sh gives the YAML module, before
# any other on PATH.
# shellcheck disable=SC2034  # read by the scripts that source this file
python="$(command -v /usr/bin/python3 || command -v python3 || echo python3)"
export WINEDEBUG=-all

# configure PRESET [cmake options]: the presets are gcc (into build/) and
# clang (into build-clang/).
configure() {
    local preset="$1"
    shift
    (cd "$here" && cmake --preset "$preset" -DPATHSEEK_WINEPREFIX="$WINEPREFIX" "$@" >/dev/null)
}

# configure_and_build PRESET [cmake options]: configures, then builds everything.
configure_and_build() {
    configure "$@" && (cd "$here" && cmake --build --preset "$1")
}

# build_programs PRESET: configures, then builds the three programs alone.
build_programs() {
    configure "$1" && (cd "$here" && cmake --build --preset "$1" --target pathseek-ed1 pathseek-ed2 pathseek)
}

# One Wine server for the whole run, started outside the tests: each test
# program then starts in a fraction of a second, and no test inherits the
# pipes of Wine's background services.
start_wine() {
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
    wineboot -i </dev/null >/dev/null 2>&1
}

stop_wine() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
}
