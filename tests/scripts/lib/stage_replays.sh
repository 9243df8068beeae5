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

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=replays.bash
. "$here/replays.bash"

status=0
replay_twice 300 "stage$n-win" "stage$n-lose"   # a snapshot every 5 s of play
check "$tmp/stage$n-win.a.json" "$win_check" "stage$n-win does not end as a won stage $n"
check "$tmp/stage$n-lose.a.json" 's["state"] == "lost" and s["Mang"] == 0 and "PanelLose" in s["panels"]' \
    "stage$n-lose does not end on the loss panel"
[ "$status" -eq 0 ] && echo "stage${n}_replays: ok"
exit "$status"
