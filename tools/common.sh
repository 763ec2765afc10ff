# shellcheck shell=bash
# Shared by the project's scripts: the build tree and its Wine prefix.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck disable=SC2034  # read by the scripts that source this file
build="$here/build"
export WINEPREFIX="$here/build/wineprefix"
export WINEDEBUG=-all

# configure_and_build PRESET [cmake options]: the presets are gcc (into
# build/) and clang (into build-clang/).
configure_and_build() {
    local preset="$1"
    shift
    (cd "$here" && cmake --preset "$preset" -DPATHSEEK_WINEPREFIX="$WINEPREFIX" "$@" >/dev/null &&
        cmake --build --preset "$preset")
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
