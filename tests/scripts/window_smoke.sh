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

# The options panel in the window: Right from start reaches it (in the upper right corner), Up six
# times from BACK (past the stage timer and auto fire) its scaling button, and Return switches fill (the default) to pixel-perfect, which the
# settings keep.
printf '# eightfronts input 1\nseed 1\n10 down Right\n11 up Right\n20 down Return\n21 up Return\n30 down Up\n31 up Up\n32 down Up\n33 up Up\n34 down Up\n35 up Up\n36 down Up\n37 up Up\n38 down Up\n39 up Up\n40 down Up\n41 up Up\n44 down Return\n45 up Return\n60 end\n' > "$tmp/options.txt"
printf '# eightfronts input 1\nseed 1\n30 end\n' > "$tmp/home.txt"
mkdir -p "$tmp/fill" "$tmp/pixel"
in_window "$exe" --assets "$src/assets" --replay "$tmp/options.txt" --frames 60 --screenshot "$tmp/options.png" \
    --settings "$tmp/pixel" >/dev/null
python3 "$src/tests/scripts/pngcheck.py" "$tmp/options.png" 480 270
grep -q '^scaling 1$' "$tmp/pixel/settings.txt" ||
    { echo "window_smoke: the options panel did not store pixel-perfect scaling" >&2; exit 1; }

# Fullscreen on a 1280x720 screen: fill covers all of it; pixel-perfect shows 960x540 with black
# borders. (SDL's software renderer: Xvfb's GL gives back a stale picture after the resize.)
for mode in fill pixel; do
    SDL_RENDER_DRIVER=software in_window "$exe" --assets "$src/assets" --replay "$tmp/home.txt" \
        --fullscreen --frames 30 --window-shot "$tmp/$mode-window.png" --settings "$tmp/$mode" >/dev/null
done
python3 "$src/tests/scripts/bordercheck.py" "$tmp/fill-window.png" 1280 720 0 0 1280 720
python3 "$src/tests/scripts/bordercheck.py" "$tmp/pixel-window.png" 1280 720 160 90 960 540

# The window carries its own icon, the one the task switcher shows: the icon sheet's 64x64 frame.
in_window bash -c '
    "$1" --assets "$2/assets" --frames 240 --settings "$3" >/dev/null 2>&1 &
    game=$!
    found=1
    for _ in $(seq 40); do
        if xprop -name "Eight Fronts" _NET_WM_ICON 2>/dev/null | grep -q "Icon (64 x 64)"; then found=0; break; fi
        sleep 0.1
    done
    wait "$game"
    exit "$found"' _ "$exe" "$src" "$tmp" ||
    { echo "window_smoke: the window has no 64x64 icon of its own (_NET_WM_ICON)" >&2; exit 1; }
# Fullscreen on and off again from the options panel (Right from start, then from BACK Up six times and Left reach its button): the window
# is back at 960x540 and the picture fills it, not cropped at the fullscreen scale.
printf '# eightfronts input 1\nseed 1\n10 down Right\n11 up Right\n30 down Return\n31 up Return\n60 down Up\n61 up Up\n64 down Up\n65 up Up\n68 down Up\n69 up Up\n72 down Up\n73 up Up\n76 down Up\n77 up Up\n80 down Up\n81 up Up\n84 down Left\n85 up Left\n88 down Return\n89 up Return\n150 down Return\n151 up Return\n300 end\n' > "$tmp/onoff.txt"
mkdir -p "$tmp/onoff"
in_window "$exe" --assets "$src/assets" --replay "$tmp/onoff.txt" --frames 290 --window-shot "$tmp/onoff-window.png" \
    --settings "$tmp/onoff" >/dev/null
grep -q '^fullscreen 0$' "$tmp/onoff/settings.txt" ||
    { echo "window_smoke: fullscreen was not switched on and off again" >&2; exit 1; }
python3 "$src/tests/scripts/bordercheck.py" "$tmp/onoff-window.png" 960 540 0 0 960 540
