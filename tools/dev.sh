#!/usr/bin/env bash
# Sets up a Debian 12 machine for Eight Fronts, builds it, and plays it or runs every test.
#   bash tools/dev.sh play [game options]   install, build, start the game
#   bash tools/dev.sh test                  install, build with sanitizers, run every test, check the package
#   bash tools/dev.sh bench                 install, build optimised, run the benchmarks
#   bash tools/dev.sh soak [MINUTES]        install, build with sanitizers, random play on every core
#   bash tools/dev.sh package               install, build optimised, make the .deb (build/release/*.deb), check it
#   bash tools/dev.sh web [build]           install, build the web page into build/web, serve it on localhost
#   bash tools/dev.sh fuzz [SECONDS]        install clang, fuzz every loader for SECONDS each (tools/fuzz.sh)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libpng-dev libbox2d-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth x11-utils tiled python3
    dpkg-dev file desktop-file-utils lintian appstream man-db
    clang libclang-rt-14-dev clang-format
)
# The web build and its tests: Debian's emscripten, the sources it builds the libraries from, binaryen's
# wasm-opt for the last size pass, chromium.
web_packages=(emscripten node-acorn dpkg-dev binaryen chromium)

install_packages() {
    local missing=()
    for p in "$@"; do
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

# apt-get source needs Debian's source lists; the machine may have only the binary ones.
enable_sources() {
    grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
    echo "== enabling Debian's source packages"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
        'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
        $sudo tee /etc/apt/sources.list.d/eightfronts-src.sources >/dev/null
    $sudo apt-get update -q
}

# The web libraries (once per machine, see tools/web/deps.sh), then the page into build/web and the
# node build in build/webbuild.
web_build() {
    install_packages "${web_packages[@]}"
    [ -x "$(command -v node)" ] || install_packages nodejs
    enable_sources
    bash tools/web/deps.sh build/webdeps
    export EM_CACHE=$root/build/webdeps/emcache EM_FROZEN_CACHE=
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    if [ ! -f build/webbuild/build.ninja ]; then
        emcmake cmake -S . -B build/webbuild -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DEF_WEB_DEPS="$root/build/webdeps/prefix" -DEF_WEB_OUT="$root/build/web" -DEF_WEB_TESTS=ON \
            -DEF_NATIVE_GAME="$root/build/release/eightfronts"
    fi
    cmake --build build/webbuild -j "$(web_jobs)"
    local f
    for f in index.wasm index.js index.data; do
        printf '== build/web/%s: %s bytes, %s gzipped, %s brotli\n' "$f" "$(stat -c %s "build/web/$f")" \
            "$(stat -c %s "build/web/$f.gz")" "$(stat -c %s "build/web/$f.br")"
    done
}

# What the browser test needs from npm (tools/web/package-lock.json).
web_test_packages() {
    [ -x "$(command -v npm)" ] || install_packages npm
    if [ ! -f tools/web/node_modules/.package-lock.json ] ||
        [ tools/web/package-lock.json -nt tools/web/node_modules/.package-lock.json ]; then
        (cd tools/web && npm ci --no-audit --no-fund)
    fi
}

web_jobs() {
    local n
    n=$(nproc)
    [ "$n" -gt 6 ] && n=6
    echo "$n"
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

# The .deb of build/release (cpack), checked as a distribution would: Debian's lintian with no error or
# warning (tools/package/lintian-overrides names the one tag a project without a public address cannot
# meet), the AppStream metainfo with the validator offline (--no-net: it would fetch the screenshots'
# addresses), and the desktop entry.
package_check() {
    (cd build/release && rm -f eightfronts_*.deb && cpack >/dev/null)
    local deb tree
    deb=$(ls build/release/eightfronts_*.deb)
    echo "== $deb"
    local status=0 said
    said=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
    grep -v '^running with root privileges' <<<"$said" || true
    [ "$status" -eq 0 ] || { echo "== lintian: $deb has errors or warnings" >&2; return 1; }
    tree=$(mktemp -d)
    dpkg-deb -x "$deb" "$tree"
    appstreamcli validate --no-net --strict "$tree"/usr/share/metainfo/*.metainfo.xml
    desktop-file-validate "$tree"/usr/share/applications/*.desktop
    rm -rf "$tree"
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
install_packages "${packages[@]}"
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
    # The code that runs threads of its own (the settings writer, the sound bank's makers, the sound
    # device) once more, under ThreadSanitizer: a build of the engine and those tests only.
    build build/tsan -DCMAKE_BUILD_TYPE=Debug -DEF_TSAN=ON -DEF_BUILD_BENCH=OFF
    ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" --timeout 600
    # The benchmarks must keep building; they are run with 'bench'. The package passes its checks.
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEF_BUILD_TESTS=OFF
    package_check
    # The web build keeps working: its replays match the native game's, and the page plays in Chromium.
    web_build
    web_test_packages
    ctest --test-dir build/webbuild --output-on-failure -j "$(nproc)" --timeout 600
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
    package_check
    ;;
web)
    web_build
    [ "${1:-}" = build ] && exit 0
    echo "== Eight Fronts at http://localhost:${EF_WEB_PORT:-8080}/ (Ctrl+C stops)"
    # Each file as its compressed copy where the browser takes it (tools/web/serve.py).
    exec python3 tools/web/serve.py build/web "${EF_WEB_PORT:-8080}"
    ;;
fuzz)
    exec bash tools/fuzz.sh "$@"
    ;;
*)
    echo "usage: bash tools/dev.sh play|test|bench|soak [MINUTES]|package|web [build]|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
