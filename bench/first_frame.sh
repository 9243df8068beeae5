#!/usr/bin/env bash
# Launch to first frame of the real window under Xvfb: starts the game with --frames 1 several times and
# prints the median and the longest of the times it reports for its first frame ("first frame after N
# ms", from launch to the first present), against the 300 ms it must stay under.
#   bash bench/first_frame.sh [eightfronts-exe] [runs]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/release/eightfronts}
runs=${2:-9}
source "$root/bench/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for i in $(seq "$runs"); do
    rm -rf "$tmp/settings" && mkdir "$tmp/settings"
    "$exe" --assets "$root/assets" --settings "$tmp/settings" --frames 1 2>&1 >/dev/null |
        sed -n 's/^eightfronts: first frame after \([0-9]*\) ms$/\1/p' >>"$tmp/ms"
done
sort -n "$tmp/ms" | awk '{ v[NR] = $1 } END { printf "first frame: median %d ms, longest %d ms over %d runs (budget 300 ms)\n", v[int((NR + 1) / 2)], v[NR], NR }'
