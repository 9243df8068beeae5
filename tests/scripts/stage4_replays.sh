#!/usr/bin/env bash
# Stage 4 played from the home screen (the scripts' "level 4" line starts it) by two input scripts: one
# wins it (eight rooms, the reactor hall, the outro, the win panel naming stage 5), one loses every life and
# reaches the loss panel. Each replays headless twice and must give the same snapshots both times.
#   bash stage4_replays.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: stage4_replays.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: stage4_replays.sh <eightfronts-exe> <source-dir>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Snapshots every 5 s of play and at the last frame before the script's end.
frames_of() {
    local end
    end=$(awk '$2 == "end" { print $1 }' "$1")
    [ -n "$end" ] || { echo "$1 has no end line" >&2; exit 1; }
    seq -s, 300 300 $((end - 1)) | sed "s/\$/,$((end - 1))/; s/^,//"
}

replay() { # script, output
    rm -rf "$tmp/settings" && mkdir "$tmp/settings"
    "$exe" --headless --assets "$src/assets" --settings "$tmp/settings" --replay "$1" \
        --snapshot-at "$(frames_of "$1")" >"$2"
}

status=0
for name in stage4-win stage4-lose; do
    script="$src/tests/replays/$name.txt"
    replay "$script" "$tmp/$name.a.json"
    replay "$script" "$tmp/$name.b.json"
    if ! cmp -s "$tmp/$name.a.json" "$tmp/$name.b.json"; then
        echo "FAIL $name: two replays of one script gave different snapshots" >&2
        diff "$tmp/$name.a.json" "$tmp/$name.b.json" | head -5 >&2
        status=1
    fi
done

check() { # snapshot file, python condition on the last snapshot s, message
    python3 - "$1" "$2" "$3" <<'PY' || status=1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if not lines:
    print("FAIL: no snapshots in " + sys.argv[1], file=sys.stderr)
    sys.exit(1)
s = lines[-1]
if not eval(sys.argv[2]):
    print("FAIL " + sys.argv[3] + ": " + json.dumps(s)[:400], file=sys.stderr)
    sys.exit(1)
PY
}
check "$tmp/stage4-win.a.json" 's["state"] == "won" and s["level"] == 5 and "PanelWin" in s["panels"]' \
    "stage4-win does not end on the win panel of stage 5"
check "$tmp/stage4-lose.a.json" 's["state"] == "lost" and s["Mang"] == 0 and "PanelLose" in s["panels"]' \
    "stage4-lose does not end on the loss panel"
[ "$status" -eq 0 ] && echo "stage4_replays: ok"
exit "$status"
