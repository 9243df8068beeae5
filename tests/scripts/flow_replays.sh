#!/usr/bin/env bash
# How a game flows, met where it once broke, by input scripts replayed headless (each twice, with the same
# snapshots both times; the game's referee checks every frame of them):
#   stage2-death-at-core: a death just before room 5's core falls; the run to the next room meets the
#     soldier dead, and he still comes back as every respawn does: plain weapon, the blink, pause allowed.
#   stage3-lost-then-core-falls: the last life lost while the shots that bring the core down are in
#     flight; the stage is lost, never won as well.
#   stage4-outro-pause: pause and home pressed while the boss falls; a win begun takes no pause, and the
#     stage ends on its win panel.
#   stage6-respawn-clear: a death in the boss's arena; the respawn comes down clear of the boss's lane.
#   stage8-crawlers-whole: crawlers shot down one after another; each comes out of the ground whole, the
#     ones the pool brings back too.
#   bash flow_replays.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: flow_replays.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: flow_replays.sh <eightfronts-exe> <source-dir>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shellcheck source=lib/replays.bash
. "$(cd "$(dirname "$0")" && pwd)/lib/replays.bash"

names=(stage2-death-at-core stage3-lost-then-core-falls stage4-outro-pause stage6-respawn-clear stage8-crawlers-whole)
status=0
replay_twice 2 "${names[@]}"   # a snapshot every 2 frames

# The outro's first press (Escape), from which no frame may be paused.
escape=$(awk '$2 == "down" && $3 == "Escape" { print $1; exit }' "$src/tests/replays/stage4-outro-pause.txt")
python3 - "$tmp" "$escape" "${names[@]}" <<'PY' || status=1
import json, sys

tmp, escape, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
snaps = {n: [json.loads(l) for l in open(f"{tmp}/{n}.a.json") if l.startswith("{")] for n in names}
fails = []

# A death the room transition meets: the respawn ends it, hidden or not, and he is shown blinking.
s = snaps["stage2-death-at-core"]
died = next(i for i in range(1, len(s)) if s[i]["player"]["checkdie"] and not s[i - 1]["player"]["checkdie"])
back = next((i for i in range(died, len(s)) if not s[i]["player"]["checkdie"]), None)
if back is None or s[back]["frame"] - s[died]["frame"] > 200:
    fails.append("stage2-death-at-core: the soldier did not come back 3 s after his death")
else:
    if s[back]["checklose"] or s[back]["player"]["_bulletIndex"] != 0:
        fails.append(f"stage2-death-at-core: the respawn kept the death's flag or the weapon: {s[back]}")
    shown = next((i for i in range(back, len(s)) if s[i]["player"]["active"] and not s[i - 1]["player"]["active"]), None)
    if shown is None or not s[shown]["player"]["protected"]:
        fails.append("stage2-death-at-core: shown again after the transition, the soldier does not blink")
last = s[-1]
if last["state"] != "playing" or not last["_manboss_bool"] or last["player"]["checkdie"] or last["checklose"]:
    fails.append(f"stage2-death-at-core should end alive in the boss hall: {json.dumps(last)[:300]}")

# Lost, then the core falls: the loss alone, on stage 3.
s = snaps["stage3-lost-then-core-falls"]
lost = next((i for i in range(len(s)) if s[i]["Mang"] == 0), None)
if lost is None or not any(e["class"] == "BanDanBossState3" for e in s[lost]["enemies"]):
    fails.append("stage3-lost-then-core-falls: the last life is not lost with the core still up")
elif any(e["class"] == "BanDanBossState3" for e in s[min(lost + 30, len(s) - 1)]["enemies"]):
    fails.append("stage3-lost-then-core-falls: the core does not fall within a second of the last death")
if any("PanelWin" in x["panels"] or x["level"] != 3 for x in s[lost or 0:]):
    fails.append("stage3-lost-then-core-falls: the stage is won after the last life was lost")
if s[-1]["state"] != "lost" or s[-1]["panels"] != ["PanelLose"]:
    fails.append(f"stage3-lost-then-core-falls should end on the loss panel: {json.dumps(s[-1])[:300]}")

# Pause pressed in the exit: refused, and the win goes on to its panel.
s = snaps["stage4-outro-pause"]
if any(x["state"] == "paused" or "PanelPause" in x["panels"] for x in s if x["frame"] > escape - 50):
    fails.append("stage4-outro-pause: the game paused after its win had begun")
if s[-1]["state"] != "won" or s[-1]["level"] != 5 or "PanelWin" not in s[-1]["panels"]:
    fails.append(f"stage4-outro-pause should end on the win panel of stage 4: {json.dumps(s[-1])[:300]}")
# Back in the boss's arena, clear of its lane (85.47 to 90.97 and its body) and alive past the blink.
s = snaps["stage6-respawn-clear"]
backs = [i for i in range(1, len(s)) if s[i - 1]["player"]["checkdie"] and not s[i]["player"]["checkdie"]]
arena = [i for i in backs if s[i]["player"]["x"] > 80.0]
if not arena:
    fails.append("stage6-respawn-clear: no respawn in the boss's arena")
for i in arena:
    x = s[i]["player"]["x"]
    if 83.5 < x < 93.0:
        fails.append(f"stage6-respawn-clear: the respawn at frame {s[i]['frame']} comes down in the boss's lane, x {x}")
    blink = next((j for j in range(i, len(s)) if not s[j]["player"]["protected"]), None)
    if blink is not None and blink + 15 < len(s) and s[blink + 15]["player"]["checkdie"]:
        fails.append(f"stage6-respawn-clear: dead half a second after the blink that began at frame {s[i]['frame']}")

# Crawlers just out of the ground (at the two holes, still rising) have their hit point.
s = snaps["stage8-crawlers-whole"]
for x in s:
    for e in x["enemies"]:
        if e["class"] == "EnemyBoss8" and e["x"] in (113.611, 111.111) and 2.7 < abs(e["y"]) < 2.95 and e["HpEnemy"] != 1:
            fails.append(f"stage8-crawlers-whole: a crawler comes out with {e['HpEnemy']} hit points at frame {x['frame']}")
if s[-1]["Score"] < 400:
    fails.append(f"stage8-crawlers-whole: too few crawlers shot for the pool to bring one back: score {s[-1]['Score']}")
for f in fails:
    print("FAIL " + f, file=sys.stderr)
sys.exit(1 if fails else 0)
PY
[ "$status" -eq 0 ] && echo "flow_replays: ok"
exit "$status"
