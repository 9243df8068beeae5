#!/usr/bin/env bash
# The whole game in one replay (tests/replays/full-game.txt, written by tools/fullgame/compose.py): from the
# home screen it wins every stage in order, carrying lives, score and weapon from one to the next,
# reaches the closing screen and goes back home from it. Replayed headless twice; both must agree.
#   bash full_game_replay.sh <eightfronts-exe> <source-dir>
set -euo pipefail
exe=${1:?usage: full_game_replay.sh <eightfronts-exe> <source-dir>}
src=${2:?usage: full_game_replay.sh <eightfronts-exe> <source-dir>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib/replays.bash
. "$here/lib/replays.bash"

status=0
replay_twice 60 full-game   # a snapshot every second of play: no stage, closing screen or home is missed
python3 - "$tmp/full-game.a.json" "$(python3 "$src/tools/stages.py" "$src")" <<'PY' || status=1
import json, sys
count = int(sys.argv[2])
snaps = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
# The screens in the order they come, each run of equal ones counted once.
seen = []
for s in snaps:
    step = (s["state"], s["level"])
    if s["state"] in ("playing", "paused", "won", "closing", "home") and (not seen or seen[-1] != step):
        seen.append(step)
stages = [level for state, level in seen if state == "playing"]
fails = []
if stages != sorted(set(stages)) or stages != list(range(1, count + 1)):
    fails.append("stages played in the order %s, not 1 to %d" % (stages, count))
if any(s["state"] in ("losing", "lost") for s in snaps):
    fails.append("the game was lost at frame %d" % next(s["frame"] for s in snaps if s["state"] in ("losing", "lost")))
wins = [level for state, level in seen if state == "won"]
if wins != list(range(2, count + 2)):
    fails.append("win panels for %s, not each stage's" % wins)
tail = seen[-3:]
if tail != [("won", count + 1), ("closing", count + 1), ("home", count + 1)]:
    fails.append("the game does not end on the last win panel, the closing screen, then home: %s" % tail)
last = snaps[-1] if snaps else {}
if last and (last["MaxScore"] < last["Score"] or "PanelHome" not in last["panels"]):
    fails.append("home at the end without the high score kept: %s" % json.dumps(last)[:300])
for f in fails:
    print("FAIL full-game: " + f, file=sys.stderr)
sys.exit(1 if fails else 0)
PY
[ "$status" -eq 0 ] && echo "full_game_replay: ok"
exit "$status"
