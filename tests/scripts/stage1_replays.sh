#!/usr/bin/env bash
# Stage 1 played from the home screen by two input scripts: one wins it (the whole stage, the boss wall,
# the exit, the win panel), one loses every life and reaches the loss panel. Each replays headless twice
# and must give the same snapshots both times.
#   bash stage1_replays.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: stage1_replays.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: stage1_replays.sh <eightfronts-exe> <source-dir>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shellcheck source=lib/replays.bash
. "$(cd "$(dirname "$0")" && pwd)/lib/replays.bash"

status=0
replay_twice 60 stage1-win stage1-lose   # a snapshot every second of play
check "$tmp/stage1-win.a.json" 's["state"] == "won" and s["level"] == 2 and "PanelWin" in s["panels"]' \
    "stage1-win does not end on the win panel of stage 2"
# The whole run, not only its end: how long the stage and its wall take, and runners all the way.
python3 - "$tmp/stage1-win.a.json" <<'PY' || status=1
import json, sys
snaps = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
fails = []
def first(cond):
    return next((s["frame"] for s in snaps if cond(s)), None)
def core(s):
    hp = [e["HpEnemy"] for e in s["enemies"] if e["class"] == "Boss1Controll"]
    return hp[0] if hp else None
start, won = first(lambda s: s["state"] == "playing"), first(lambda s: s["state"] == "won")
full = max((core(s) or 0) for s in snaps)
hit = first(lambda s: core(s) is not None and core(s) < full)
fallen = first(lambda s: core(s) == 0)
if start is None or won is None or not 90 <= (won - start) / 60 <= 120:
    fails.append(f"the stage should take a good run 90 to 120 s, took {start} to {won}")
if hit is None or fallen is None or not 20 <= (fallen - hit) / 60 <= 45:
    fails.append(f"the wall should stand 20 to 45 s of fire, stood from {hit} to {fallen}")
# Stage 1 runs from x -8.9 to 141.1: runners in its back 60 % too, up to the wall.
late = [s for s in snaps if s["camera"]["x"] > 51 and any(e["class"] == "IEnemy2" for e in s["enemies"])]
if not any(s["camera"]["x"] > 110 for s in late):
    fails.append("no running soldier in the back of the stage")
for f in fails:
    print("FAIL stage1-win: " + f, file=sys.stderr)
sys.exit(1 if fails else 0)
PY
check "$tmp/stage1-lose.a.json" 's["state"] == "lost" and s["Mang"] == 0 and "PanelLose" in s["panels"]' \
    "stage1-lose does not end on the loss panel"
[ "$status" -eq 0 ] && echo "stage1_replays: ok"
exit "$status"
