#!/usr/bin/env python3
"""Writes a stage's win replay with a new boss fight: the route of the stage's idle replay (the win
route cut where the boss comes in, tests/replays/stageN-idle.txt) and after it a fight searched one
second at a time. Each second the soldier tries, in turn, the moves of the stage's list (stand, hop at
a given moment, step a way, duck; always firing at the boss) and keeps the first after which he is still
alive half a second on, choosing among those the one that brought the fight furthest (rooms and lights
done, hit points taken); a second with no such move sends the search back one second. Once the boss has
fallen he walks on (stage 1's exit) or waits for the outro, and the replay ends on the win panel.

    python3 tools/bosses/fight_route.py build/release/eightfronts N [OUT] [hall]

With "from:FRAME" the search starts at that frame of the win replay (stage 4: the first room, so that
every room is searched too). With "hall" (the base stages) the fight starts where the win replay's soldier enters the boss hall, so
that the hall's lights are part of it: each second he first tries walking under the nearest light (or
the boss) and firing up.

Every candidate is a headless replay of the whole stage (they take a tenth of a second each).
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

EXE, N = sys.argv[1], int(sys.argv[2])
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = sys.argv[3] if len(sys.argv) > 3 else os.path.join(ROOT, "tests", "replays", f"stage{N}-win.txt")
IDLE = os.path.join(ROOT, "tests", "replays", f"stage{N}-idle.txt")
WIN = os.path.join(ROOT, "tests", "replays", f"stage{N}-win.txt")
HALL = len(sys.argv) > 4 and sys.argv[4] == "hall"
FROM = int(sys.argv[4][5:]) if len(sys.argv) > 4 and sys.argv[4].startswith("from:") else None
TARGETS = {2: ("Lightboss", "BossMap2Control"),
           4: ("NenCua", "MatTronState4", "LightbossM4", "BossState4Control")}.get(N, ())
SPEED = 4.5 / 60  # how far the soldier walks in a frame
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
WORK = tempfile.mkdtemp()
PIECE = 60
AHEAD = 30

# Per stage: the keys held to aim at the boss, the fire period (frames between presses), what to hold
# once the boss is down, and how the soldier faces the boss again after a step.
AIM = {1: [], 2: [], 3: ["Up"], 4: [], 7: []}[N]
FACE = {1: "Right", 2: None, 3: None, 4: None, 7: "Right"}[N]
AFTER = {1: "Right", 2: None, 3: None, 4: None, 7: "Right"}[N]
HEADER = {
    1: "Stage 1 won from the home screen: the whole stage, the boss wall, the exit, the win panel.",
    2: "Stage 2 won from the home screen: the five rooms, the lights and the reactor, the outro.",
    3: "Stage 3 won from the home screen: the climb, the boss under the core, the exit.",
    4: "Stage 4 won from the home screen: the eight rooms, the lamps and the twin gun, the outro.",
    7: "Stage 7 won from the home screen: the fortress's walls and towers, the gate and its guns, the exit.",
}[N]

def snapshots(path, frames):
    out = subprocess.run([EXE, "--headless", "--assets", os.path.join(ROOT, "assets"), "--replay", path,
                          "--snapshot-at", ",".join(str(x) for x in frames)],
                         capture_output=True, text=True, env=ENV).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


def cut_at(path, frame):
    """The events of a script up to frame, every key still held let go just after it."""
    held, kept = set(), []
    for l in open(path).read().splitlines():
        p = l.split("#")[0].split()
        if not p or not p[0].isdigit():
            continue
        if p[1] == "end" or int(p[0]) > frame:
            break
        kept.append(" ".join(p))
        if p[1] == "down":
            held.add(p[2])
        elif p[1] == "up":
            held.discard(p[2])
    return kept + [f"{frame + 1} up {k}" for k in sorted(held)]


source = WIN if HALL or FROM else IDLE
lines = open(source).read().splitlines()
head = [l for l in lines if l.split()[:1] and not l.split()[0].isdigit() and not l.startswith("#")]
if HALL:
    end = next(int(l.split()[0]) for l in lines if l.split()[1:2] == ["end"])
    hall = next(s["frame"] for s in snapshots(WIN, range(1, end, 5)) if s.get("_manboss_bool"))
    body = cut_at(WIN, hall + 20)
elif FROM:
    body = cut_at(WIN, FROM)
else:
    body = [l for l in lines if l.split()[:1] and l.split()[0].isdigit() and l.split()[1] != "end"]
CUT = max(int(l.split()[0]) for l in body) + 1
LAST = {}  # the snapshot at the start of each second, by frame


def moves(f):
    """The candidate moves of the second that starts at frame f: (name, events)."""
    out = []

    def fire(ev, a, b, skip=()):
        for g in range(a, b, 8):
            if not any(s <= g < e for s, e in skip):
                ev += [(g, "down Z"), (g + 3, "up Z")]

    def aim(ev, a, b):
        for k in AIM:
            ev += [(a, "down " + k), (b, "up " + k)]

    def stand():
        ev = []
        aim(ev, f, f + PIECE - 1)
        fire(ev, f + 1, f + PIECE - 2)
        return ev

    def hop(at):
        ev = stand()
        ev += [(f + at, "down X"), (f + at + 12, "up X")]
        return ev

    def step(way, n):
        ev = [(f, "down " + way), (f + n, "up " + way)]
        if FACE and way != FACE:
            ev += [(f + n + 1, "down " + FACE), (f + n + 2, "up " + FACE)]
        aim(ev, f + n + 3, f + PIECE - 1)
        fire(ev, f + n + 4, f + PIECE - 2)
        return ev

    def duck():
        ev = [(f, "down Down"), (f + PIECE - 2, "up Down")]
        fire(ev, f + 2, f + PIECE - 3)
        return ev

    here = LAST.get(f)
    if here and TARGETS:
        px = here["player"]["x"]
        xs = [e["x"] for e in here["enemies"] if e["class"] in TARGETS]
        for tx in sorted(set(round(x, 1) for x in xs), key=lambda x: abs(x - px))[:3]:
            n = int(abs(tx - px) / SPEED + 0.5)
            if n >= 3:
                out.append((f"to {tx}", step("Right" if tx > px else "Left", min(n, PIECE - 10))))
    out.append(("stand", stand()))
    for at in (0, 10, 20, 30, 40):
        out.append((f"hop{at}", hop(at)))
    for way in ("Left", "Right"):
        for n in (12, 25, 40):
            out.append((f"{way.lower()}{n}", step(way, n)))
    out.append(("duck", duck()))
    return out


def render(events, end):
    ev = sorted(events, key=lambda e: (e[0], e[1].startswith("down")))
    text = ["# eightfronts input 1", "# " + HEADER,
            "# Re-written by tools/bosses/fight_route.py: the way in as it was, the fight searched second by second."]
    return "\n".join(text + head + body + ["%d %s" % e for e in ev] + ["%d end" % end]) + "\n"


def run(events, end, frames, name):
    path = os.path.join(WORK, name + ".txt")
    open(path, "w").write(render(events, end))
    out = subprocess.run([EXE, "--headless", "--assets", os.path.join(ROOT, "assets"), "--replay", path,
                          "--snapshot-at", ",".join(str(x) for x in frames)],
                         capture_output=True, text=True, env=ENV).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


FINAL = {1: "Boss1Controll", 2: "BossMap2Control", 3: "BanDanBossState3", 4: "BossState4Control", 7: "BossState7Controll"}[N]


def fallen(s):
    boss = s.get("boss")
    return s["state"] == "won" or (boss is not None and boss["class"] == FINAL and boss["HpEnemy"] <= 0)


GOALS = TARGETS + (FINAL, "MatTronState4", "MatTronDuoi", "TayQuai", "Boss_Gun1", "Gun_BossMap2")


def progress(s):
    """How far the fight has come: rooms and lights done, the boss in, and the hit points left."""
    hp = sum(e["HpEnemy"] for e in s["enemies"] if e["class"] in GOALS)
    return 10000 * s.get("status_map2", 0) + 1000 * s.get("sinhboss", 0) + (5000 if s.get("boss") else 0) - hp


def alive(snaps, lives):
    return all(s["Mang"] == lives and not s["player"]["checkdie"] for s in snaps if not fallen(s))


base = run([], CUT + 2, [CUT], "base")
LIVES = base[0]["Mang"]
LAST[CUT] = base[0]
chosen, skip, step = [], [0], 0
pool = concurrent.futures.ThreadPoolExecutor(6)
while step < 400:
    f = CUT + PIECE * step
    done = [e for _, e in chosen]
    cands = moves(f)[skip[-1]:]
    flat = [x for e in done for x in e]
    jobs = [pool.submit(run, flat + ev, f + PIECE + AHEAD + 2, list(range(f, f + PIECE + AHEAD, 5)), f"c{step}_{i}")
            for i, (_, ev) in enumerate(cands)]
    found, best = None, None
    for i, job in enumerate(jobs):
        snaps = job.result()
        if not snaps or not alive(snaps, LIVES):
            continue
        won = any(fallen(s) for s in snaps)
        nxt = next((s for s in snaps if s["frame"] == f + PIECE), snaps[-1])
        score = 10 ** 9 if won else progress(nxt)
        if best is None or score > best:
            found, best = (skip[-1] + i, cands[i], won, nxt), score
    if found is not None:
        LAST[f + PIECE] = found[3]
        found = found[:3]
    if found is None:
        if not chosen:
            sys.exit("no way found in the fight")
        chosen.pop()
        skip.pop()
        skip[-1] += 1
        step -= 1
        print("back to second", step, flush=True)
        continue
    i, (name, ev), won = found
    chosen.append((name, ev))
    skip[-1] = i
    skip.append(0)
    step += 1
    print("second", step, name, flush=True)
    if won:
        break
else:
    sys.exit("the fight did not end")

events = [x for _, e in chosen for x in e]
f = CUT + PIECE * step
if AFTER:
    events += [(f + 5, "down " + AFTER), (f + 1500, "up " + AFTER)]
snaps = run(events, f + 1600, list(range(f, f + 1600, 5)), "after")
won = next((s["frame"] for s in snaps if s["state"] == "won" and "PanelWin" in s["panels"]), None)
if won is None:
    sys.exit("the boss fell but the stage was not won: " + json.dumps(snaps[-1])[:300])
if AFTER:
    events = [e for e in events if e != (f + 1500, "up " + AFTER)] + [(won, "up " + AFTER)]
hp = [s for s in run(events, won + 60, list(range(CUT, won, 5)), "check") if s.get("boss")]
open(OUT, "w").write(render(events, won + 60))
print(f"{OUT}: fight from {CUT}, boss down by {f}, won at {won}, end {won + 60}")
