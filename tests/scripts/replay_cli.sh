#!/usr/bin/env bash
# Records and replays input from the command line: the same file gives the same picture every time,
# a file that is not a recording stops the game with one line naming it, --record writes a replayable file,
# and a recording made on a touchscreen plays on one.
set -euo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cat >"$tmp/walk.txt" <<'TXT'
# eightfronts input 1
seed 42
0 down Right      # a key held for half a second
30 up Right
31 pad-down dpleft
40 pad-up dpleft
45 touch-down -1 0.0100 0.0100
46 touch-up -1
60 down Return    # presses the home screen's main button
61 up Return
200 end
TXT
run() { "$exe" --headless --settings "$tmp" "$@"; }

run --replay "$tmp/walk.txt" --screenshot "$tmp/a.png" --snapshot-at 100,199 >"$tmp/a.json"
run --replay "$tmp/walk.txt" --screenshot "$tmp/b.png" --snapshot-at 100,199 >"$tmp/b.json"
run --frames 200 --snapshot-at 100,199 >"$tmp/still.json"
cmp -s "$tmp/a.png" "$tmp/b.png" || { echo "two replays of one file drew different pictures" >&2; exit 1; }
cmp -s "$tmp/a.json" "$tmp/b.json" || { echo "two replays of one file gave different snapshots" >&2; exit 1; }
[ "$(wc -l <"$tmp/a.json")" -eq 2 ] || { echo "expected two snapshots:" >&2; cat "$tmp/a.json" >&2; exit 1; }
if cmp -s "$tmp/a.json" "$tmp/still.json"; then
    echo "the replayed input changed nothing in the game" >&2
    exit 1
fi

# A headless replay stops at its end line, and re-recording it gives the same events.
run --replay "$tmp/walk.txt" --record "$tmp/again.txt"
grep -q '^200 end$' "$tmp/again.txt" || { echo "the re-recording does not end at frame 200" >&2; cat "$tmp/again.txt" >&2; exit 1; }
diff <(grep -v '^#' "$tmp/walk.txt" | sed 's/ *#.*//') <(grep -v '^#' "$tmp/again.txt") >&2 ||
    { echo "the re-recording differs from the original" >&2; exit 1; }

# Not a recording: exit status non-zero, one line naming the file and the line.
printf '# eightfronts input 1\n0 down Right\n5 jump\n' >"$tmp/bad.txt"
status=0
run --replay "$tmp/bad.txt" 2>"$tmp/err.txt" || status=$?
[ "$status" -ne 0 ] || { echo "a bad recording was accepted" >&2; exit 1; }
[ "$(wc -l <"$tmp/err.txt")" -eq 1 ] || { echo "expected one line, got:" >&2; cat "$tmp/err.txt" >&2; exit 1; }
grep -q "bad.txt:3: " "$tmp/err.txt" || { echo "the line does not name the file and line:" >&2; cat "$tmp/err.txt" >&2; exit 1; }

# --level N and a recording's "level N" line: the start button begins that stage; a recording of such a
# game carries the line, and an unknown setting stops the game with one line naming the file.
printf '# eightfronts input 1\nseed 7\nlevel 2\n10 down Return\n11 up Return\n300 end\n' >"$tmp/l2.txt"
run --replay "$tmp/l2.txt" --snapshot-at 299 --record "$tmp/l2again.txt" | grep -q '"level":2' ||
    { echo "a replay's level line did not choose the stage" >&2; exit 1; }
grep -q '^level 2$' "$tmp/l2again.txt" || { echo "the re-recording lost the level line" >&2; exit 1; }
printf '# eightfronts input 1\nseed 7\n10 down Return\n11 up Return\n300 end\n' >"$tmp/plain.txt"
run --level 4 --replay "$tmp/plain.txt" --snapshot-at 299 | grep -q '"level":4' ||
    { echo "--level did not choose the stage" >&2; exit 1; }
# --ads is recorded like --level: a game recorded with ads filling replays with them, whatever the
# command line says; without the line the local network answers no fill.
run --ads fill --replay "$tmp/plain.txt" --record "$tmp/ads.txt" >/dev/null
grep -q '^ads fill$' "$tmp/ads.txt" || { echo "the recording lost the ads line" >&2; exit 1; }
run --replay "$tmp/plain.txt" --record "$tmp/noads.txt" >/dev/null
! grep -q '^ads' "$tmp/noads.txt" || { echo "a recording without ads has an ads line" >&2; exit 1; }
# --difficulty and --auto-fire are recorded the same way: a game at another difficulty (or with auto fire)
# replays as it was played, and one at the default difficulty carries no line.
run --difficulty easy --auto-fire on --replay "$tmp/plain.txt" --record "$tmp/easy.txt" >/dev/null
grep -q '^difficulty easy$' "$tmp/easy.txt" && grep -q '^auto-fire on$' "$tmp/easy.txt" ||
    { echo "the recording lost the difficulty or auto fire line" >&2; cat "$tmp/easy.txt" >&2; exit 1; }
! grep -q '^difficulty\|^auto-fire' "$tmp/noads.txt" || { echo "a normal game has a difficulty line" >&2; exit 1; }
run --replay "$tmp/easy.txt" --snapshot-at 299 | grep -q '"difficulty":"easy"' ||
    { echo "a replay's difficulty line did not set the difficulty" >&2; exit 1; }
run --difficulty hard --replay "$tmp/plain.txt" --snapshot-at 299 | grep -q '"difficulty":"hard"' ||
    { echo "--difficulty did not set the difficulty" >&2; exit 1; }
run --replay "$tmp/plain.txt" --snapshot-at 299 | grep -q '"difficulty":"normal","boss":null' ||
    { echo "the snapshot lacks the normal difficulty or the boss" >&2; exit 1; }
# Escape on the home screen asks to quit; its quit button ends the game there and then.
printf '# eightfronts input 1\nseed 1\n10 down Escape\n11 up Escape\n20 down Right\n21 up Right\n30 down Return\n31 up Return\n500 end\n' >"$tmp/quit.txt"
[ "$(run --replay "$tmp/quit.txt" --snapshot-at 25,100 | grep -c '^{')" -eq 1 ] ||
    { echo "the quit button did not end the game" >&2; exit 1; }
printf '# eightfronts input 1\nlevl 2\n' >"$tmp/typo.txt"
status=0
run --replay "$tmp/typo.txt" 2>"$tmp/err2.txt" || status=$?
[ "$status" -ne 0 ] && grep -q 'typo.txt: unknown setting "levl"' "$tmp/err2.txt" ||
    { echo "an unknown setting was not reported:" >&2; cat "$tmp/err2.txt" >&2; exit 1; }
# Without --settings a replay or headless run starts from fresh settings in memory: the user's own
# settings neither show in the game nor change.
user="$tmp/xdg/EightFronts/EightFronts"
mkdir -p "$user" "$tmp/fresh"
printf '# eightfronts settings 1\nMaxScore 999\nTangMang 5\nsound 1\nend 3\n' >"$user/settings.txt"
cp "$user/settings.txt" "$tmp/user-before.txt"
XDG_DATA_HOME="$tmp/xdg" HOME="$tmp" "$exe" --headless --replay "$tmp/walk.txt" --snapshot-at 100,199 >"$tmp/user.json"
"$exe" --headless --settings "$tmp/fresh" --replay "$tmp/walk.txt" --snapshot-at 100,199 >"$tmp/fresh.json"
cmp -s "$tmp/user.json" "$tmp/fresh.json" || { echo "a replay saw the user's settings" >&2; exit 1; }
cmp -s "$user/settings.txt" "$tmp/user-before.txt" || { echo "a replay changed the user's settings" >&2; exit 1; }
XDG_DATA_HOME="$tmp/xdg" HOME="$tmp" "$exe" --headless --frames 30 --snapshot-at 29 | grep -q '"MaxScore":0' ||
    { echo "a headless run saw the user's high score" >&2; exit 1; }

# Key bindings: a replay maps its keys through the bindings it was recorded with (its "key-ACTION" and
# "pad-ACTION" lines, else the defaults), never through the settings it is given; so a replay made with
# the default keys plays the same on a machine whose settings bind jump to C and right to A.
printf '# eightfronts input 1\nseed 42\n10 down Return\n11 up Return\n200 down X\n201 up X\n230 down Right\n300 up Right\n330 end\n' >"$tmp/jump.txt"
mkdir -p "$tmp/remap"
printf '# eightfronts settings 1\nkey.jump 17\nkey.right 15\nend 2\n' >"$tmp/remap/settings.txt"
cp "$tmp/remap/settings.txt" "$tmp/remap-before.txt"
"$exe" --headless --replay "$tmp/jump.txt" --snapshot-at 210,329 >"$tmp/default-keys.json"
"$exe" --headless --settings "$tmp/remap" --replay "$tmp/jump.txt" --snapshot-at 210,329 >"$tmp/remap.json"
cmp -s "$tmp/default-keys.json" "$tmp/remap.json" || { echo "the settings' key bindings changed a replay" >&2; exit 1; }
cmp -s "$tmp/remap/settings.txt" "$tmp/remap-before.txt" || { echo "a replay changed the stored bindings" >&2; exit 1; }
# The same game recorded with jump on C and right on A carries its bindings and plays the same...
printf '# eightfronts input 1\nseed 42\nkey-jump C\nkey-right A\n10 down Return\n11 up Return\n200 down C\n201 up C\n230 down A\n300 up A\n330 end\n' >"$tmp/cjump.txt"
"$exe" --headless --replay "$tmp/cjump.txt" --snapshot-at 210,329 >"$tmp/c-keys.json"
cmp -s "$tmp/default-keys.json" "$tmp/c-keys.json" || { echo "a replay with its own bindings played differently" >&2; exit 1; }
# ...keeps them when recorded again, and without them its keys do nothing.
run --replay "$tmp/cjump.txt" --record "$tmp/cagain.txt"
grep -q '^key-jump C$' "$tmp/cagain.txt" && grep -q '^key-right A$' "$tmp/cagain.txt" ||
    { echo "the re-recording lost the bindings" >&2; cat "$tmp/cagain.txt" >&2; exit 1; }
grep -v '^key-' "$tmp/cjump.txt" >"$tmp/cplain.txt"
"$exe" --headless --replay "$tmp/cplain.txt" --snapshot-at 210,329 >"$tmp/c-plain.json"
if cmp -s "$tmp/default-keys.json" "$tmp/c-plain.json"; then
    echo "C and A acted without bindings" >&2
    exit 1
fi

# A recording made on a touchscreen plays on one: the hints speak of the on-screen controls, the home
# screen keeps its quit button (only a page has none), and a re-recording keeps the line.
printf '%s\n' '# eightfronts input 1' 'seed 42' 'touch-first 1' '20 end' >"$tmp/touch.txt"
run --replay "$tmp/touch.txt" --snapshot-at 10 >"$tmp/touch.json"
grep -q '"hints":"touch"' "$tmp/touch.json" || { echo "a touchscreen's recording does not speak of touch" >&2; exit 1; }
grep -q '"name":"BtnQuit"' "$tmp/touch.json" || { echo "a touchscreen desktop lost its quit button" >&2; exit 1; }
grep -q '"hints":"keys"' "$tmp/a.json" || { echo "a keyboard's recording does not speak of keys" >&2; exit 1; }
run --replay "$tmp/touch.txt" --record "$tmp/touch-again.txt"
grep -q '^touch-first 1$' "$tmp/touch-again.txt" || { echo "the re-recording lost its touch-first line" >&2; exit 1; }
echo "replay_cli: ok"
