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

# Stage 1 drawn from a relative assets folder looks exactly as from an absolute one (tile images
# are found inside the assets folder, whichever way it was named).
printf '# eightfronts input 1\nseed 1\n10 down Return\n11 up Return\n300 end\n' > "$tmp/start.txt"
for where in relative absolute; do
    assets="$src/assets"
    [ "$where" = relative ] && assets=assets
    (cd "$src" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
        "$exe" --assets "$assets" --replay "$tmp/start.txt" --frames 300 --screenshot "$tmp/$where.png" \
        --settings "$tmp" >/dev/null 2>&1)
done
if ! cmp -s "$tmp/relative.png" "$tmp/absolute.png"; then
    echo "window_smoke: stage 1 drawn from --assets assets differs from --assets $src/assets" >&2
    exit 1
fi
