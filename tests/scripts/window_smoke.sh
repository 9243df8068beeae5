#!/usr/bin/env bash
# Opens the game's real window on a virtual X display, plays 120 frames and checks the screenshot shows a scene.
set -euo pipefail
exe=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! command -v xvfb-run >/dev/null; then
    echo "window_smoke: xvfb-run is missing (bash tools/dev.sh installs xvfb and xauth)" >&2
    exit 1
fi
# The X libraries SDL loads and unloads at run time keep a few bytes the leak checker cannot name;
# the same drawing code is leak-checked headless by platform_tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
    "$exe" --frames 120 --screenshot "$tmp/shot.png" --settings "$tmp"
python3 "$src/tests/scripts/pngcheck.py" "$tmp/shot.png" 480 270
