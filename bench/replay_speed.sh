#!/usr/bin/env bash
# The whole run of every stage's win replay, process start to exit, headless and as fast as it goes: the
# median wall and processor times of several runs and the replay's length in play as a multiple of each
# (4,000x is the aim; on a machine busy with other work read the processor time), and beside a second
# build (the previous one) the same figures and the ratio of the two, pair by pair so that a machine whose
# speed drifts compares fairly. The first line is launch to the first step alone ("--frames 1").
#   bash bench/replay_speed.sh [eightfronts-exe] [previous-exe] [runs]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/release/eightfronts}
previous=${2:-}
runs=${3:-9}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
python3 - "$root" "$exe" "$previous" "$runs" <<'PY'
import glob, os, statistics, subprocess, sys, tempfile, time

root, exe, previous, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
exes = [exe] + ([previous] if previous else [])

def frames(script):
    for line in open(script):
        parts = line.split()
        if len(parts) >= 2 and parts[1] == "end":
            return int(parts[0])
    return 0

# The wall time of one run, and its processor time (user and system) for a machine shared with other
# work, where a run waits for a processor as long as it runs.
def once(program, args):
    with tempfile.TemporaryDirectory() as settings:
        t0 = time.perf_counter()
        child = subprocess.Popen([program, "--headless", "--assets", os.path.join(root, "assets"),
                                  "--settings", settings] + args,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        return time.perf_counter() - t0, usage.ru_utime + usage.ru_stime

cases = [("launch to first step", ["--frames", "1"], 0)]
for script in sorted(glob.glob(os.path.join(root, "tests/replays/stage*-win.txt"))):
    cases.append((os.path.basename(script)[:-4], ["--replay", script], frames(script)))

for name, args, n in cases:
    for program in exes:
        once(program, args)  # warm-up: the files in the page cache
    walls = {p: [] for p in exes}
    cpus = {p: [] for p in exes}
    pairs = []
    for _ in range(runs):
        t = [once(p, args) for p in exes]
        for p, (wall, cpu) in zip(exes, t):
            walls[p].append(wall)
            cpus[p].append(cpu)
        if previous:
            pairs.append(t[0][1] / t[1][1])
    line = f"{name:21s}"
    for p in exes:
        wall, cpu = statistics.median(walls[p]), statistics.median(cpus[p])
        line += f" | wall {wall * 1000:6.1f} ms cpu {cpu * 1000:6.1f} ms"
        if n:
            line += f" = {n / 60.0 / wall:5.0f}x / {n / 60.0 / cpu:5.0f}x real time"
    if previous:
        line += f" | cpu this/previous {statistics.median(pairs):.2f}"
    print(line, flush=True)
PY
