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
# Leaks are checked in the window too (in a sanitizer build). What the system's libraries keep is
# named in tests/lsan.supp. Mesa's software driver is unloaded at exit before the leak check runs,
# which would orphan the memory its globals still point at (and leave the checker unable to name it),
# so it is loaded up front, where it stays.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:verify_asan_link_order=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$src/tests/lsan.supp:print_suppressions=0"
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
in_window() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
        env ${driver:+LD_PRELOAD=$driver} "$@"
}
in_window "$exe" --frames 120 --screenshot "$tmp/shot.png" --settings "$tmp"
python3 "$src/tests/scripts/pngcheck.py" "$tmp/shot.png" 480 270

# Stage 1 drawn from a relative assets folder looks exactly as from an absolute one (tile images
# are found inside the assets folder, whichever way it was named).
printf '# eightfronts input 1\nseed 1\n10 down Return\n11 up Return\n300 end\n' > "$tmp/start.txt"
for where in relative absolute; do
    assets="$src/assets"
    [ "$where" = relative ] && assets=assets
    if ! (cd "$src" && in_window "$exe" --assets "$assets" --replay "$tmp/start.txt" --frames 300 \
        --screenshot "$tmp/$where.png" --settings "$tmp" >/dev/null 2>"$tmp/$where.err"); then
        cat "$tmp/$where.err" >&2
        echo "window_smoke: the window run with --assets $assets failed" >&2
        exit 1
    fi
done
if ! cmp -s "$tmp/relative.png" "$tmp/absolute.png"; then
    echo "window_smoke: stage 1 drawn from --assets assets differs from --assets $src/assets" >&2
    exit 1
fi
