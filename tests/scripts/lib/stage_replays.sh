#!/usr/bin/env bash
# A stage played from the home screen (its replays' "level N" line starts it) by two input scripts: one
# wins it and ends on the win panel naming the next stage (or WIN_CHECK, a condition on the last
# snapshot), one loses every life and ends on the loss panel. Each replays headless twice and must give
# the same snapshots both times.
#   bash stage_replays.sh <eightfronts-exe> <source-dir> <stage>
set -euo pipefail
exe=${1:?usage: stage_replays.sh <eightfronts-exe> <source-dir> <stage>}
src=${2:?usage: stage_replays.sh <eightfronts-exe> <source-dir> <stage>}
n=${3:?usage: stage_replays.sh <eightfronts-exe> <source-dir> <stage>}
win_check=${WIN_CHECK:-"s[\"state\"] == \"won\" and s[\"level\"] == $((n + 1)) and \"PanelWin\" in s[\"panels\"]"}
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
for name in "stage$n-win" "stage$n-lose"; do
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
check "$tmp/stage$n-win.a.json" "$win_check" "stage$n-win does not end as a won stage $n"
check "$tmp/stage$n-lose.a.json" 's["state"] == "lost" and s["Mang"] == 0 and "PanelLose" in s["panels"]' \
    "stage$n-lose does not end on the loss panel"
[ "$status" -eq 0 ] && echo "stage${n}_replays: ok"
exit "$status"
