#!/usr/bin/env python3
"""Makes a contact sheet of a stage: four moments of its win replay side by side, in one PNG.

    python3 tools/contact/sheet.py build/release/eightfronts STAGE OUT.png [FRAME FRAME FRAME FRAME]

Without frames it takes four moments spread over the replay (a tenth, two fifths, seven and nine tenths
of it). Each moment is the game's own 480x270 picture (--headless --screenshot); the sheet is
960x540 with a dark line between the pictures. Run from the repository root."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "scripts"))
from pngcheck import read_png  # noqa: E402

W, H, GAP = 480, 270, 2


def replay_length(path):
    last = 0
    for line in open(path):
        parts = line.split()
        if parts and parts[0].isdigit():
            last = int(parts[0])
    return last


def shot(exe, replay, frame, out):
    subprocess.run([exe, "--headless", "--replay", replay, "--frames", str(frame), "--screenshot", out],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    w, h, ch, rows = read_png(out)
    if (w, h) != (W, H):
        raise SystemExit("%s: %dx%d, not %dx%d" % (out, w, h, W, H))
    return [bytes(b for i in range(w) for b in row[i * ch:i * ch + 3]) for row in rows]


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    exe, stage, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    replay = "tests/replays/stage%d-win.txt" % stage
    frames = [int(a) for a in sys.argv[4:8]]
    if not frames:
        n = replay_length(replay)
        frames = [n // 10, n * 2 // 5, n * 7 // 10, n * 9 // 10]
    with tempfile.TemporaryDirectory() as tmp:
        pictures = [shot(exe, replay, f, os.path.join(tmp, "%d.png" % f)) for f in frames]
    width, height = 2 * W + GAP, 2 * H + GAP
    dark = b"\x10\x10\x18"
    rows = []
    for top in (0, 1):
        for y in range(H):
            rows.append(pictures[2 * top][y] + dark * GAP + pictures[2 * top + 1][y])
        if top == 0:
            rows += [dark * width] * GAP
    write_png(out, width, height, rows)
    print("%s: stage %d at frames %s" % (out, stage, ", ".join(map(str, frames))))


if __name__ == "__main__":
    main()
