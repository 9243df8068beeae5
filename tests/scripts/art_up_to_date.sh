#!/usr/bin/env bash
# The committed sprite atlases, tilesets and font match their sources, and a broken source is reported
# with its file and line.   usage: art_up_to_date.sh <eightfronts-exe> <source-dir>
set -euo pipefail

exe=$1
src=$2
spritegen="$(dirname "$exe")/tools/spritegen/spritegen"
if [ ! -x "$spritegen" ]; then
    echo "spritegen not built at $spritegen"
    exit 1
fi

# Every generated file is what its source makes now.
"$spritegen" --check "$src/assets"

# A source with a colour that is not in the palette fails with one line naming the file and the line.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/bad.txt" <<'SHEET'
size 4 2
frame broken
..kk
..%k
SHEET
if "$spritegen" --one "$src/assets" "$work/bad.txt" "$work/out" 2> "$work/err"; then
    echo "a broken source was accepted"
    exit 1
fi
grep -q "bad.txt:4: colour '%' in row is not in the palette" "$work/err" || { cat "$work/err"; exit 1; }
[ "$(wc -l < "$work/err")" -eq 1 ] || { echo "expected one line:"; cat "$work/err"; exit 1; }

# Regenerating gives byte-identical pictures.
cp "$src/assets/sprites/effects.txt" "$work/effects.txt"
"$spritegen" --one "$src/assets" "$work/effects.txt" "$work/a" > /dev/null
"$spritegen" --one "$src/assets" "$work/effects.txt" "$work/b" > /dev/null
rm "$work/b/effects.png"
"$spritegen" --one "$src/assets" "$work/effects.txt" "$work/b" > /dev/null
cmp "$work/a/effects.png" "$work/b/effects.png"
echo "art up to date"
