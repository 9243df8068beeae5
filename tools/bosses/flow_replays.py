#!/usr/bin/env python3
"""Writes the flow replays that follow a stage's boss fight from the stages' win replays:
  stage4-outro-pause.txt: stage4-win.txt with Escape, Return, Left and Return pressed while the boss's
    outro runs (the figure rises), 280 frames after its fatal hit;
  stage3-lost-then-core-falls.txt: stage3-win.txt's fight until the core is nearly down, after which the
    soldier stands still and loses his lives; just before the last goes he fires a burst, its moment searched
    so that the shots still in flight as he dies bring the core down within half a second.

    python3 tools/bosses/flow_replays.py build/release/eightfronts
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

EXE = sys.argv[1]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
REPLAYS = os.path.join(ROOT, "tests", "replays")
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
WORK = tempfile.mkdtemp()


def read(name):
    lines = open(os.path.join(REPLAYS, name)).read().splitlines()
    head = [l for l in lines if l.split()[:1] and not l.split()[0].isdigit() and not l.startswith("#")]
    events = [(int(l.split()[0]), " ".join(l.split("#")[0].split()[1:]))
              for l in lines if l.split()[:1] and l.split()[0].isdigit()]
    end = next(f for f, e in events if e == "end")
    return head, [(f, e) for f, e in events if e != "end"], end


def render(comment, head, events, end):
    ev = sorted(events, key=lambda e: (e[0], e[1].startswith("down")))
    return "\n".join(["# eightfronts input 1"] + ["# " + c for c in comment] + head +
                     ["%d %s" % e for e in ev] + ["%d end" % end]) + "\n"


def snaps(text, frames, name):
    path = os.path.join(WORK, name + ".txt")
    open(path, "w").write(text)
    out = subprocess.run([EXE, "--headless", "--assets", os.path.join(ROOT, "assets"), "--replay", path,
                          "--snapshot-at", ",".join(str(f) for f in frames)], capture_output=True, text=True,
                         env=ENV).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


def boss_hp(s, cls):
    return next((e["HpEnemy"] for e in s["enemies"] if e["class"] == cls), None)


# Stage 4: pause pressed in the outro.
head, events, end = read("stage4-win.txt")
s4 = snaps(render([], head, events, end), range(5, end, 5), "s4")
hit = next(s["frame"] for s in s4 if s.get("boss") and s["boss"]["HpEnemy"] <= 0)
extra = [(hit + 280, "down Escape"), (hit + 281, "up Escape"), (hit + 310, "down Return"), (hit + 311, "up Return"),
         (hit + 350, "down Left"), (hit + 351, "up Left"), (hit + 360, "down Return"), (hit + 361, "up Return")]
comment = ["Stage 4 won as stage4-win.txt plays it, with Escape, Return, Left and Return pressed while the boss",
           "falls: once the win has begun the game takes no pause, so nothing sends it home half-way and the stage",
           f"ends on its win panel (the presses at {hit + 280} to {hit + 361}, the fatal hit at {hit})."]
open(os.path.join(REPLAYS, "stage4-outro-pause.txt"), "w").write(render(comment, head, events + extra, end + 100))
print("stage4-outro-pause: fatal hit at", hit)

# Stage 3: the last life lost with the core's last hits in flight.
head, events, end = read("stage3-win.txt")
s3 = snaps(render([], head, events, end), range(5, end, 5), "s3")
arrive = next(s["frame"] for s in s3 if s.get("boss"))
zero = next(s["frame"] for s in s3 if s.get("boss") and s["boss"]["HpEnemy"] <= 0)


def still_from(t):
    """The fight's events before t, every key but Up let go at t, Up held from there on."""
    kept = [(f, e) for f, e in events if f < t]
    held = set()
    for f, e in kept:
        k = e.split()
        held.add(k[1]) if k[0] == "down" else held.discard(k[1])
    ev = kept + [(t, "up " + k) for k in sorted(held) if k != "Up"]
    if "Up" not in held:
        ev.append((t, "down Up"))
    return ev


# From the frame the core is nearly down he stops firing; his lives go one by one, and just before the
# last goes he fires a short burst, which is still on its way when it does.
near = next(s["frame"] for s in s3 if s["frame"] >= arrive and boss_hp(s, "BanDanBossState3") is not None
            and boss_hp(s, "BanDanBossState3") <= 2)
base = still_from(near)
idle = snaps(render([], head, base, near + 4000), range(near, near + 4000, 2), "idle")
last = next(x["frame"] for x in idle if x["Mang"] == 0)
hp = boss_hp(next(x for x in idle if x["frame"] == last), "BanDanBossState3")


def attempt(lead):
    ev = base + [x for g in range(last - lead, last - lead + 8 * (hp + 2), 8) for x in ((g, "down Z"), (g + 3, "up Z"))]
    s = snaps(render([], head, ev, last + 600), range(near, last + 600, 2), f"l{lead}")
    lost = next((i for i, x in enumerate(s) if x["Mang"] == 0), None)
    if lost is None or boss_hp(s[lost], "BanDanBossState3") is None:
        return lead, None, ev
    after = s[min(lost + 15, len(s) - 1)]
    if boss_hp(after, "BanDanBossState3") is not None or any(x["level"] != 3 or "PanelWin" in x["panels"] for x in s):
        return lead, None, ev
    done = next((x["frame"] for x in s[lost:] if x["state"] == "lost" and x["panels"] == ["PanelLose"]), None)
    return near, (s[lost]["frame"], done), ev


with concurrent.futures.ThreadPoolExecutor(6) as pool:
    for t, found, ev in pool.map(attempt, range(2, 90, 2)):
        if found and found[1]:
            comment = ["Stage 3 as stage3-win.txt plays it until the boss, where the soldier stops dodging and keeps firing up:",
                       "his last life is lost while his shots are still on their way, and they bring the core down. The stage",
                       f"is lost all the same: no exit, no win, the loss panel on stage 3 (he stands still from {t} with",
                       f"the core nearly down, and fires a last burst just before his last life goes at {found[0]})."]
            ev = [(f, e) for f, e in ev if f < found[1] + 30]
            open(os.path.join(REPLAYS, "stage3-lost-then-core-falls.txt"), "w").write(
                render(comment, head, ev, found[1] + 60))
            print("stage3-lost-then-core-falls: still from", t, "last life at", found[0])
            break
    else:
        sys.exit("no frame found for stage3-lost-then-core-falls")
