#!/usr/bin/env bash
# The memory the game takes while it plays, against its budgets:
#  - in its window under Xvfb (1280x720 screen, the 960x540 window, the dummy sound driver, so the music
#    is really synthesized and mixed), playing the stage 1 win replay: the peak resident size, and how
#    much of it the GL driver's libraries (Mesa: libLLVM, the DRI driver, libGL) were at that moment;
#  - the heap peak of the same run under heaptrack (when it is installed), split between what the
#    renderer allocates inside SDL and the GL driver (its context, its textures) and the game's own;
#  - the headless replay's peak resident size.
#   bash bench/memory.sh [eightfronts-exe] [frames]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/release/eightfronts}
frames=${2:-900}
replay=$root/tests/replays/stage1-win.txt
windowBudgetMiB=120
ownHeapBudgetMiB=16
headlessBudgetMiB=24
source "$root/bench/xvfb.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
over=0
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
check() { # value-KiB budget-MiB
    if awk -v k="$1" -v b="$2" 'BEGIN { exit !(k / 1024 > b) }'; then
        over=1
        echo " OVER BUDGET"
    else
        echo
    fi
}

# The window: resident size sampled every 100 ms; the largest sample's share of Mesa's libraries.
mkdir "$tmp/settings"
"$exe" --assets "$root/assets" --settings "$tmp/settings" --replay "$replay" --frames "$frames" \
    >/dev/null 2>&1 &
game=$!
best=0
mesa=0
while kill -0 "$game" 2>/dev/null; do
    if cat "/proc/$game/smaps" >"$tmp/smaps" 2>/dev/null; then
        read -r rss lib < <(awk '
            /^[0-9a-f]+-[0-9a-f]+ / { name = $6 }
            /^Rss:/ { total += $2; if (name ~ /(libLLVM|_dri\.so|libgallium|libGL|libglapi)/) lib += $2 }
            END { print total + 0, lib + 0 }' "$tmp/smaps")
        if [ "$rss" -gt "$best" ]; then
            best=$rss
            mesa=$lib
        fi
    fi
    sleep 0.1
done
wait "$game" || true
printf "window: peak resident %s MiB (budget %s MiB), of which Mesa's libraries %s MiB" \
    "$(mib "$best")" "$windowBudgetMiB" "$(mib "$mesa")"
check "$best" "$windowBudgetMiB"

# The heap of the same run: a stack through the renderer's calls into SDL, or with no frame of the game
# at all (the driver's own threads and JIT), is the renderer's; every other one is the game's own.
if command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
    rm -rf "$tmp/settings" && mkdir "$tmp/settings"
    heaptrack -o "$tmp/heap" "$exe" --assets "$root/assets" --settings "$tmp/settings" --replay "$replay" \
        --frames "$frames" >/dev/null 2>&1 || true
    heaptrack_print -f "$tmp/heap.zst" --flamegraph-cost-type peak -F "$tmp/peak.stacks" >/dev/null 2>&1
    read -r total renderer < <(awk '
        {
            bytes = $NF
            total += bytes
            game = 0; draw = 0
            n = split(substr($0, 1, length($0) - length($NF) - 1), frame, ";")
            for (i = 1; i <= n; i++) {
                if (frame[i] ~ /^pf::Window::|^LoadImage |^pf::SdlDrawTarget::|^pf::Assets::MakeSolidTexture/) draw = 1
                if (frame[i] ~ /^(pf|game)::|^main /) game = 1
            }
            if (draw || !game) renderer += bytes
        }
        END { printf "%d %d\n", total / 1024, renderer / 1024 }' "$tmp/peak.stacks")
    own=$((total - renderer))
    printf "window: heap peak %s MiB: the renderer's (SDL and the GL driver) %s MiB, the game's own %s MiB (budget %s MiB)" \
        "$(mib "$total")" "$(mib "$renderer")" "$(mib "$own")" "$ownHeapBudgetMiB"
    check "$own" "$ownHeapBudgetMiB"
else
    echo "window: heap peak not measured (heaptrack is not installed)"
fi

# Headless: the whole replay, as fast as it goes.
headless=$(env -u DISPLAY SDL_VIDEODRIVER=dummy /usr/bin/time -f %M "$exe" --headless --assets "$root/assets" \
    --replay "$replay" 2>&1 >/dev/null | tail -n 1)
printf "headless: peak resident %s MiB (budget %s MiB)" "$(mib "$headless")" "$headlessBudgetMiB"
check "$headless" "$headlessBudgetMiB"
exit "$over"
