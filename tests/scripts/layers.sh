#!/usr/bin/env bash
# The layers hold: only the engine layer includes SDL2 or Box2D, the engine includes no game code, no
# game code reaches an engine internal (a header guarded by EF_PLATFORM_INTERNAL), and only the engine's
# host knows the browser.
set -euo pipefail
root=$2
cd "$root"
status=0
bad=$(grep -rnE '#include\s*[<"](SDL|SDL2/|box2d/)' src --include='*.h' --include='*.cpp' | grep -v '^src/platform/' || true)
if [ -n "$bad" ]; then
    echo "game code includes SDL2 or Box2D:"; echo "$bad"; status=1
fi
bad=$(grep -rnE '__EMSCRIPTEN__|#include\s*<emscripten' src --include='*.h' --include='*.cpp' |
    grep -v '^src/platform/host/' || true)
if [ -n "$bad" ]; then
    echo "code outside src/platform/host knows the browser build:"; echo "$bad"; status=1
fi
bad=$(grep -rnE '#include\s*"(game|player|enemies|stages|audio|ads)/' src/platform --include='*.h' --include='*.cpp' || true)
if [ -n "$bad" ]; then
    echo "engine code includes game code:"; echo "$bad"; status=1
fi
for h in $(grep -rl 'EF_PLATFORM_INTERNAL' src/platform --include='*.h'); do
    name=${h#src/}
    bad=$(grep -rn "#include \"$name\"" src tests bench tools | grep -v '^src/platform/' || true)
    if [ -n "$bad" ]; then
        echo "engine internal $name used outside the engine:"; echo "$bad"; status=1
    fi
done
exit $status
