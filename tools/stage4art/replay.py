#!/usr/bin/env python3
"""Writes tests/replays/stage4-win.txt from win.json (the frames at which each room, the hall and the boss
come in): python3 tools/stage4art/replay.py tools/stage4art/win.json > tests/replays/stage4-win.txt.
The soldier stands left of the middle, fires, and ducks whenever a shot of the room is due to arrive.
The shipped replay is now searched by tools/bosses/fight_route.py (from:300), since the high cores take
only standing shots and the boss drops bombs that ducking does not dodge."""
import json, math, os, sys
A = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'templates') + '/'
cfg = json.load(open(sys.argv[1]))   # {"rooms": [start frames...], "boss": frame or null, "bossSpawn": frame or null, "end": N}
PX = -4.2
ev = []
def hold(f0, f1, key): ev.append((f0, 'down', key)); ev.append((f1, 'up', key))
def tap(f, key, h=3): hold(f, f + h, key)

def walk(obj, acc=(0.0, 0.0)):
    yield obj, acc
    for c in obj.get('children', []):
        p = c.get('position', [0, 0])
        yield from walk(c, (acc[0] + p[0], acc[1] + p[1]))

def threats(k):
    t = json.load(open(A + f'Cua{k}.json'))
    low = False; out = []
    for o, (x, y) in walk(t):
        for c in o.get('components', []):
            if c['class'] == 'NenCua': low = c['cuathap']
            if c['class'] == 'MatthanBanDan': out.append(('eye', x, y + 0.25, 0.0))
            if c['class'] == 'enemyState4':
                sx = x - 1 if x > 0 else x + 1
                out.append(('rifle', sx, y, c['Time']))
    return low, out

def arrival(sx, sy, tx, ty): return math.hypot(tx - sx, ty - sy) / 2.5

def fire_between(f0, f1, windows, period=8):
    f = f0
    while f < f1:
        if not any(a - 2 <= f <= b for a, b in windows): tap(f, 'Z')
        f += period

rooms = cfg['rooms']
hold(260, 316, 'Left')
for i, start in enumerate(rooms):
    k = i + 1
    stop = rooms[i + 1] - 30 if i + 1 < len(rooms) else (cfg['boss'] - 30 if cfg.get('boss') else cfg['end'] - 5)
    f0 = max(start, 320)
    low, th = threats(k)
    if low:
        hold(f0, stop, 'Down')
        fire_between(f0 + 4, stop - 4, [])
        continue
    wins = []
    for kind, sx, sy, tm in th:
        shots = [2.2 * n for n in range(1, 40)] if kind == 'eye' else [tm + 3.0, tm + 4.0]
        for s in shots:
            a = start + int((s + arrival(sx, sy, PX, -3.51)) * 60)
            wins.append((a - 28, a + 22))
    wins = [w for w in wins if w[1] > f0 and w[0] < stop]
    wins.sort()
    merged = []
    for a, b in wins:
        if merged and a <= merged[-1][1] + 6: merged[-1] = (merged[-1][0], max(b, merged[-1][1]))
        else: merged.append((a, b))
    for a, b in merged: hold(max(a, f0), min(b, stop), 'Down')
    fire_between(f0, stop, merged)

B = cfg.get('boss')
if B:
    # lamps at -5.5, 0, 5.5: stand under each and fire up
    hold(B + 10, B + 28, 'Left')            # -4.2 -> -5.5
    fire_between(B + 40, B + 200, [])
    hold(B + 210, B + 283, 'Right')         # -> 0
    fire_between(B + 295, B + 455, [])
    hold(B + 465, B + 538, 'Right')         # -> 5.5
    fire_between(B + 550, B + 700, [])
    S = cfg.get('bossSpawn')
    if S:
        hold(S + 10, S + 83, 'Left')        # back to 0 under the boss
        wins = [(S + 120 * n + 96, S + 120 * n + 160) for n in range(1, 60)]
        for a, b in wins:
            if a < cfg['end'] - 10: hold(a, min(b, cfg['end'] - 10), 'Down')
        fire_between(S + 95, cfg['end'] - 10, wins)

ev.sort(key=lambda e: (e[0], e[1] == 'down'))
print('# eightfronts input 1')
for l in cfg.get('head', []): print('# ' + l)
print('seed 1'); print('level 4')
print('10 down Return   # start on the home panel'); print('11 up Return')
last = 0
for f, a, k in ev:
    print(f'{f} {a} {k}'); last = max(last, f)
print(f"{max(cfg['end'], last + 1)} end")
