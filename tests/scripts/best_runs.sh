#!/usr/bin/env bash
# Kept runs: every stage's win replay, played with a settings folder, leaves best-stageN.txt beside the
# settings, and that file alone plays the same win (same time, same score); a stage begun after another
# keeps no run; a run of other content is refused with one line, by --replay too.
set -euo pipefail
exe=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
last_snapshot() { # recording, [settings folder]
    local end
    end=$(awk '$2 == "end" { print $1 }' "$1")
    if [ -n "${2:-}" ]; then
        "$exe" --headless --assets "$src/assets" --settings "$2" --replay "$1" --snapshot-at $((end - 1)) 2>/dev/null
    else
        "$exe" --headless --assets "$src/assets" --replay "$1" --snapshot-at $((end - 1)) 2>/dev/null
    fi
}
record_of() { # stage, snapshot line
    python3 -c 'import json,sys; s=json.loads(sys.argv[2]); r=s["records"][sys.argv[1]]; print(r["time"], r["score"])' "$1" "$2"
}
for n in $(seq 1 "$(python3 "$src/tools/stages.py" "$src")"); do
    mkdir -p "$tmp/s$n"
    played=$(record_of "$n" "$(last_snapshot "$src/tests/replays/stage$n-win.txt" "$tmp/s$n")")
    kept="$tmp/s$n/best-stage$n.txt"
    if [ ! -f "$kept" ]; then
        echo "FAIL stage $n: a won stage kept no run" >&2
        status=1
        continue
    fi
    again=$(record_of "$n" "$(last_snapshot "$kept")")
    if [ "$played" != "$again" ] || [ "$played" = "None 0" ]; then
        echo "FAIL stage $n: the kept run plays to $again, the game it kept to $played" >&2
        status=1
    fi
done

# The whole game in a row: stage 1 is kept, the stages begun from the win panel are not (once
# tools/fullgame/compose.py has written the whole game's replay).
if [ -f "$src/tests/replays/full-game.txt" ]; then
    mkdir -p "$tmp/full"
    last_snapshot "$src/tests/replays/full-game.txt" "$tmp/full" >/dev/null
    kept=$(cd "$tmp/full" && ls best-stage*.txt 2>/dev/null | tr '\n' ' ')
    if [ "$kept" != "best-stage1.txt " ]; then
        echo "FAIL full game: kept '$kept', not stage 1's run alone" >&2
        status=1
    fi
fi

# Other content: refused with one line, nothing played.
sed 's/^content .*/content 0123456789abcdef/' "$tmp/s1/best-stage1.txt" >"$tmp/other.txt"
if "$exe" --headless --assets "$src/assets" --replay "$tmp/other.txt" --snapshot-at 20 >"$tmp/other.json" 2>"$tmp/other.err"; then
    echo "FAIL a run of other content was played" >&2
    status=1
fi
if ! grep -qx 'eightfronts: this run was recorded with other stages' "$tmp/other.err" || [ -s "$tmp/other.json" ]; then
    echo "FAIL a run of other content was not refused with its line:" >&2
    cat "$tmp/other.err" >&2
    status=1
fi
exit $status
