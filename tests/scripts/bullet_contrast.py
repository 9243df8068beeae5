#!/usr/bin/env python3
"""Every bullet stands out from the backgrounds of every stage it flies in.

A bullet is a bright core inside a dark one-pixel outline: it reads against a background colour when
its core or its outline has a contrast of at least 3:1 with it (WCAG relative luminance, each part's
pixels averaged in linear light). A stage's background colours are the colours of the tiles its map
lays (weighted by how much of the map each covers) or of its room pictures; a colour under 1% of them
is a highlight and is left out.   usage: bullet_contrast.py ASSETS_DIR [--report]"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pngcheck import read_png  # noqa: E402
import stages  # noqa: E402  (tools/stages.py: the stage table's rows)

MIN_CONTRAST = 3.0
MIN_SHARE = 0.01

# The player's shots fly in every stage, and so does the plain enemy round.
EVERYWHERE = ["effects/bullet_player", "bullets/bullet_m", "bullets/bullet_l", "bullets/bullet_f",
              "bullets/bullet_s", "effects/bullet_enemy", "effects/bullet_enemy2"]
# The stages' own enemy shots.
OWN = {2: ["stage2/shell1", "stage2/shell2"],
       3: ["stage3/shell3a", "stage3/shell3b", "stage3/grenade1", "stage3/grenade2"],
       4: ["stage4/shell4_1", "stage4/shell4_2"],
       5: ["stage5/shell1", "stage5/shell2"],
       6: ["stage6/fire1", "stage6/fire2", "stage6/ball1", "stage6/ball2"],
       8: ["stage8/spit1", "stage8/spit2"]}
# The base stages are drawn from room pictures (their Background template's sprite) instead of a tile map.
ROOMS = {2: "Background2", 4: "Background4"}


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


class Images:
    def __init__(self, assets):
        self.assets = assets
        self.cache = {}

    def pixels(self, path):
        if path not in self.cache:
            w, h, ch, rows = read_png(path)
            self.cache[path] = (w, h, ch, rows)
        return self.cache[path]

    def rect(self, path, x, y, w, h):
        """The opaque pixels of a rectangle: {(x, y): (r, g, b)}."""
        iw, ih, ch, rows = self.pixels(path)
        out = {}
        for yy in range(y, y + h):
            row = rows[yy]
            for xx in range(x, x + w):
                p = row[xx * ch:(xx + 1) * ch]
                if ch == 4 and p[3] < 128:
                    continue
                out[(xx - x, yy - y)] = tuple(p[:3])
        return out

    def frame(self, ref):
        sheet, name = ref.split("/")
        atlas = json.load(open(os.path.join(self.assets, "sprites", sheet + ".json")))
        f = atlas["frames"][name]
        return self.rect(os.path.join(self.assets, "sprites", atlas["image"]), f["x"], f["y"], f["w"], f["h"])


def bullet_parts(pixels):
    """The luminance of the outline (opaque pixels beside a transparent one: their median, so that a
    spark on the rim does not count as outline) and the mean luminance of the core."""
    edge, core = [], []
    for (x, y), rgb in pixels.items():
        beside = [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
        (edge if any(p not in pixels for p in beside) else core).append(luminance(rgb))
    if not core:
        core = edge
    edge.sort()
    return edge[len(edge) // 2], sum(core) / len(core)


def stage_backgrounds(images, assets, stage):
    counts = {}
    if stage in ROOMS:
        template = json.load(open(os.path.join(assets, "templates", ROOMS[stage] + ".json")))
        ref = next(c["sprite"] for c in template["components"] if "sprite" in c)
        for rgb in images.frame(ref).values():
            counts[rgb] = counts.get(rgb, 0) + 1
    else:
        path = os.path.join(assets, "stages", "stage%d.tmj" % stage)
        m = json.load(open(path))
        ts_path = os.path.normpath(os.path.join(os.path.dirname(path), m["tilesets"][0]["source"]))
        ts = json.load(open(ts_path))
        image = os.path.join(os.path.dirname(ts_path), ts["image"])
        first = m["tilesets"][0]["firstgid"]
        uses = {}

        def walk(layers):
            for layer in layers:
                if layer["type"] == "group":
                    walk(layer["layers"])
                elif layer["type"] == "tilelayer":
                    for gid in layer["data"]:
                        if gid:
                            uses[gid - first] = uses.get(gid - first, 0) + 1
        walk(m["layers"])
        size, cols = ts["tilewidth"], ts["columns"]
        for tile, n in uses.items():
            for rgb in images.rect(image, (tile % cols) * size, (tile // cols) * size, size, size).values():
                counts[rgb] = counts.get(rgb, 0) + n
    total = sum(counts.values())
    return {rgb: n / total for rgb, n in counts.items() if n / total >= MIN_SHARE}


def main():
    assets = sys.argv[1]
    report = "--report" in sys.argv
    images = Images(assets)
    failures = []
    for stage in range(1, stages.count(os.path.join(assets, "..")) + 1):
        backgrounds = stage_backgrounds(images, assets, stage)
        worst_line = []
        for ref in EVERYWHERE + OWN.get(stage, []):
            edge, core = bullet_parts(images.frame(ref))
            worst, against = None, None
            for rgb in backgrounds:
                bg = luminance(rgb)
                c = max(contrast(edge, bg), contrast(core, bg))
                if worst is None or c < worst:
                    worst, against = c, rgb
            worst_line.append("%s %.1f" % (ref.split("/")[1], worst))
            if worst < MIN_CONTRAST:
                failures.append("stage %d: %s has %.2f:1 against #%02x%02x%02x (at least %.0f:1)"
                                % (stage, ref, worst, *against, MIN_CONTRAST))
        if report:
            print("stage %d (%d colours): %s" % (stage, len(backgrounds), ", ".join(worst_line)))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
