#!/usr/bin/env bash
# The game opens the SDL libraries on their first call: a headless run maps none of them, a run that
# draws opens them and draws, and a library that cannot be opened stops the game with one line naming it.
#   bash sdl_on_demand.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "sdl_on_demand: $*" >&2; exit 1; }

if readelf -d "$exe" | grep -q 'NEEDED.*libSDL2'; then
    echo "sdl_on_demand: this build links SDL at start-up (EF_LAZY_SDL is off); nothing to check"
    exit 0
fi

LD_DEBUG=files "$exe" --headless --replay "$src/tests/replays/stage1-win.txt" >/dev/null 2>"$tmp/files.txt" ||
    fail "the headless replay failed: $(grep -v 'file=\|^ *[0-9]*:' "$tmp/files.txt" | head -5)"
if grep -E 'file=lib(SDL2|asound|pulse|X11|wayland)' "$tmp/files.txt" >"$tmp/opened.txt"; then
    fail "a headless run opened $(head -3 "$tmp/opened.txt")"
fi

# The screenshot draws with SDL's software renderer: the libraries open when it starts.
"$exe" --headless --frames 20 --settings "$tmp/s" --screenshot "$tmp/shot.png" >/dev/null 2>&1 ||
    fail "a headless run with a screenshot failed"
python3 "$src/tests/scripts/pngcheck.py" "$tmp/shot.png" 480 270 >/dev/null

# A library that is there but broken: one line, naming it, and no crash.
mkdir "$tmp/lib"
for name in libSDL2-2.0.so.0 libSDL2_mixer-2.0.so.0 libSDL2_image-2.0.so.0; do
    echo "not a library" >"$tmp/lib/$name"
done
status=0
LD_LIBRARY_PATH="$tmp/lib" "$exe" --headless --frames 20 --settings "$tmp/s" --screenshot "$tmp/none.png" \
    >/dev/null 2>"$tmp/err.txt" || status=$?
[ "$status" -eq 127 ] || fail "a broken SDL library gave status $status: $(cat "$tmp/err.txt")"
grep -q '^eightfronts: cannot load libSDL2[_a-z]*-2.0.so.0: ' "$tmp/err.txt" ||
    fail "a broken SDL library was not named: $(cat "$tmp/err.txt")"
# The same game still runs headless beside the broken library: it never opens it.
LD_LIBRARY_PATH="$tmp/lib" "$exe" --headless --frames 20 --settings "$tmp/s" >/dev/null 2>&1 ||
    fail "a headless run needed the SDL libraries"
echo "sdl_on_demand: ok"
