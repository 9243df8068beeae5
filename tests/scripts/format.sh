#!/usr/bin/env bash
# The tree keeps one style: every C++ file is as clang-format (.clang-format) writes it.
# Run `git ls-files '*.cpp' '*.h' | xargs clang-format -i` to mend a difference.
set -euo pipefail
root=$2
cd "$root"
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (tools/dev.sh installs it)"
    exit 1
fi
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench tools -name '*.cpp' -o -name '*.h')
bad=""
for f in $files; do
    clang-format --style=file "$f" | cmp -s - "$f" || bad+="$f"$'\n'
done
if [ -n "$bad" ]; then
    echo "not as clang-format writes them (clang-format -i FILE mends one):"
    printf '%s' "$bad"
    exit 1
fi
