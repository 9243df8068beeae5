#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer with WAV only, SDL2_image with its stb
# backend, Box2D, nlohmann-json) with emscripten from Debian's source packages, once per machine.
# Emscripten's own ports download from the internet, so they are not used.
#   bash tools/web/deps.sh <link>   builds what is missing and points <link> at the built prefix
# The build lives in ${XDG_CACHE_HOME:-$HOME/.cache}/eightfronts-web/<key>, the key made from the
# versions of emscripten, of each source package and of this script, so a fresh clone on the same
# machine reuses it and a new version of any of them builds anew. One build of a key runs at a time
# (flock on <key>.lock beside it): a second one, such as CI beside a working copy, waits for the first
# and then reuses what it built.
set -euo pipefail

link=${1:?usage: deps.sh <link>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=${EF_WEB_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6

# The source package and version behind each binary package we build from.
binaries=(emscripten libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev)
versions=""
for b in "${binaries[@]}"; do
    versions+="$(dpkg-query -W -f='${source:Package}=${source:Version}' "$b")"$'\n'
done
key=$( (printf '%s' "$versions"; cat "$here/deps.sh") | sha256sum | cut -c1-16)
caches=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/eightfronts-web
cache=$caches/$key
prefix=$cache/prefix

# The lock lives beside the cache, not in it: a build removes and remakes the cache's folder. It is
# held until this script and everything it started have exited.
mkdir -p "$caches"
exec 9>"$caches/$key.lock"
if ! flock -n 9; then
    echo "== another build of the web libraries is under way in $cache; waiting for it"
    flock 9
fi

point_link() {
    mkdir -p "$(dirname "$link")"
    ln -sfn "$cache" "$link"
}

if [ -f "$cache/done" ]; then
    point_link
    exit 0
fi
echo "== building the web libraries into $cache"
rm -rf "$cache"
mkdir -p "$cache/src" "$prefix"

# Emscripten's shipped cache is frozen (read-only, no ports): work on a writable copy of it.
cp -a /usr/share/emscripten/cache "$cache/emcache"
rm -f "$cache/emcache/cache.lock"
export EM_CACHE=$cache/emcache EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

fetch() { # fetch <source-package>: unpacks Debian's source of the installed version into src/
    local pkg=$1 ver
    ver=$(printf '%s' "$versions" | sed -n "s/^$pkg=//p")
    (cd "$cache/src" && apt-get source -q --only-source "$pkg=$ver" >"$cache/src/$pkg.log" 2>&1) || {
        cat "$cache/src/$pkg.log" >&2
        echo "deps.sh: cannot fetch the source of $pkg $ver (is deb-src enabled?)" >&2
        exit 1
    }
    ver=${ver#*:}
    echo "$cache/src/$pkg-${ver%-*}"
}

configure_build() { # configure_build <source> <name> [cmake args...]
    local s=$1 name=$2
    shift 2
    emcmake cmake -S "$s" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 &&
        cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
        cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 || {
        tail -40 "$cache/build-$name.log" >&2
        echo "deps.sh: building $name failed (log: $cache/build-$name.log)" >&2
        exit 1
    }
}

# SDL and its two helpers small: optimised for size and again with the game's code at link time. SDL
# without what the page never calls: no software renderer, blitters beyond the plain copy and the
# generic one, RLE or YUV (SDL_LEAN_AND_MEAN; the page draws through WebGL), no haptics, sensors,
# power, locale, URL opening, HID or virtual pads, no dummy or disk drivers, no offscreen video, no
# desktop OpenGL, and SDL's own small iconv in place of the C library's tables.
small=(-DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG -flto")
sdl=$(fetch libsdl2)
configure_build "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG -flto -DSDL_LEAN_AND_MEAN=1" -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_HIDAPI=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF -DSDL_SYSTEM_ICONV=OFF
mixer=$(fetch libsdl2-mixer)
configure_build "$mixer" sdl2_mixer "${small[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
image=$(fetch libsdl2-image)
configure_build "$image" sdl2_image "${small[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
box2d=$(fetch box2d)
configure_build "$box2d" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
json=$(fetch nlohmann-json3)
configure_build "$json" json -DJSON_BuildTests=OFF -DJSON_Install=ON

rm -rf "$cache/build" "$cache/src"
printf '%s' "$versions" >"$cache/versions.txt"
touch "$cache/done"
point_link
echo "== web libraries ready"
