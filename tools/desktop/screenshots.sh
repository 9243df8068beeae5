#!/usr/bin/env bash
# Makes the software centres' screenshots (tools/desktop/screenshots/*.png, named in the metainfo) with
# the game's own --window-shot: shipped replays played in the real window, fullscreen on a 1920x1080
# virtual screen (the canvas times four), stopped at chosen frames. Plays in real time (about 4 minutes).
#   bash tools/desktop/screenshots.sh [GAME]      GAME: build/release/eightfronts by default
# With DISPLAY set it uses that screen (1920x1080); otherwise it starts its own with xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
game=$(realpath "${1:-$root/build/release/eightfronts}")
out=$root/tools/desktop/screenshots
shots=(
    "jungle stage1-win 1500"
    "wall stage1-win 5600"
    "base stage4-win 2400"
    "energy stage6-win 900"
    "hive stage8-win 2400"
)
shoot() {
    # Xvfb's GL gives back a stale picture after going fullscreen: SDL's software renderer draws.
    SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$game" --fullscreen --no-vsync \
        --replay "$root/tests/replays/$2.txt" --frames "$3" --window-shot "$out/$1.png" >/dev/null
}
for shot in "${shots[@]}"; do
    read -r name replay frame <<<"$shot"
    if [ -n "${DISPLAY:-}" ]; then
        shoot "$name" "$replay" "$frame"
    else
        export -f shoot
        export game root out
        xvfb-run -a -s "-screen 0 1920x1080x24" bash -c 'shoot "$@"' _ "$name" "$replay" "$frame"
    fi
    echo "== $out/$name.png"
done
