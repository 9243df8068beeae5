#!/usr/bin/env python3
"""Writes tests/replays/full-game.txt: one game from the home screen through all eight stages to the
closing screen and back home, put together from the stages' own win replays (tests/replays/stageN-win.txt).

    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEF_BUILD_TESTS=OFF
    cmake --build build/release -j 6
    python3 tools/fullgame/compose.py build/release/eightfronts            # writes tests/replays/full-game.txt

Run it from the repository root after anything changes how a stage plays (and after re-recording a
stage's win replay). With tools/fullgame/changes.json from the last run it takes two or three minutes;
a stage whose route has to be searched again adds a few minutes each (5 replays run at once).

Stage by stage, the route of stageN-win.txt is moved to the frame where stage N begins in the whole game
(the next button of the last win panel), cut at the frame the stage is won, and the game is replayed
headless (snapshots) to check that the stage is won there too. Each stage draws its random numbers from
the game's seed afresh, but lives, score and the weapon carry over, and the game has only three lives
for eight stages, so the routes are mended:
  - in the base stages each room's piece of the route starts when that room comes in, since a stronger
    weapon clears a room sooner;
  - where the soldier carries weapon M (it fires only while fire is held) the route's presses become a
    hold; the route is tried with and without this, and the one that wins with more lives is kept;
  - the deaths on the way are searched depth first for a small change before each (a hop, a duck, a step,
    a stand firing), each candidate replayed; the first route that wins without a death is kept, or else
    the one left with the most lives;
  - the changes made are written to tools/fullgame/changes.json and tried first in the next run.
Between stages the interstitial of the win panel is closed with Return and the next button pressed; after
stage 8 the next button opens the closing screen and its home button leads home. The script stops with a
message naming the stage when a stage cannot be won; it then writes no replay.

The replay is played with the local ad network filling (its header carries `ads fill`, as the stages' own
win replays do), so each win panel shows its interstitial. To work on a stage's route by hand, set
EF_PREFIX_DIR=<dir>: the game up to each stage's start is written there as prefixN.txt, a replay to which
a route's events (in the whole game's frames) can be added before its end line.
"""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import stages  # noqa: E402  (tools/stages.py: the stage table's rows)

EXE = sys.argv[1] if len(sys.argv) > 1 else "build/release/eightfronts"
ASSETS = "assets"
REPLAYS = "tests/replays"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPLAYS, "full-game.txt")
SEED = 1
WORK = tempfile.mkdtemp()
MAX_TRIES = 1200  # candidates tried per stage
# The changes each stage's route needed in the last run, tried first in the next: tools/fullgame/changes.json.
CHANGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "changes.json")
TAIL = 240  # frames of a route's last fire repeated past its end
JOBS = 5  # candidates replayed at once
STEP = 10  # frames between the snapshots that follow a stage
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
STAGES = stages.count(".")
HEADER = ["# eightfronts input 1",
          "# The whole game from the home screen: stages 1 to %d won in order, each win panel's advert closed" % STAGES,
          "# and its next button pressed, the closing screen, and its home button back to the home screen.",
          "# Written by tools/fullgame/compose.py from the stages' own win replays; run it again, do not edit."]


def log(*a):
    print(*a, file=sys.stderr, flush=True)


def load(path):
    """An input script's seed and its key events as (frame, "down"|"up", key)."""
    seed, events = 1, []
    for line in open(path):
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        if line[0] == "seed":
            seed = int(line[1])
        elif line[0].isdigit() and line[1] in ("down", "up"):
            events.append((int(line[0]), line[1], line[2]))
    return seed, events


def render(events, end, level=None, seed=SEED, header=HEADER):
    # At one frame keys go up before others go down; nothing may come after the end line.
    ev = sorted((e for e in events if e[0] < end), key=lambda e: (e[0], e[1] == "down"))
    # The stages' own replays are recorded with the local ad network filling (ads fill), and so is this one.
    lines = header + ["seed %d" % seed, "ads fill"] + (["level %d" % level] if level else [])
    lines += ["%d %s %s" % e for e in ev] + ["%d end" % end]
    return "\n".join(lines) + "\n"


def run(events, end, frames, level=None, seed=SEED):
    """Replays the events headless and returns the snapshots at the given frames (below end)."""
    fd, path = tempfile.mkstemp(suffix=".txt", dir=WORK)
    with os.fdopen(fd, "w") as f:
        f.write(render(events, end, level, seed))
    frames = sorted(set(f for f in frames if 0 <= f < end))
    out = subprocess.run([EXE, "--headless", "--assets", ASSETS, "--replay", path,
                          "--snapshot-at", ",".join(map(str, frames))],
                         capture_output=True, text=True, env=ENV)
    if out.returncode != 0:
        log(out.stderr)
        sys.exit("the game refused a candidate script (kept in %s)" % path)
    os.unlink(path)
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def first(snaps, cond):
    return next((s for s in snaps if cond(s)), None)


def playing(level):
    return lambda s: s["state"] == "playing" and s["level"] == level


def won(level):
    return lambda s: s["level"] == level + 1 and s["state"] in ("won", "closing", "home")


def find_frame(events, end, lo, hi, cond, level=None, seed=SEED, step=10):
    """The first frame in [lo, hi) whose snapshot meets cond, or None: coarse, then frame by frame."""
    coarse = first(run(events, end, range(lo, hi, step), level, seed), cond)
    if coarse is None:
        return None
    f0 = max(lo, coarse["frame"] - step + 1)
    fine = first(run(events, end, range(f0, coarse["frame"] + 1), level, seed), cond)
    return fine["frame"]


def held_at(events, frame):
    """Keys down at frame (pressed before it and not yet released)."""
    down = {}
    for f, kind, key in sorted(events):
        if f >= frame:
            break
        down[key] = kind == "down"
    return [k for k, d in down.items() if d]


def press(events, frame, key="Return"):
    events.append((frame, "down", key))
    events.append((frame + 1, "up", key))


class Stage:
    """One stage's own win replay: where its play begins, where it is won, and the route in between."""

    def __init__(self, n):
        self.n = n
        path = os.path.join(REPLAYS, "stage%d-win.txt" % n)
        self.seed, self.events = load(path)
        end = max(f for f, _, _ in self.events) + 600
        level = self.level = n if n > 1 else None
        self.start = find_frame(self.events, end, 0, 600, playing(n), level, self.seed, step=5)
        self.win = find_frame(self.events, end, self.start, end, won(n), level, self.seed)
        home_up = min(f for f, kind, key in self.events if key == "Return" and kind == "up")
        self.route = [e for e in self.events if home_up < e[0] < self.win]
        # Should the fight take longer in the whole game, the soldier goes on firing as in its last seconds.
        tail = [e for e in self.route if e[0] >= self.win - TAIL and e[2] == "Z"]
        self.route += [(f + TAIL * k, kind, key) for k in range(1, 6) for f, kind, key in tail]
        if self.seed != SEED:
            log("stage %d: its replay has seed %d, the whole game %d; its route may not hold" % (n, self.seed, SEED))


def place(events, stage, start, route):
    """The events of the whole game with a route of stage (in its own frames) moved to begin at start."""
    shift = start - stage.start
    return events + [(f + shift, k, key) for f, k, key in route]


def play(events, start, until, n):
    """Replays the whole game to frame until; returns (the snapshot at which stage n is won or None, the
    frames at which a life went in it, the frame the game was lost or None)."""
    snaps = run(events, until + 1, range(start, until + 1, STEP))
    w = first(snaps, won(n))
    lost = first(snaps, lambda s: s["state"] in ("losing", "lost"))
    gone, prev = [], None
    for s in snaps:
        if w is not None and s["frame"] > w["frame"]:
            break
        if prev is not None and s["Mang"] < prev["Mang"]:
            gone.append(s["frame"])
        prev = s
    if w is not None and lost is not None and lost["frame"] < w["frame"]:
        w = None
    return w, gone, (lost["frame"] if lost else None)


def apply(route, change):
    """A change (kind, frame, n) to a route in its stage's own frames: a hop, a duck, a step either way, or
    a stand (the soldier stops for n frames and fires, then goes on as before)."""
    kind, at, n = change
    if kind in ("X", "Down", "Left", "Right"):
        return sorted(route + [(at, "down", kind), (at + n, "up", kind)])
    moving = [k for k in held_at(route, at) if k in ("Left", "Right")]
    out = [(f + n if f >= at else f, k, key) for f, k, key in route]
    out += [(at, "up", k) for k in moving] + [(at + n, "down", k) for k in moving]
    out += [e for f in range(at, at + n - 3, 8) for e in ((f, "down", "Z"), (f + 3, "up", "Z"))]
    return sorted(out)


def variants(death):
    """The changes tried before a death, nearest first."""
    for back in (6, 10, 14, 20, 28, 38, 50, 65, 85, 110, 140, 180):
        at = death - back
        yield ("X", at, 4)
        yield ("Down", at, back + 10)
        yield ("Left", at, 12)
        yield ("Right", at, 12)
        yield ("stand", at, 30)
    for back in (30, 60, 120, 240, 360):
        yield ("Left", death - back, 40)
        yield ("Right", death - back, 40)
        yield ("Down", death - back, back + 60)
        yield ("stand", death - back, 90)
        yield ("stand", death - back, 180)


def lets_go(route, frame):
    """The route cut at frame, with every key still held let go there."""
    return [e for e in route if e[0] < frame] + [(frame, "up", key) for key in held_at(route, frame)]


def play_stage(events, stage, start, known):
    """The whole game's events through the win of stage, begun at start, and the changes made to its route.
    The changes known from the last run are tried first. Else the deaths on the way are searched, depth
    first, for a change that avoids each; of the routes that win, the first without a death (or else the
    one left with the most lives) is kept."""
    shift = start - stage.start
    span = stage.win - stage.start + 6 * TAIL
    budget = [MAX_TRIES]
    best = [None]  # (lives at the win, events, win frame, changes)

    def route_of(changes):
        route = sorted(stage.route)
        for ch in changes:
            route = apply(route, ch)
        return route

    def search(changes, kept):
        route = route_of(changes)
        stood = sum(n for kind, _, n in changes if kind == "stand")
        w, gone, lost = play(place(events, stage, start, route), start, start + span + stood, stage.n)
        if w is not None and (best[0] is None or w["Mang"] > best[0][0]):
            f = w["frame"]
            best[0] = (w["Mang"], place(events, stage, start, lets_go(route, f - shift)), f, changes)
            log("stage %d: won with %d lives (deaths at %s) by %s" % (stage.n, w["Mang"], gone, changes))
        if w is not None and not gone:
            return True
        todo = [d for d in gone if all(abs(d - k) > 30 for k in kept)]
        if not todo:
            return False
        d = todo[0]
        before = len([g for g in gone if g <= d + 60])
        def avoids(ch):
            _, gone2, lost2 = play(place(events, stage, start, route_of(changes + [ch])), start, d + 90, stage.n)
            return len([g for g in gone2 if g <= d + 60]) < before and (lost2 is None or lost2 > d + 60)

        tried = list(variants(d - shift))
        with ThreadPoolExecutor(JOBS) as jobs:
            for i in range(0, len(tried), JOBS):
                if budget[0] <= 0:
                    return False
                batch = tried[i:i + JOBS]
                budget[0] -= len(batch)
                for ch, ok in zip(batch, jobs.map(avoids, batch)):
                    if ok:
                        log("stage %d: the death at %d avoided by %s" % (stage.n, d, ch))
                        if search(changes + [ch], kept):
                            return True
        log("stage %d: the death at %d stays" % (stage.n, d))
        return search(changes, kept + [d])

    if known is not None:
        changes = [tuple(ch) for ch in known["changes"]]
        route = route_of(changes)
        stood = sum(n for kind, _, n in changes if kind == "stand")
        w, _, _ = play(place(events, stage, start, route), start, start + span + stood, stage.n)
        if w is not None and w["Mang"] >= known["lives"]:
            return place(events, stage, start, lets_go(route, w["frame"] - shift)), w["frame"], changes, w["Mang"]
        log("stage %d: the changes of the last run no longer hold; searching again" % stage.n)
    search([], [])
    if best[0] is None:
        log("stage %d: not won" % stage.n)
        return None
    return best[0][1], best[0][2], best[0][3], best[0][0]


def key_of(s):
    return (s["status_map2"], s["_manboss_bool"])


def synced(events, stage, start):
    """The route of a stage with rooms, cut into one piece per room (and one for the boss section), each
    piece moved to the frame its room comes in in the whole game: a stronger weapon carried over clears
    a room sooner, and the next room's route must not begin before its room does. In the stage's own
    frames, as the route it replaces; a stage without rooms comes back as it is."""
    shift = start - stage.start
    own = run(stage.events, stage.win + 1, range(stage.start, stage.win + 1, 5), stage.level, stage.seed)
    marks, prev = [], key_of(own[0])
    for s in own:
        if key_of(s) != prev:
            marks.append((s["frame"], key_of(s)))
            prev = key_of(s)
    if not marks:
        return stage.route
    route = sorted(stage.route)
    bounds = [stage.start] + [f for f, _ in marks] + [stage.win + 6 * TAIL]
    placed = []  # in the whole game's frames
    at = start
    for i in range(len(bounds) - 1):
        lo, hi = bounds[i], bounds[i + 1]
        piece = [(f - lo + at, k, key) for f, k, key in route if lo <= f < hi]
        for key in held_at(route, lo):
            piece.append((at, "down", key))
        if i + 1 == len(bounds) - 1:
            placed += piece
            break
        want = marks[i][1]
        # The piece with its fire repeated, in case the room takes longer here.
        tail = [e for e in piece if e[0] >= at + (hi - lo) - TAIL and e[2] == "Z"]
        longer = piece + [(f + TAIL * k, kind, key) for k in range(1, 4) for f, kind, key in tail]
        limit = at + (hi - lo) + 3 * TAIL
        nxt = find_frame(events + placed + longer, limit + 1, at, limit,
                         lambda s, want=want: key_of(s) == want)
        if nxt is None:
            log("stage %d: room %s does not come in; its route is left as it was" % (stage.n, want))
            return stage.route
        piece = lets_go(sorted(longer), nxt)
        placed += piece
        at = nxt
    log("stage %d: its route follows its rooms (in its own replay they come in at %s)" %
        (stage.n, [f for f, _ in marks]))
    return sorted((f - shift, k, key) for f, k, key in placed)


def m_proof(events, stage, start, route):
    """Weapon M fires only while fire is held (its first shot a quarter second after the press), so the
    quick presses a route fires the other weapons with do nothing with it. Wherever the whole game has
    the soldier carrying M, the route's presses are merged into one long hold; the plain gun and the
    others keep their presses."""
    shift = start - stage.start
    span = stage.win - stage.start + 6 * TAIL
    for _ in range(3):
        snaps = run(place(events, stage, start, route), start + span + 1, range(start, start + span + 1, 5))
        spans, open_at = [], None
        for sn in snaps:
            if sn["state"] != "playing":
                break
            m = sn["player"]["_bulletIndex"] == 1
            if m and open_at is None:
                open_at = sn["frame"] - shift
            if not m and open_at is not None:
                spans.append((open_at, sn["frame"] - shift))
                open_at = None
        if open_at is not None:
            spans.append((open_at, snaps[-1]["frame"] - shift))
        spans = [(a, b) for a, b in spans if any(a <= f < b and key == "Z" for f, _, key in route)]
        if not spans:
            return route
        out = [e for e in route if not (e[2] == "Z" and any(a <= e[0] < b for a, b in spans))]
        for a, b in spans:
            presses = [f for f, k, key in route if key == "Z" and k == "down" and a <= f < b]
            if presses:
                out += [(presses[0], "down", "Z"), (b, "up", "Z")]
        log("stage %d: fire held through weapon M's stretches %s" % (stage.n, spans))
        route = sorted(out)
    return route


def compose():
    known = json.load(open(CHANGES)) if os.path.exists(CHANGES) else {}
    found = {}
    events = []
    press(events, 10)  # the start button of the home panel
    start = None
    for n in range(1, STAGES + 1):
        stage = Stage(n)
        if start is None:
            start = stage.start  # stage 1 begins as in its own replay: same home press, same title card
        if os.environ.get("EF_PREFIX_DIR"):  # the game up to this stage's start, to work on its route by hand
            with open(os.path.join(os.environ["EF_PREFIX_DIR"], "prefix%d.txt" % n), "w") as f:
                f.write(render(events, start + 1))
        # The route as it is (rooms followed), and with fire held where weapon M is carried: the one that
        # wins with more lives is kept.
        route = synced(events, stage, start)
        lives0 = run(events, start + 2, [start])[0]["Mang"]
        result = None
        k = known.get(str(n))
        bases = ("held", "as recorded")
        if k is not None and k.get("base") == "as recorded":
            bases = bases[::-1]  # the last run's first
        for base in bases:
            stage.route = m_proof(events, stage, start, route) if base == "held" else route
            got = play_stage(events, stage, start, k if k and k.get("base") == base else None)
            if got is not None and (result is None or got[3] > result[3]):
                result = got + (base,)
            if result is not None and (result[3] >= lives0 or (k is not None and k.get("base") == base)):
                break  # no life lost, or the last run's route still holds
        if result is None:
            log("stage %d: not won" % n)
            sys.exit(1)
        events, won_at, changes, _, base = result
        snap = run(events, won_at + 2, [won_at])[0]
        found[str(n)] = {"lives": snap["Mang"], "base": base, "changes": changes}
        with open(CHANGES, "w") as f:
            json.dump(found | {k: v for k, v in known.items() if int(k) > n}, f, indent=1)
        log("stage %d won at frame %d: score %d, lives %d, weapon %d" %
            (n, won_at, snap["Score"], snap["Mang"], snap["player"]["_bulletIndex"]))
        if n == STAGES:
            press(events, won_at + 120)  # the next button: the closing screen
            press(events, won_at + 420)  # its home button
            return events, won_at + 480
        # The win panel's interstitial opens once the next title has typed itself; Return closes it.
        ad = find_frame(events, won_at + 400, won_at, won_at + 400, lambda s: s["ad"] is not None)
        if ad is not None:
            press(events, ad + 30)
            nxt = ad + 60
        else:
            nxt = won_at + 150
        press(events, nxt)
        start = find_frame(events, nxt + 30, nxt, nxt + 30, playing(n + 1), step=1)
        if start is None:
            log("stage %d: the next button did not start stage %d" % (n, n + 1))
            sys.exit(1)


def main():
    events, end = compose()
    snaps = run(events, end, [end - 1])
    if not snaps or snaps[-1]["state"] != "home":
        log("the whole game does not end at home: %s" % (snaps[-1]["state"] if snaps else "no snapshot"))
        sys.exit(1)
    with open(OUT, "w") as f:
        f.write(render(events, end))
    log("wrote %s (%d frames)" % (OUT, end))


if __name__ == "__main__":
    main()
