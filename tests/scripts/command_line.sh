#!/usr/bin/env bash
# The command line as a user meets it: --version prints the project's one version (the --help title and
# the package say the same), an unknown option stops with one short line and status 2, the ad network
# says nothing unless --verbose asks, and the manual page lists every option --help does, without a
# warning from man.
set -euo pipefail
exe=$1
src=$2
build=$(dirname "$exe")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "command_line: $*" >&2; exit 1; }

version=$(sed -n 's/^project(EightFronts VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
[ "$("$exe" --version)" = "Eight Fronts $version" ] || fail "--version says \"$("$exe" --version)\", not $version"
"$exe" --help >"$tmp/help.txt"
[ "$(head -n 1 "$tmp/help.txt")" = "Eight Fronts $version" ] || fail "--help begins \"$(head -n 1 "$tmp/help.txt")\""

status=0
"$exe" --bogus >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status, not 2"
[ ! -s "$tmp/out.txt" ] && [ "$(wc -l <"$tmp/err.txt")" -eq 1 ] && grep -q -- "--bogus" "$tmp/err.txt" ||
    fail "an unknown option should give one line naming it: $(cat "$tmp/out.txt" "$tmp/err.txt")"

"$exe" --headless --frames 120 --settings "$tmp/s" >/dev/null 2>"$tmp/quiet.txt"
! grep -qi "admob" "$tmp/quiet.txt" || fail "the ad network talks without --verbose: $(cat "$tmp/quiet.txt")"
"$exe" --headless --frames 120 --settings "$tmp/s" --verbose >/dev/null 2>"$tmp/verbose.txt"
grep -q "^Init admob$" "$tmp/verbose.txt" || fail "--verbose does not show the ad network's lines: $(cat "$tmp/verbose.txt")"

page="$build/eightfronts.6.gz"
[ -f "$page" ] || fail "$page was not built"
MANWIDTH=100 man --warnings -E UTF-8 -l -Tutf8 "$page" >"$tmp/page.txt" 2>"$tmp/man.txt" || fail "man cannot read the page"
[ ! -s "$tmp/man.txt" ] || fail "man warns about the page: $(cat "$tmp/man.txt")"
sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' "$tmp/page.txt" >"$tmp/plain.txt"
for option in $(grep -o -- '^  --[a-z-]*' "$tmp/help.txt"); do
    grep -q -- "^ *$option\\b" "$tmp/plain.txt" || fail "the manual page lacks $option"
done
grep -q "gamecontrollerdb.txt" "$tmp/plain.txt" || fail "the manual page lacks the files section"
echo "command_line: ok"
