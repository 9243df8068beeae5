#!/usr/bin/env bash
# Stage 8's win and lose replays, as every stage's (lib/stage_replays.sh), except that the won game goes on:
# the next button of the last win panel opens the closing screen and its home button leads home. The
# shared script checks the end at home; here one more replay checks the closing screen in between.
#   bash stage8_replays.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: stage8_replays.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: stage8_replays.sh <eightfronts-exe> <source-dir>}
here=$(cd "$(dirname "$0")" && pwd)
WIN_CHECK='s["state"] == "home" and s["level"] == 9 and "PanelHome" in s["panels"]' \
    bash "$here/lib/stage_replays.sh" "$exe" "$src" 8

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
script="$src/tests/replays/stage8-win.txt"
# The two Return presses at the end: the next button, then the closing screen's home button.
presses=$(awk '$2 == "down" && $3 == "Return" { print $1 }' "$script" | tail -2)
next=$(echo "$presses" | head -1)
home=$(echo "$presses" | tail -1)
"$exe" --headless --assets "$src/assets" --settings "$tmp" --replay "$script" \
    --snapshot-at "$((next - 10)),$((home - 10))" >"$tmp/s.json"
python3 - "$tmp/s.json" <<'PY'
import json, sys
won, closing = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
ok = won["state"] == "won" and won["level"] == 9 and closing["state"] == "closing" and closing["level"] == 9 \
    and "PanelClosing" in closing["panels"]
if not ok:
    print("FAIL stage8-win does not pass from the last win panel to the closing screen: " +
          json.dumps([won["state"], closing["state"], closing["panels"]]), file=sys.stderr)
    sys.exit(1)
PY
echo "stage8 closing screen: ok"
