#!/usr/bin/env bash
# --check-content passes on the shipped assets, and on a broken copy prints one line per error
# (every error, not only the first) and exits non-zero; the game itself refuses to start on it.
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
echo "ok"
