#!/usr/bin/env bash
# Stage 1's pits and pools met as a player meets them, by two input scripts replayed headless (each twice,
# with the same snapshots both times):
#   stage1-respawn: a death just past the long pit's lip and one over its middle; each respawn comes down
#     on a bank and the soldier stands there, one life less per death, not a chain of deaths.
#   stage1-respawn-pool: a death in the second pool; the respawn comes down on land by its bank.
#   stage1-pool: the first bridge falls under a soldier standing on it; in the water he walks right and
#     stands on the far bank.
#   bash stage1_fault_replays.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: stage1_fault_replays.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: stage1_fault_replays.sh <eightfronts-exe> <source-dir>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shellcheck source=lib/replays.bash
. "$(cd "$(dirname "$0")" && pwd)/lib/replays.bash"

status=0
replay_twice 10 stage1-respawn stage1-respawn-pool stage1-pool   # a snapshot every 10 frames

python3 - "$tmp/stage1-respawn.a.json" "$tmp/stage1-respawn-pool.a.json" "$tmp/stage1-pool.a.json" <<'PY' || status=1
import json, sys

def load(path):
    return [json.loads(l) for l in open(path) if l.startswith("{")]

fails = []
for path, name, expected in ((sys.argv[1], "stage1-respawn", 2), (sys.argv[2], "stage1-respawn-pool", 1)):
    snaps = load(path)
    deaths, respawns = 0, []
    for i in range(1, len(snaps)):
        before, after = snaps[i - 1]["player"], snaps[i]["player"]
        if not before["checkdie"] and after["checkdie"]:
            deaths += 1
        if before["checkdie"] and not after["checkdie"]:
            respawns.append(i)
    # A second past each respawn the soldier stands on land (a ledge or the ground), alive.
    for i in respawns:
        later = snaps[min(i + 6, len(snaps) - 1)]
        if later["player"]["checkdie"] or later["player"]["ground"] not in ("Land", "LandBottom"):
            fails.append(f"{name}: the respawn at frame {snaps[i]['frame']} did not come down on land: {later['player']}")
    last = snaps[-1]
    if deaths != expected or len(respawns) != expected:
        fails.append(f"{name}: expected {expected} deaths and respawns, got {deaths} and {len(respawns)}")
    if last["state"] != "playing" or last["Mang"] != 3 - expected or last["player"]["checkdie"]:
        fails.append(f"{name} should end alive with {3 - expected} lives: {json.dumps(last)[:300]}")

snaps = load(sys.argv[3])
if not any(s["player"]["ground"] == "Water" for s in snaps):
    fails.append("stage1-pool: the soldier never stood in the water")
last = snaps[-1]
bank = 23.1  # the first pool's far bank starts here
if last["player"]["ground"] != "LandBottom" or last["player"]["x"] <= bank or last["Mang"] != 3 \
        or last["player"]["checkdie"]:
    fails.append(f"stage1-pool should end on the far bank with every life: {last['player']} Mang {last['Mang']}")
for f in fails:
    print("FAIL " + f, file=sys.stderr)
sys.exit(1 if fails else 0)
PY
[ "$status" -eq 0 ] && echo "stage1_fault_replays: ok"
exit "$status"
