# Shared by the project's scripts: the build tree and its Wine prefix.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PATHSEEK_BUILD:-$here/build}"
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all

configure_and_build() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" "$@" >/dev/null
    cmake --build "$build"
}

# One Wine server for the whole run, started outside the tests: each test
# program then starts in a fraction of a second, and no test inherits the
# pipes of Wine's background services.
start_wine() {
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
}

stop_wine() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
}
