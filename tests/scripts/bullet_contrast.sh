#!/usr/bin/env bash
# Every bullet keeps a contrast of at least 3:1 against the backgrounds of each stage it flies in,
# computed from the sprite sheets and the stages' tiles (bullet_contrast.py says how).
#   usage: bullet_contrast.sh <eightfronts-exe> <source-dir>
set -euo pipefail
src=$2
python3 "$src/tests/scripts/bullet_contrast.py" "$src/assets" --report
