# Sourced by the window benches: a scratch folder in $tmp and an Xvfb screen (1280x720) on a free-ish
# display in $DISPLAY (EF_XVFB_DISPLAY, such as :19, picks it), both gone when the script exits.
tmp=$(mktemp -d)
display=${EF_XVFB_DISPLAY:-:$((90 + RANDOM % 100))}
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1
export DISPLAY=$display
