#!/usr/bin/env bash
# Records and replays input from the command line: the same file gives the same picture every time,
# a file that is not a recording stops the game with one line naming it, and --record writes a replayable file.
set -euo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cat >"$tmp/walk.txt" <<'TXT'
# eightfronts input 1
seed 42
0 down Right      # walk right for half a second
30 up Right
31 pad-down dpleft
40 pad-up dpleft
45 touch-down -1 0.5000 0.5000
46 touch-up -1
60 end
TXT
run() { "$exe" --headless --settings "$tmp" "$@"; }

run --replay "$tmp/walk.txt" --screenshot "$tmp/a.png"
run --replay "$tmp/walk.txt" --screenshot "$tmp/b.png"
run --frames 60 --screenshot "$tmp/still.png"
cmp -s "$tmp/a.png" "$tmp/b.png" || { echo "two replays of one file differ" >&2; exit 1; }
if cmp -s "$tmp/a.png" "$tmp/still.png"; then
    echo "the replayed input changed nothing on screen" >&2
    exit 1
fi

# A headless replay stops at its end line, and re-recording it gives the same events.
run --replay "$tmp/walk.txt" --record "$tmp/again.txt"
grep -q '^60 end$' "$tmp/again.txt" || { echo "the re-recording does not end at frame 60" >&2; cat "$tmp/again.txt" >&2; exit 1; }
diff <(grep -v '^#' "$tmp/walk.txt" | sed 's/ *#.*//') <(grep -v '^#' "$tmp/again.txt") >&2 ||
    { echo "the re-recording differs from the original" >&2; exit 1; }

# Not a recording: exit status non-zero, one line naming the file and the line.
printf '# eightfronts input 1\n0 down Right\n5 jump\n' >"$tmp/bad.txt"
status=0
run --replay "$tmp/bad.txt" 2>"$tmp/err.txt" || status=$?
[ "$status" -ne 0 ] || { echo "a bad recording was accepted" >&2; exit 1; }
[ "$(wc -l <"$tmp/err.txt")" -eq 1 ] || { echo "expected one line, got:" >&2; cat "$tmp/err.txt" >&2; exit 1; }
grep -q "bad.txt:3: " "$tmp/err.txt" || { echo "the line does not name the file and line:" >&2; cat "$tmp/err.txt" >&2; exit 1; }
echo "replay_cli: ok"
