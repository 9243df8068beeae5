#!/usr/bin/env python3
"""Looks for a safe spot in a boss's arena: from stageN-idle.txt's cut (the boss just in), the soldier
walks left or right for a while (or jumps about), stands or crouches there and does nothing more; each
spot is a headless replay, and a spot where no life is lost within WAIT frames (default 1200) of the last
key is printed as SAFE.

    python3 tools/bosses/safe_spots.py build/release/eightfronts N [WAIT]
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

EXE, N = sys.argv[1], int(sys.argv[2])
WAIT = int(sys.argv[3]) if len(sys.argv) > 3 else 1200
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
IDLE = os.path.join(ROOT, "tests", "replays", f"stage{N}-idle.txt")
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
WORK = tempfile.mkdtemp()

lines = [l for l in open(IDLE).read().splitlines() if l.split()[1:2] != ["end"]]
cut = max(int(l.split()[0]) for l in lines if l.split()[:1] and l.split()[0].isdigit())


def play(name, extra):
    last = max([cut] + [f for f, _ in extra])
    path = os.path.join(WORK, name + ".txt")
    open(path, "w").write("\n".join(lines + ["%d %s" % e for e in sorted(extra)] + ["%d end" % (last + WAIT + 2)]) + "\n")
    out = subprocess.run([EXE, "--headless", "--assets", os.path.join(ROOT, "assets"), "--replay", path,
                          "--snapshot-at", ",".join(str(f) for f in range(last, last + WAIT + 1, 2))],
                         capture_output=True, text=True, env=ENV).stdout
    s = [json.loads(l) for l in out.splitlines() if l.startswith("{")]
    if not s:
        return name, None, None, None
    lost = next((x["frame"] - last for x in s if x["Mang"] < s[0]["Mang"] or x["player"]["checkdie"]), None)
    return name, round(s[0]["player"]["x"], 2), round(s[0]["player"]["y"], 2), lost


jobs = []
for way in ("Left", "Right"):
    for t in range(0, 241, 12):
        for crouch in (False, True):
            ev = [(cut + 1, "down " + way), (cut + 1 + t, "up " + way)] if t else []
            if crouch:
                ev.append((cut + 2 + t, "down Down"))
            jobs.append((f"{way}{t}{'c' if crouch else ''}", ev))
with concurrent.futures.ThreadPoolExecutor(4) as pool:
    results = list(pool.map(lambda j: play(*j), jobs))
for name, x, y, lost in sorted(results, key=lambda r: (r[1] is None, r[1] or 0)):
    print(f"{name:10} x {x} y {y}: " + ("SAFE" if lost is None else f"life lost after {lost} frames"))
