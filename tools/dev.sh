#!/usr/bin/env bash
# Sets up a Debian 12 machine for Eight Fronts, builds it, and plays it or runs every test.
#   bash tools/dev.sh play [game options]   install, build, start the game
#   bash tools/dev.sh test                  install, build with sanitizers, run every test
#   bash tools/dev.sh bench                 install, build optimised, run the benchmarks
#   bash tools/dev.sh soak [MINUTES]        install, build with sanitizers, random play on every core
#   bash tools/dev.sh package               install, build optimised, make the .deb (build/release/*.deb)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth tiled python3
    dpkg-dev file desktop-file-utils
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "== installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure DIR [cmake args...]: configures once, then only builds.
build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja "$@"
    fi
    cmake --build "$dir"
    ln -sf "$dir/compile_commands.json" compile_commands.json
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
install_packages
case "$cmd" in
play)
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEF_BUILD_TESTS=OFF -DEF_BUILD_BENCH=OFF
    exec build/release/eightfronts "$@"
    ;;
test)
    build build/asan -DCMAKE_BUILD_TYPE=Debug -DEF_SANITIZE=ON -DEF_BUILD_BENCH=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build/asan --output-on-failure -j "$(nproc)" --timeout 600
    # The benchmarks must keep building; they are run with 'bench'.
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEF_BUILD_TESTS=OFF
    ;;
soak)
    build build/asan -DCMAKE_BUILD_TYPE=Debug -DEF_SANITIZE=ON -DEF_BUILD_BENCH=OFF
    exec bash tools/soak.sh build/asan/eightfronts "${1:-30}" "${@:2}"
    ;;
bench)
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEF_BUILD_TESTS=OFF
    exec build/release/bench/eightfronts_bench "$@"
    ;;
package)
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEF_BUILD_TESTS=OFF -DEF_BUILD_BENCH=OFF
    (cd build/release && cpack)
    ;;
*)
    echo "usage: bash tools/dev.sh play|test|bench|soak|package" >&2
    exit 2
    ;;
esac
