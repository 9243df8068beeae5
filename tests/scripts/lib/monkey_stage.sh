#!/usr/bin/env bash
# Random play on one stage, refereed at every frame: a monkey with the game's own lives (it loses and
# starts again) and one whose lives are topped up (it reaches the stage's later parts and its boss).
# Any broken rule, crash or sanitizer report fails the test, and so does an endless run that never
# reaches the stage's boss; the failing run's recording is kept in monkey-failures/ for --replay.
#   bash monkey_stage.sh <eightfronts-exe> <source-dir> <stage> [mortal-frames] [endless-frames]
set -euo pipefail
usage="usage: monkey_stage.sh <eightfronts-exe> <source-dir> <stage> [mortal-frames] [endless-frames]"
exe=${1:?$usage}
: "${2:?$usage}"
n=${3:?$usage}
mortal=${4:-7200}   # 2 minutes of game time
endless=${5:-72000} # 20 minutes: random play reaches every boss in 1 to 13 of them
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

status=0
run() { # seed lives frames
    local seed=$1 lives=$2 frames=$3 rec="$tmp/run.txt" ok=1
    "$exe" --headless --monkey "$seed" --level "$n" --monkey-lives "$lives" --frames "$frames" \
        --record "$rec" >"$tmp/out.txt" 2>"$tmp/err.txt" || ok=0
    if [ "$ok" -eq 1 ] && [ "$lives" = endless ] && ! grep -q "reached the boss of stage $n " "$tmp/err.txt"; then
        echo "monkey_stage$n: --monkey $seed never reached the boss of stage $n in $frames frames" >&2
        ok=0
    fi
    if [ "$ok" -eq 0 ]; then
        mkdir -p monkey-failures
        cp "$rec" "monkey-failures/stage$n-monkey$seed.txt"
        grep -v -i admob "$tmp/err.txt" | tail -n 40 >&2
        echo "monkey_stage$n: --monkey $seed --level $n --monkey-lives $lives --frames $frames failed;" \
            "replay: $exe --headless --replay $PWD/monkey-failures/stage$n-monkey$seed.txt" >&2
        status=1
    fi
}
run $((n * 1000 + 1)) normal "$mortal"
run $((n * 1000 + 2)) endless "$endless"
[ "$status" -eq 0 ] && echo "monkey_stage$n: ok"
exit "$status"
