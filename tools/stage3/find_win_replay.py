#!/usr/bin/env python3
"""Finds an input script that wins stage 3 from the home screen, for tests/replays/stage3-win.txt.

The climb is searched ledge by ledge: before each jump the soldier may stand and fire (level, up or
diagonally up, one or two ways in turn) for a while; the first choice after which he lives and stands on
the next ledge is kept, and a ledge with no such choice sends the search back one ledge. The boss is
fought the same way in one-second pieces, standing under or beside the core and firing up, until the
core dies; the script then waits for the win panel. Every candidate is a headless replay of the game.

    python3 tools/stage3/find_win_replay.py build/release/eightfronts assets tests/replays/stage3-win.txt
"""
import json
import os
import subprocess
import sys
import tempfile

EXE, ASSETS, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
SEED = 3
WORK = tempfile.mkdtemp()
HEADER = ["# eightfronts input 1",
          "# Stage 3 won from the home screen: the whole climb ledge by ledge (shooting riflemen, turrets, water",
          "# soldiers and rocks on the way), the boss fight under the core, the exit and the win panel of stage 4."]


def render(events, end):
    ev = sorted(events, key=lambda e: (e[0], e[1].startswith("up")))
    lines = HEADER + ["seed %d" % SEED, "level 3"] + ["%d %s" % e for e in ev] + ["%d end" % end]
    return "\n".join(lines) + "\n"


def run(events, end, frames):
    path = os.path.join(WORK, "candidate.txt")
    with open(path, "w") as f:
        f.write(render(events, end))
    out = subprocess.run([EXE, "--headless", "--assets", ASSETS, "--replay", path,
                          "--snapshot-at", ",".join(str(f) for f in frames)], capture_output=True, text=True,
                         env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


def key(ev, f, k, dur=2):
    ev.append((f, "down " + k))
    ev.append((f + dur, "up " + k))


def hold(ev, f0, f1, k):
    if f1 > f0:
        ev.append((f0, "down " + k))
        ev.append((f1, "up " + k))


def taps(ev, f0, f1, step=8):
    for f in range(f0, f1, step):
        key(ev, f, "Z")


def ledge_x(k):
    """Where to stand on ledge k - 1 to jump up onto ledge k: the overlap of the two (None: anywhere)."""
    if k > 30:
        return 0.0
    if k % 2 == 0:
        return None
    return -3.0 if k % 4 == 1 else 3.0


def stand_and_fire(e, f, n, mode):
    """n frames of fire: L/R face and fire level, U fire up, LU/RU step to and fro firing diagonally up."""
    if n <= 0:
        return
    if mode in ("L", "R"):
        key(e, f, "Left" if mode == "L" else "Right", 1)
        taps(e, f + 2, f + n)
    elif mode == "U":
        hold(e, f, f + n, "Up")
        taps(e, f + 2, f + n)
    else:
        hold(e, f, f + n, "Up")
        a, b = ("Left", "Right") if mode == "LU" else ("Right", "Left")
        for g in range(f + 1, f + n - 8, 8):
            hold(e, g, g + 4, a)
            key(e, g + 1, "Z", 2)
            hold(e, g + 4, g + 8, b)


def climb_segment(f, x, k, wait, modes):
    e = []
    if len(modes) == 1:
        stand_and_fire(e, f, wait, modes[0])
    else:
        stand_and_fire(e, f, wait // 2, modes[0])
        stand_and_fire(e, f + wait // 2, wait - wait // 2, modes[1])
    f += wait
    target = ledge_x(k)
    if target is not None and abs(target - x) > 0.05:
        n = int(abs(target - x) / 4.5 * 60 + 0.5)
        hold(e, f, f + n, "Right" if target > x else "Left")
        taps(e, f, f + n)
        f += n + 2
    key(e, f, "X", 2)
    taps(e, f + 4, f + 60)
    return e, f + 64


MODES = [("L",), ("R",), ("U",), ("LU",), ("RU",), ("L", "LU"), ("R", "RU"), ("L", "RU"), ("R", "LU")]
CLIMB = [(0, ("R",))] + [(w, m) for w in [30, 60, 100, 150, 220, 300] for m in MODES]
BOSS = [0.0, 1.2, -1.2, 2.5, -2.5, 0.6, -0.6, 4.0, -4.0]


def boss_segment(f, x, tx, n=60):
    e = []
    if abs(tx - x) > 0.05:
        m = int(abs(tx - x) / 4.5 * 60 + 0.5)
        hold(e, f, f + m, "Right" if tx > x else "Left")
        f += m + 1
    hold(e, f, f + n, "Up")
    taps(e, f + 1, f + n)
    return e, f + n + 2


def alive(snaps, lives):
    return all(s["Mang"] == lives and (not s["player"]["checkdie"] or s["checkwin"]) for s in snaps)


def search(steps, options, attempt, start):
    """Depth-first over steps: attempt(events, state, step, option) -> (added, new state) or None."""
    events = []
    key(events, 30, "Return")
    stack = []
    state, step, skip = start, 0, 0
    while step < steps:
        found = None
        for i in range(skip, len(options)):
            r = attempt(events, state, step, options[i])
            if r is not None:
                found = (i, r)
                break
        if found is None:
            if not stack:
                sys.exit("no way found")
            i, added, state = stack.pop()
            del events[len(events) - len(added):]
            step, skip = step - 1, i + 1
            continue
        i, (added, new_state, done) = found
        stack.append((i, added, state))
        events += added
        state, step, skip = new_state, step + 1, 0
        print("step", step, "option", i, "frame", new_state[0], flush=True)
        if done:
            break
    return events, state


def climb(events, state, step, option):
    f, x = state
    k = step + 1
    e, nf = climb_segment(f, x, k, *option)
    snaps = run(events + e, nf + 30, sorted(set(range(f, nf + 20, 5)) | {nf + 20}))
    last = [s for s in snaps if s["frame"] == nf + 20]
    if not snaps or not alive(snaps, 3) or not last:
        return None
    p = last[0]["player"]
    if p["ground"] != "Land" or abs(p["y"] - (-1 + 2 * k)) > 0.2:
        return None
    return e, (nf + 20, p["x"]), False


events, (f, x) = search(31, CLIMB, climb, (270, 0.0))
climbed = list(events)


# The fight goes on from the end of the climb, searched the same way.
events2 = []
stack = []
state, step, skip = (f, x), 0, 0
while step < 60:
    found = None
    for i in range(skip, len(BOSS)):
        fr, xx = state
        e, nf = boss_segment(fr, xx, BOSS[i])
        snaps = run(climbed + events2 + e, nf + 30, list(range(fr, nf + 20, 5)))
        if snaps and alive(snaps, 3):
            won = any(s["checkwin"] or s["state"] == "won" for s in snaps)
            found = (i, e, (nf, BOSS[i]), won)
            break
    if found is None:
        if not stack:
            sys.exit("no way found in the fight")
        i, added, state = stack.pop()
        del events2[len(events2) - len(added):]
        step, skip = step - 1, i + 1
        continue
    i, e, new_state, won = found
    stack.append((i, e, state))
    events2 += e
    state, step, skip = new_state, step + 1, 0
    print("fight", step, "stands at", BOSS[i], "frame", new_state[0], flush=True)
    if won:
        with open(OUT, "w") as out:
            out.write(render(climbed + events2, new_state[0] + 420))
        print("written", OUT)
        sys.exit(0)
with open(OUT + ".partial", "w") as out:
    out.write(render(climbed + events2, state[0] + 60))
sys.exit("the fight did not end")
