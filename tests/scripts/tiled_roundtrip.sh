#!/usr/bin/env bash
# Every shipped stage map opens in the Tiled editor and comes back unchanged: Tiled's own command line
# re-exports each map, and the layers, objects, their types, positions, sizes and properties must match
# ours (formatting and Tiled's version fields aside). A map Tiled would reject or silently change fails.
#   bash tiled_roundtrip.sh <eightfronts-exe> <source-dir>
set -euo pipefail

src=${2:?usage: tiled_roundtrip.sh <eightfronts-exe> <source-dir>}
if ! command -v tiled >/dev/null; then
    echo "tiled is not installed (bash tools/dev.sh installs it)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Tiled writes paths relative to where it exports, so export beside a copy of the maps.
cp -r "$src/assets/stages" "$src/assets/tiles" "$work/"

export QT_QPA_PLATFORM=offscreen
status=0
count=0
for map in "$work"/stages/*.tmj; do
    name=$(basename "$map")
    out="$work/stages/.roundtrip-$name"
    if ! tiled --export-map json "$map" "$out" >"$work/tiled.log" 2>&1 || [ ! -s "$out" ]; then
        echo "FAIL $name: Tiled could not open and export it:" >&2
        cat "$work/tiled.log" >&2
        status=1
        continue
    fi
    if ! python3 - "$map" "$out" <<'EOF'
import json, sys

IGNORED = {"tiledversion", "version", "nextlayerid", "nextobjectid", "compressionlevel"}

def norm(value):
    # Parsed JSON without Tiled's version bookkeeping; numbers compared as numbers (1 == 1.0).
    if isinstance(value, dict):
        return {k: norm(v) for k, v in value.items() if k not in IGNORED}
    if isinstance(value, list):
        return [norm(v) for v in value]
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return value
    return float(value)

def diff(a, b, path, out):
    if type(a) != type(b):
        out.append(f"{path}: ours {json.dumps(a)[:80]} / Tiled's {json.dumps(b)[:80]}")
    elif isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append(f"{path}/{k}: only in {'ours' if k in a else 'Tiled' + chr(39) + 's'}")
            else:
                diff(a[k], b[k], f"{path}/{k}", out)
    elif isinstance(a, list):
        if len(a) != len(b):
            out.append(f"{path}: {len(a)} entries in ours, {len(b)} in Tiled's")
        for i, (x, y) in enumerate(zip(a, b)):
            diff(x, y, f"{path}[{i}]", out)
    elif a != b:
        out.append(f"{path}: ours {json.dumps(a)} / Tiled's {json.dumps(b)}")

ours = norm(json.load(open(sys.argv[1])))
theirs = norm(json.load(open(sys.argv[2])))
problems = []
diff(ours, theirs, "", problems)
for p in problems[:20]:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
    then
        echo "FAIL $name: Tiled changes it on export (above)" >&2
        status=1
        continue
    fi
    count=$((count + 1))
done

if [ "$count" -eq 0 ] && [ "$status" -eq 0 ]; then
    echo "no stage maps found in $src/assets/stages" >&2
    exit 1
fi
[ "$status" -eq 0 ] && echo "ok: $count maps survive a round trip through Tiled"
exit "$status"
