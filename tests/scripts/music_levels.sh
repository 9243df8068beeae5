#!/usr/bin/env bash
# The meter reads a tone of known loudness right, and the shipped tunes and effects keep their mix:
# every tune at one loudness, the effects about 6 dB above, the stage tunes at least 45 s long.
#   usage: music_levels.sh <eightfronts-exe> <source-dir>
set -euo pipefail

exe=$1
src=$2
loudness="$(dirname "$exe")/tools/loudness/loudness"
if [ ! -x "$loudness" ]; then
    echo "loudness not built at $loudness"
    exit 1
fi
"$loudness" --selftest
"$loudness" "$src/assets/sounds" --check
