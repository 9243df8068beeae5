#!/usr/bin/env bash
# `cmake --install` puts the game, its assets, a desktop entry and its icon under a prefix; the installed
# game runs from anywhere (even after the prefix is moved) on the assets installed beside it, not the
# source tree's; `cpack` makes a .deb holding the same files.
set -euo pipefail
exe=$1
src=$2
build=$(dirname "$exe")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "install_layout: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/eightfronts share/eightfronts/assets/scene.json share/applications/eightfronts.desktop \
    share/icons/hicolor/128x128/apps/eightfronts.png; do
    [ -e "$tmp/prefix/$f" ] || fail "$f is not installed"
done
python3 "$src/tests/scripts/pngcheck.py" "$tmp/prefix/share/icons/hicolor/128x128/apps/eightfronts.png" 128 128
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tmp/prefix/share/applications/eightfronts.desktop" || fail "the desktop entry is not valid"
fi

mv "$tmp/prefix" "$tmp/moved"
(cd / && "$tmp/moved/bin/eightfronts" --headless --frames 30 --settings "$tmp/s" >/dev/null 2>&1) ||
    fail "the installed game does not run from another folder"
# Without its installed scene it must stop and name the installed folder: it never reads the source tree.
rm "$tmp/moved/share/eightfronts/assets/scene.json"
status=0
(cd / && "$tmp/moved/bin/eightfronts" --headless --frames 30 --settings "$tmp/s" >/dev/null 2>"$tmp/err.txt") || status=$?
[ "$status" -ne 0 ] || fail "the installed game ran without its installed scene"
grep -q "$tmp/moved/share/eightfronts/assets" "$tmp/err.txt" || fail "the error does not name the installed assets: $(cat "$tmp/err.txt")"

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.txt" 2>&1) || fail "cpack failed"
deb=$(ls "$tmp"/pkg/*.deb)
dpkg-deb -c "$deb" >"$tmp/list.txt"
for f in ./usr/bin/eightfronts ./usr/share/eightfronts/assets/scene.json ./usr/share/applications/eightfronts.desktop \
    ./usr/share/icons/hicolor/128x128/apps/eightfronts.png; do
    grep -q " $f\$" "$tmp/list.txt" || fail "the package lacks $f"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0 || fail "the package does not depend on SDL2: $(dpkg-deb -f "$deb" Depends)"
echo "install_layout: ok"
