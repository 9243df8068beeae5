#!/usr/bin/env python3
"""Writes tests/replays/stageN-idle.txt from stageN-win.txt: the win route cut at the frame the boss comes
in (the first snapshot whose `boss` is set), every key still held let go there, then no input until the
end line, IDLE frames later (default 1400). The soldier stands where the route left him; the boss must
take a life from him (tests/scripts/boss_idle.sh).

    python3 tools/bosses/idle_replay.py build/release/eightfronts N [IDLE]
"""
import json
import os
import subprocess
import sys

EXE, N = sys.argv[1], int(sys.argv[2])
IDLE = int(sys.argv[3]) if len(sys.argv) > 3 else 1400
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WIN = os.path.join(ROOT, "tests", "replays", f"stage{N}-win.txt")
OUT = os.path.join(ROOT, "tests", "replays", f"stage{N}-idle.txt")
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

lines = open(WIN).read().splitlines()
end = next(int(l.split()[0]) for l in lines if l.split()[1:2] == ["end"])
out = subprocess.run([EXE, "--headless", "--assets", os.path.join(ROOT, "assets"), "--replay", WIN,
                      "--snapshot-at", ",".join(str(f) for f in range(1, end))],
                     capture_output=True, text=True, env=ENV).stdout
arrival = next(s["frame"] for s in map(json.loads, (l for l in out.splitlines() if l.startswith("{")))
               if s.get("boss"))

head, held, body = [], set(), []
for l in lines:
    parts = l.split("#")[0].split()
    if not parts:
        continue
    if not parts[0].isdigit():
        head.append(l)  # seed, ads, level, difficulty
        continue
    frame = int(parts[0])
    if frame > arrival or parts[1] == "end":
        break
    body.append(l)
    if parts[1] == "down":
        held.add(parts[2])
    elif parts[1] == "up":
        held.discard(parts[2])
last = arrival + 1
text = ["# eightfronts input 1",
        f"# Stage {N}'s win route cut where its boss comes in (frame {arrival}), then the soldier stands still:",
        "# the boss must take a life from him within 20 s."]
text += head + body + [f"{last} up {k}" for k in sorted(held)] + [f"{last + IDLE} end"]
open(OUT, "w").write("\n".join(text) + "\n")
print(f"{OUT}: boss in at {arrival}, held {sorted(held)}, end {last + IDLE}")
