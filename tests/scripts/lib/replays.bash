# What the replay scripts share; sourced, with exe (the game), src (the source tree), tmp (a scratch
# folder) and status (0 until something fails) set by the script.

# The frames to snapshot in an input script: every STEP frames and the last one before its end line.
frames_of() { # script, step
    local end
    end=$(awk '$2 == "end" { print $1 }' "$1")
    [ -n "$end" ] || { echo "$1 has no end line" >&2; exit 1; }
    seq -s, "$2" "$2" $((end - 1)) | sed "s/\$/,$((end - 1))/; s/^,//"
}

# Replays tests/replays/NAME.txt headless from fresh settings, snapshotting every STEP frames.
replay() { # name, step, output
    rm -rf "$tmp/settings" && mkdir "$tmp/settings"
    local script="$src/tests/replays/$1.txt"
    "$exe" --headless --assets "$src/assets" --settings "$tmp/settings" --replay "$script" \
        --snapshot-at "$(frames_of "$script" "$2")" >"$3"
}

# Replays each named script twice into $tmp/NAME.a.json and NAME.b.json; both must agree.
replay_twice() { # step, name...
    local step=$1 name
    shift
    for name in "$@"; do
        replay "$name" "$step" "$tmp/$name.a.json"
        replay "$name" "$step" "$tmp/$name.b.json"
        if ! cmp -s "$tmp/$name.a.json" "$tmp/$name.b.json"; then
            echo "FAIL $name: two replays of one script gave different snapshots" >&2
            diff "$tmp/$name.a.json" "$tmp/$name.b.json" | head -5 >&2
            status=1
        fi
    done
}

# A Python condition on the last snapshot s of a file.
check() { # snapshot file, condition, message
    python3 - "$1" "$2" "$3" <<'PY' || status=1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if not lines:
    print("FAIL: no snapshots in " + sys.argv[1], file=sys.stderr)
    sys.exit(1)
s = lines[-1]
if not eval(sys.argv[2]):
    print("FAIL " + sys.argv[3] + ": " + json.dumps(s)[:400], file=sys.stderr)
    sys.exit(1)
PY
}
