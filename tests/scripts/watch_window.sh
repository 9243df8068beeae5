#!/usr/bin/env bash
# WATCH in the real window: a won stage 1 leaves its run beside the settings; the stage select's WATCH
# then plays it in the window in place of the game (the snapshots come from the run being watched), and
# the player's settings are untouched by it.
set -euo pipefail
exe=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! command -v xvfb-run >/dev/null; then
    echo "watch_window: xvfb-run is missing (bash tools/dev.sh installs xvfb and xauth)" >&2
    exit 1
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p "$tmp/settings"
"$exe" --headless --assets "$src/assets" --settings "$tmp/settings" --replay "$src/tests/replays/stage1-win.txt" >/dev/null 2>&1
[ -f "$tmp/settings/best-stage1.txt" ] || { echo "watch_window: stage 1's win kept no run" >&2; exit 1; }
cp "$tmp/settings/settings.txt" "$tmp/before.txt"

# Home: down to CONTINUE, right to PICK STAGE, open it; left to stage 1, down twice to BACK, right twice
# to WATCH, press it. The watched run then shows stage 1 being played.
keys="20 Down
25 Down
30 Right
35 Return
40 Left
45 Down
50 Down
55 Right
60 Right
65 Return"
{
    echo '# eightfronts input 1'
    echo 'seed 1'
    echo "$keys" | while read -r f k; do echo "$f down $k"; echo "$((f + 1)) up $k"; done
} >"$tmp/drive.txt"
export SDL_VIDEODRIVER=x11
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
xvfb-run -a -s "-screen 0 1280x720x24" env ${driver:+LD_PRELOAD=$driver} ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
    "$exe" --assets "$src/assets" --settings "$tmp/settings" --replay "$tmp/drive.txt" --frames 900 \
    --snapshot-at 60,899 >"$tmp/snaps.json" 2>"$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }
python3 - "$tmp/snaps.json" <<'PY'
import json, sys
snaps = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('{')]
first, last = snaps[0], snaps[-1]
ok = first["state"] == "home" and "PanelStages" in first["panels"] and first["focus"] == "BtnWatch"
ok = ok and last["frame"] == 899 and last["state"] == "playing" and last["level"] == 1
ok = ok and last["records"]["1"]["time"] is None  # the watched game keeps its settings in memory
if not ok:
    print("watch_window: not watching stage 1's run:", json.dumps([first["state"], first["focus"], last["frame"],
          last["state"], last["level"]]), file=sys.stderr)
    sys.exit(1)
PY
cmp -s "$tmp/before.txt" "$tmp/settings/settings.txt" ||
    { echo "watch_window: watching changed the player's settings" >&2; diff "$tmp/before.txt" "$tmp/settings/settings.txt" >&2; exit 1; }
