#!/usr/bin/env bash
# Every replay in tests/replays, run headless by the native game and by the web build under node, must
# give the same snapshots, one a second of play: the browser plays the same game.
#   bash replays.sh <native-eightfronts> <web-eightfronts.js> <source-dir> [name-pattern]
set -euo pipefail
native=${1:?usage: replays.sh <native-eightfronts> <web-eightfronts.js> <source-dir>}
web=${2:?usage: replays.sh <native-eightfronts> <web-eightfronts.js> <source-dir>}
src=${3:?usage: replays.sh <native-eightfronts> <web-eightfronts.js> <source-dir>}
pattern=${4:-*}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

passed=0
failed=0
for replay in "$src"/tests/replays/$pattern.txt; do
    [ -f "$replay" ] || continue
    name=$(basename "$replay" .txt)
    end=$(awk '$2 == "end" { print $1 }' "$replay" | tail -1)
    frames=$(seq -s, 0 60 "${end:-600}")
    "$native" --headless --assets "$src/assets" --replay "$replay" --snapshot-at "$frames" >"$tmp/$name.native" 2>"$tmp/$name.native.err" || {
        echo "$name: the native game failed"; cat "$tmp/$name.native.err"; failed=$((failed + 1)); continue
    }
    node --no-experimental-fetch "$web" --headless --assets "$src/assets" --replay "$replay" --snapshot-at "$frames" \
        >"$tmp/$name.web" 2>"$tmp/$name.web.err" || {
        echo "$name: the web build failed under node"; cat "$tmp/$name.web.err"; failed=$((failed + 1)); continue
    }
    if ! grep -q '^{"frame"' "$tmp/$name.native"; then
        echo "$name: no snapshots"; failed=$((failed + 1)); continue
    fi
    if cmp -s "$tmp/$name.native" "$tmp/$name.web"; then
        passed=$((passed + 1))
    else
        echo "$name: the web build's snapshots differ from the native game's; the first difference:"
        diff "$tmp/$name.native" "$tmp/$name.web" | head -4 | cut -c1-600
        failed=$((failed + 1))
    fi
done
echo "web_replays: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
