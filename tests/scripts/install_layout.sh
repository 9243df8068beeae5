#!/usr/bin/env bash
# `cmake --install` puts the game, its assets (without their sources), a desktop entry, its metainfo, its
# icons at every size, a manual page, the licence and a readme under a prefix; the installed game runs
# from anywhere (even after the prefix is moved) on the assets installed beside it, not the source
# tree's; `cpack` makes a .deb holding the same files, with the game in /usr/games.
set -euo pipefail
exe=$1
src=$2
build=$(dirname "$exe")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "install_layout: $*" >&2; exit 1; }
id=$(sed -n 's/^EF_APP_ID:STRING=//p' "$build/CMakeCache.txt")
[ -n "$id" ] || fail "no EF_APP_ID in $build/CMakeCache.txt"
sizes="16 32 48 64 128 256"
files="share/eightfronts/assets/scene.json share/applications/$id.desktop share/metainfo/$id.metainfo.xml
    share/man/man6/eightfronts.6.gz share/doc/eightfronts/copyright share/doc/eightfronts/README
    share/doc/eightfronts/changelog.gz"
for n in $sizes; do files="$files share/icons/hicolor/${n}x$n/apps/eightfronts.png"; done

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/eightfronts $files; do
    [ -e "$tmp/prefix/$f" ] || fail "$f is not installed"
done
for n in $sizes; do
    python3 "$src/tests/scripts/pngcheck.py" "$tmp/prefix/share/icons/hicolor/${n}x$n/apps/eightfronts.png" "$n" "$n"
done
sources=$(cd "$tmp/prefix/share/eightfronts/assets" && find . -name '*.txt' -o -name '*.md')
[ -z "$sources" ] || fail "the art and sound sources are installed among the assets: $sources"
grep -q "Permission is hereby granted" "$tmp/prefix/share/doc/eightfronts/copyright" || fail "the copyright file lacks the licence"
zcat "$tmp/prefix/share/man/man6/eightfronts.6.gz" | grep -qF 'window\-shot' || fail "the manual page lacks the options"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tmp/prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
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

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.txt" 2>&1) || fail "cpack failed: $(cat "$tmp/cpack.txt")"
deb=$(ls "$tmp"/pkg/*.deb)
dpkg-deb -c "$deb" >"$tmp/list.txt"
for f in games/eightfronts $files share/lintian/overrides/eightfronts; do
    grep -q " ./usr/$f\$" "$tmp/list.txt" || fail "the package lacks /usr/$f"
done
! grep -q " ./usr/bin/" "$tmp/list.txt" || fail "the package keeps the game in /usr/bin, not /usr/games"
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0 || fail "the package does not depend on SDL2: $(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Version)" = "$("$exe" --version | awk '{print $NF}')" ] ||
    fail "the package is version $(dpkg-deb -f "$deb" Version), the game says $("$exe" --version)"
echo "install_layout: ok"
