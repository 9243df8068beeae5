#!/usr/bin/env python3
"""Writes the corridor macros of assets/sprites/stage2.txt: the base room seen from behind the soldier,
in one-point perspective, as rows and columns of spritegen commands. Run it and paste its output over
the block between the CORRIDOR markers (python3 tools/stage2art/corridor.py). With "stage4" it writes
stage 4's corridor for assets/sprites/stage4.txt: the same room in the deeper base's colours (warm
greys, amber warning light, violet reactor glow) with pipes along its walls and hazard stripes.
"""
import sys

W, H = 440, 270
# The far wall in sprite pixels (the room's world x -2.6..2.6, y -0.3..2.2 with the sprite centred).
FL, FR, FT, FB = 150, 289, 76, 143


LOOKS = {
    # ceiling, floor, walls, floor line, its lit edge, ceiling strip, its light, its hot core,
    # wall rib, its lit edge, doorway, doorway post
    "stage2": dict(ceiling="L", floor="n", wall="N", line="f", line_lit="T", strip="l", light="x", hot="w",
                   rib="n", rib_lit="M", door="N", post="f", top="T"),
    "stage4": dict(ceiling="N", floor="n", wall="j", line="k", line_lit="Y", strip="k", light="U", hot="u",
                   rib="k", rib_lit="Q", door="k", post="Y", top="o"),
}
LOOK = LOOKS[sys.argv[1] if len(sys.argv) > 1 else "stage2"]


def lerp(a, b, t):
    return a + (b - a) * t


def corridor():
    out = ["macro corridor"]
    # ceiling: rows above the far wall, between the two ceiling edges
    for y in range(0, FT):
        t = y / FT
        x0 = round(lerp(0, FL, t))
        x1 = round(lerp(W - 1, FR, t))
        out.append(f"line {LOOK['ceiling']} {x0} {y} {x1} {y}")
    # floor: rows below the far wall
    for y in range(FB + 1, H):
        t = (H - 1 - y) / (H - 1 - FB)
        x0 = round(lerp(0, FL, t))
        x1 = round(lerp(W - 1, FR, t))
        out.append(f"line {LOOK['floor']} {x0} {y} {x1} {y}")
    # side walls: columns left and right of the far wall, between ceiling and floor edges
    for x in range(0, FL):
        t = x / FL
        y0 = round(lerp(0, FT, t))
        y1 = round(lerp(H - 1, FB, t))
        out.append(f"line {LOOK['wall']} {x} {y0} {x} {y1}")
        xr = W - 1 - x
        out.append(f"line {LOOK['wall']} {xr} {y0} {xr} {y1}")
    out.append("end")
    return out


def depth_rows(phase, count=6):
    # where transverse lines cross the floor (and the ceiling), nearer ones further apart
    rows = []
    for k in range(count):
        d = (k + phase) / count
        rows.append(d * d)
    return rows


def bands(name, phase):
    out = [f"macro {name}"]
    for t in depth_rows(phase):
        # floor line
        y = round(FB + 2 + t * (H - 3 - FB))
        x0 = round(lerp(FL, 0, (y - FB) / (H - 1 - FB)))
        x1 = W - 1 - x0
        out.append(f"line {LOOK['line']} {x0} {y} {x1} {y}")
        if t > 0.25:
            out.append(f"line {LOOK['line_lit']} {x0 + 2} {y + 1} {x1 - 2} {y + 1}")
        # ceiling light strip
        yc = round(FT - 2 - t * (FT - 2))
        xc0 = round(lerp(FL, 0, (FT - yc) / FT))
        xc1 = W - 1 - xc0
        mid = (xc0 + xc1) // 2
        half = max(3, round((xc1 - xc0) * 0.18))
        out.append(f"line {LOOK['strip']} {xc0} {yc} {xc1} {yc}")
        out.append(f"line {LOOK['light']} {mid - half} {yc} {mid + half} {yc}")
        if t > 0.2:
            out.append(f"line {LOOK['hot']} {mid - half // 2} {yc} {mid + half // 2} {yc}")
        # wall ribs, left and right, at the same depth
        xl = round(lerp(FL, 0, t))
        ytop = round(lerp(FT, 0, t))
        ybot = round(lerp(FB, H - 1, t))
        out.append(f"line {LOOK['rib']} {xl} {ytop} {xl} {ybot}")
        out.append(f"line {LOOK['rib']} {W - 1 - xl} {ytop} {W - 1 - xl} {ybot}")
        if t > 0.3:
            out.append(f"line {LOOK['rib_lit']} {xl + 1} {ytop + 1} {xl + 1} {ybot - 1}")
            out.append(f"line {LOOK['rib_lit']} {W - 2 - xl} {ytop + 1} {W - 2 - xl} {ybot - 1}")
    out.append("end")
    return out


def side_openings():
    # a doorway in each side wall, halfway down the corridor, drawn column by column in perspective
    out = ["macro sideopenings"]
    x0, x1 = 56, 88
    for x in range(x0, x1 + 1):
        t = x / FL
        yt = lerp(0, FT, t)
        yb = lerp(H - 1, FB, t)
        top = round(yt + 0.24 * (yb - yt))
        bottom = round(yb - 0.01 * (yb - yt))
        edge = x in (x0, x1)
        for cx in (x, W - 1 - x):
            out.append(f"line {'k' if edge else LOOK['door']} {cx} {top} {cx} {bottom}")
            out.append(f"pixel {LOOK['top']} {cx} {top - 1}")
            if not edge and (x - x0) % 2 == 0:
                out.append(f"dither k {cx} {top + 1} 1 {bottom - top - 1} 50")
        # the door frame's far post catches the light
        if x == x1:
            out.append(f"line {LOOK['post']} {x + 1} {top} {x + 1} {bottom}")
            out.append(f"line {LOOK['post']} {W - 2 - x} {top} {W - 2 - x} {bottom}")
    out.append("end")
    return out


def wall_pipes():
    # stage 4: two pipes along each side wall, running to the far wall in perspective, and hazard
    # stripes along the foot of the walls
    out = ["macro wallpipes"]
    for s, colour, shade in ((0.18, "M", "n"), (0.24, "n", "k")):
        y_far = round(FT + s * (FB - FT))
        y_near = round(s * (H - 1))
        out.append(f"line {colour} 0 {y_near} {FL - 1} {y_far}")
        out.append(f"line {shade} 0 {y_near + 1} {FL - 1} {y_far + 1}")
        out.append(f"line {colour} {W - 1} {y_near} {FR + 1} {y_far}")
        out.append(f"line {shade} {W - 1} {y_near + 1} {FR + 1} {y_far + 1}")
    for x in range(0, FL, 2):
        t = x / FL
        yb = round(lerp(H - 1, FB, t))
        colour = "Y" if (x // 6) % 2 == 0 else "k"
        for cx in (x, W - 1 - x):
            out.append(f"line {colour} {cx} {yb - 5} {cx} {yb - 2}")
    out.append("end")
    return out


look = sys.argv[1] if len(sys.argv) > 1 else "stage2"
lines = ["# CORRIDOR (written by tools/stage2art/corridor.py%s)" % ("" if look == "stage2" else " " + look)]
lines += corridor()
for i, phase in enumerate((0.0, 1 / 3, 2 / 3)):
    lines += bands(f"bands{i}", phase)
lines += side_openings()
if look == "stage4":
    lines += wall_pipes()
lines.append("# END CORRIDOR")
print("\n".join(lines))
