#!/usr/bin/env bash
# A long campaign of random play: monkeys on every stage, with the game's lives and with endless ones,
# as many at a time as there are cores, until MINUTES of wall time have passed. Every frame is refereed
# by the game; a broken rule, a crash, a sanitizer report, a leak or a run that stops answering is a
# failure, and its recording is kept in build/soak/ for --replay. The summary gives, per stage, the
# game-hours, runs, failures and how often random play reached the stage's boss.
#   bash tools/soak.sh <eightfronts-exe> [MINUTES [game options for every run, such as --ads random]]
# SOAK_JOBS (default: every core), SOAK_SEED (first seed; default: from the clock), SOAK_RUN_MINUTES
# (game time per run, default 30: the referee sees 10 minutes of growth more than once a run).
set -uo pipefail
exe=${1:?usage: soak.sh <eightfronts-exe> [MINUTES]}
minutes=${2:-30}
extra=("${@:3}")
jobs=${SOAK_JOBS:-$(nproc)}
seed=${SOAK_SEED:-$(($(date +%s) % 1000000 * 100))}
run_frames=$((${SOAK_RUN_MINUTES:-30} * 3600))
out=${SOAK_DIR:-build/soak}
mkdir -p "$out"
results="$out/results.txt"
: >"$results"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Random play runs many times faster than real time even under the sanitizers on a busy machine; a run
# that takes half its game time plus five minutes hangs.
wall_limit=$((run_frames / 120 + 300))

one_run() { # seed
    local s=$1 stage=$(($1 % 8 + 1)) lives=normal rec="$out/run-$1.txt" log="$out/run-$1.log"
    [ $(($1 / 8 % 2)) -eq 1 ] && lives=endless
    local start=$SECONDS status=0
    timeout -k 10 "$wall_limit" "$exe" --headless --monkey "$s" --level "$stage" --monkey-lives "$lives" \
        --frames "$run_frames" --record "$rec" "${extra[@]}" >/dev/null 2>"$log" || status=$?
    local played boss=0
    played=$(tail -n 1 "$rec" 2>/dev/null | awk '$2 == "end" { print $1 }')
    grep -q "reached the boss of stage $stage " "$log" 2>/dev/null && boss=1
    if [ "$status" -eq 0 ]; then
        rm -f "$rec" "$log"
        echo "ok $s $stage $lives ${played:-0} $boss $((SECONDS - start))" >>"$results"
        return
    fi
    local why
    [ "$status" -eq 124 ] && why="no answer after ${wall_limit}s (hang)" ||
        why=$(grep -v -i admob "$log" | grep -m 1 -E 'broke at frame|ERROR|runtime error|leak' || true)
    mv "$rec" "$out/fail-$s.txt" 2>/dev/null
    mv "$log" "$out/fail-$s.log"
    echo "fail $s $stage $lives ${played:-0} $boss $((SECONDS - start)) status $status: ${why:-see $out/fail-$s.log}" >>"$results"
}

echo "soak: $jobs at a time for $minutes minutes, $((run_frames / 3600)) game minutes per run, seeds from $seed"
deadline=$((SECONDS + minutes * 60))
running=0
while [ "$SECONDS" -lt "$deadline" ]; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
        continue
    fi
    one_run "$seed" &
    running=$((running + 1))
    seed=$((seed + 1))
done
wait

# Per stage: game-hours, runs, failures, and the runs that reached the stage's boss (of all, and of
# those with endless lives, which are meant to).
awk -v out="$out" '
    { runs += 1; frames += $5; n[$3] += 1; f[$3] += $5; b[$3] += $6
      if ($4 == "endless") { en[$3] += 1; eb[$3] += $6 } }
    $1 == "fail" { fails += 1; bad[$3] += 1
                   lines = lines "  seed " $2 " stage " $3 " lives " $4 ": " substr($0, index($0, "status")) \
                   "\n    replay: eightfronts --headless --replay " out "/fail-" $2 ".txt\n" }
    END {
        printf "soak: %.1f game-hours in %d runs, %d failures\n", frames / 216000, runs, fails
        for (s = 1; s <= 8; s++) {
            if (n[s] == 0) continue
            printf "  stage %d: %.1f game-hours, %d runs, %d failures, boss reached in %d (%d of %d with endless lives)\n",
                   s, f[s] / 216000, n[s], bad[s], b[s], eb[s], en[s]
        }
        printf "%s", lines
        exit fails > 0
    }' "$results"
