#!/usr/bin/env bash
# No safe spot in a boss's arena: every tests/replays/stage*-idle.txt is a stage's win route cut where its
# boss comes in (it is on screen within a second of the last input), then no input at all until its end
# line. Each is replayed headless; the soldier must have
# fewer lives at the end than at the frame of the last input, and the first life must go within 1200
# frames (20 s) of that input.
#   bash boss_idle.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: boss_idle.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: boss_idle.sh <eightfronts-exe> <source-dir>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

status=0
found=0
for script in "$src"/tests/replays/stage*-idle.txt; do
    [ -e "$script" ] || continue
    found=1
    name=$(basename "$script" .txt)
    # The last input event and the end line; the idle part must outlast the 1200 frames by 100 at least.
    last=$(awk '$1 ~ /^[0-9]+$/ && ($2 == "down" || $2 == "up") { f = $1 } END { print f }' "$script")
    end=$(awk '$2 == "end" { print $1 }' "$script")
    if [ -z "$last" ] || [ -z "$end" ] || [ $((end - last)) -lt 1300 ]; then
        echo "FAIL $name: its end line must come at least 1300 frames after its last input" >&2
        status=1
        continue
    fi
    rm -rf "$tmp/settings" && mkdir "$tmp/settings"
    "$exe" --headless --assets "$src/assets" --settings "$tmp/settings" --replay "$script" \
        --snapshot-at "$(seq -s, "$last" 2 $((end - 1)))" >"$tmp/$name.json"
    python3 - "$tmp/$name.json" "$name" "$last" <<'PY' || status=1
import json, sys

path, name, last = sys.argv[1], sys.argv[2], int(sys.argv[3])
snaps = [json.loads(l) for l in open(path) if l.startswith("{")]
if not snaps or snaps[0]["frame"] != last:
    sys.exit(f"FAIL {name}: no snapshot at its last input, frame {last}")
lives = snaps[0]["Mang"]
if not any(s.get("boss") for s in snaps[:31]):
    sys.exit(f"FAIL {name}: no boss on screen within a second of its last input, frame {last}")
lost = next((s["frame"] for s in snaps if s["Mang"] < lives or s["player"]["checkdie"]), None)
if lost is None or snaps[-1]["Mang"] >= lives:
    sys.exit(f"FAIL {name}: the soldier standing still from frame {last} keeps his {lives} lives")
if lost - last > 1200:
    sys.exit(f"FAIL {name}: the first life goes {lost - last} frames after the last input, over 1200")
print(f"{name}: still from frame {last}, a life lost {lost - last} frames later")
PY
done
if [ "$found" -eq 0 ]; then
    echo "FAIL: no tests/replays/stage*-idle.txt" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "boss_idle: ok"
exit "$status"
