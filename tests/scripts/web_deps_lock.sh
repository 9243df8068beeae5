#!/usr/bin/env bash
# Two builds of the web libraries on one machine: the second waits for the first's lock on the cache
# key and then reuses what it built, instead of removing it under its feet. The first build is stood in
# for by a holder of the lock that finishes the cache, so nothing is compiled.
#   bash web_deps_lock.sh <eightfronts-exe> <source-dir>
set -euo pipefail
src=$2
for b in emscripten libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev; do
    if ! dpkg-query -W -f='${source:Version}' "$b" >/dev/null 2>&1; then
        echo "web_deps_lock: $b is not installed (no web build here); nothing to check"
        exit 0
    fi
done
command -v flock >/dev/null || { echo "web_deps_lock: no flock" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "web_deps_lock: $*" >&2; exit 1; }

# The key as deps.sh makes it.
versions=""
for b in emscripten libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev; do
    versions+="$(dpkg-query -W -f='${source:Package}=${source:Version}' "$b")"$'\n'
done
key=$( (printf '%s' "$versions"; cat "$src/tools/web/deps.sh") | sha256sum | cut -c1-16)
caches=$tmp/cache/eightfronts-web
mkdir -p "$caches"

# The first build: holds the lock for two seconds, then leaves a finished cache.
flock "$caches/$key.lock" -c "sleep 2; mkdir -p '$caches/$key/prefix'; touch '$caches/$key/done'" &
holder=$!
sleep 0.5
start=$(date +%s%N)
XDG_CACHE_HOME=$tmp/cache bash "$src/tools/web/deps.sh" "$tmp/webdeps" >"$tmp/out.txt" 2>&1 ||
    fail "the second build failed: $(cat "$tmp/out.txt")"
waited=$((($(date +%s%N) - start) / 1000000))
wait "$holder"
grep -q 'waiting for it' "$tmp/out.txt" || fail "the second build did not wait: $(cat "$tmp/out.txt")"
grep -q 'building the web libraries' "$tmp/out.txt" && fail "the second build built again"
[ "$(readlink "$tmp/webdeps")" = "$caches/$key" ] || fail "the link points at $(readlink "$tmp/webdeps")"
[ "$waited" -ge 1000 ] || fail "the second build returned after ${waited} ms, before the first was done"
echo "ok (waited ${waited} ms, then reused the cache)"
