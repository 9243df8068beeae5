#!/usr/bin/env bash
# --check-content passes on the shipped assets, and on a broken copy prints one line per error
# (every error, not only the first) and exits non-zero; the game itself refuses to start on it. A bad
# file is one line, the same from the check and the game.
#   bash check_content.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$exe" --check-content --assets "$src/assets"

cp -r "$src/assets" "$tmp/assets"
python3 - "$tmp/assets" <<'PY'
import json, sys
root = sys.argv[1]
t = json.load(open(f"{root}/templates/Bullet.json"))
t["components"][0]["sortingOrder"] = "high"
json.dump(t, open(f"{root}/templates/Bullet.json", "w"))
s = json.load(open(f"{root}/scene.json"))
s["objects"][0]["components"][0]["PanelHome"] = "$Canvas/Nothing"
json.dump(s, open(f"{root}/scene.json", "w"))
PY
if "$exe" --check-content --assets "$tmp/assets" 2>"$tmp/errors"; then
    echo "check_content: a broken copy passed the check" >&2
    exit 1
fi
cat "$tmp/errors"
grep -qx 'templates/Bullet.json: Bullet: SpriteRenderer.sortingOrder: expected a whole number, got "high"' "$tmp/errors"
grep -qx 'scene.json: GameController: IGameController.PanelHome: no object at "$Canvas/Nothing"' "$tmp/errors"
[ "$(wc -l <"$tmp/errors")" -eq 2 ]

if "$exe" --headless --frames 5 --assets "$tmp/assets" --settings "$tmp" 2>"$tmp/start"; then
    echo "check_content: the game started on broken content" >&2
    exit 1
fi
grep -q 'templates/Bullet.json: Bullet: SpriteRenderer.sortingOrder' "$tmp/start"

# One bad file is one line, however many things use it, and the same line from the check, a headless
# start and a window: every image is decoded and the font loaded in all three.
rm -rf "$tmp/assets"
cp -r "$src/assets" "$tmp/assets"
bad_file() { # bad_file <file> <how> <the one line, as a grep -x pattern> [window]
    local file=$1 how=$2 line=$3 window=${4:-}
    cp "$tmp/assets/$file" "$tmp/kept"
    case $how in
    garbage) printf 'garbage\n' >"$tmp/assets/$file" ;;
    empty-list) printf '[]' >"$tmp/assets/$file" ;;
    cut) head -c 300 "$tmp/kept" >"$tmp/assets/$file" ;;
    esac
    if "$exe" --check-content --assets "$tmp/assets" 2>"$tmp/errors"; then
        echo "check_content: $file ($how) passed the check" >&2
        exit 1
    fi
    if [ "$(wc -l <"$tmp/errors")" -ne 1 ] || ! grep -qx "$line" "$tmp/errors"; then
        echo "check_content: $file ($how) did not give the one line $line:" >&2
        cat "$tmp/errors" >&2
        exit 1
    fi
    local runs=(--headless)
    [ -n "$window" ] && runs+=(--window)
    for run in "${runs[@]}"; do
        local args=(--frames 5 --assets "$tmp/assets" --settings "$tmp/s")
        [ "$run" = --headless ] && args+=(--headless)
        if "$exe" "${args[@]}" 2>"$tmp/start"; then
            echo "check_content: the game started ($run) with $file ($how)" >&2
            exit 1
        fi
        grep -v '^Init admob\|^Admob ' "$tmp/start" >"$tmp/said" || true
        if [ "$(cat "$tmp/said")" != "eightfronts: $(cat "$tmp/errors")" ]; then
            echo "check_content: $run with $file ($how) said other than the check:" >&2
            cat "$tmp/said" >&2
            exit 1
        fi
    done
    cp "$tmp/kept" "$tmp/assets/$file"
}
bad_file sprites/stage4.png garbage 'sprites/stage4.png: not a PNG image; [0-9]* uses'
bad_file sprites/soldier.png cut 'sprites/soldier.png: cut short: its IDAT chunk .*; [0-9]* uses' window
bad_file sprites/stage4.json empty-list 'sprites/stage4.json: not a JSON object; [0-9]* uses'
bad_file font/font.json empty-list 'font/font.json: not a JSON object'
bad_file tiles/jungle.tsj garbage 'tiles/jungle.tsj: malformed JSON: .*; [0-9]* uses'
bad_file stages/templates/Gun1.tj garbage 'stages/templates/Gun1.tj: malformed JSON: .*; [0-9]* uses'
bad_file stages/stage3.tmj empty-list 'stages/stage3.tmj: a value has the wrong type (.*); [0-9]* uses'
bad_file sounds/Chet.json garbage 'sounds/Chet.json: parse error at line 1, column 1: invalid literal; last read: "g".*'

# A pipe in the settings file's place is not waited on: one line, and the game runs on the defaults.
mkdir -p "$tmp/pipe"
mkfifo "$tmp/pipe/settings.txt"
timeout 60 "$exe" --headless --frames 5 --settings "$tmp/pipe" 2>"$tmp/start" ||
    { echo "check_content: the game did not run beside a pipe as settings.txt" >&2; cat "$tmp/start" >&2; exit 1; }
[ "$(grep -c 'settings.txt: is not a plain file' "$tmp/start")" -eq 1 ] ||
    { echo "check_content: no one line about the pipe:" >&2; cat "$tmp/start" >&2; exit 1; }
echo "ok"
