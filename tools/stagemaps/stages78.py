#!/usr/bin/env python3
"""Writes assets/stages/stage7.tmj (the fortress), stage8.tmj (the hive) and closing.tmj.

The maps are plain Tiled 1.8 files and can be edited in Tiled afterwards; this script is how their
first layout was laid down, one stretch at a time. Run from the repository root."""
import json
import re

U = 27  # pixels per tile and per world unit
H = 10  # rows


class Map:
    def __init__(self, width, tileset):
        self.w = width
        self.tileset = tileset
        self.layers = {}
        self.next_id = 1
        self.objects = {}

    def layer(self, name):
        if name not in self.layers:
            self.layers[name] = [0] * (self.w * H)
        return self.layers[name]

    def put(self, name, x, y, tile):
        if 0 <= x < self.w and 0 <= y < H:
            self.layer(name)[y * self.w + x] = tile + 1 if tile is not None else 0

    def row(self, name, x0, x1, y, tile):
        for x in range(x0, x1):
            self.put(name, x, y, tile)

    def obj(self, group, **o):
        o.setdefault("name", "")
        o.setdefault("rotation", 0)
        o.setdefault("visible", True)
        for k in ("x", "y", "width", "height"):
            if k in o:
                o[k] = round(o[k], 3)
        if "properties" in o:
            o["properties"].sort(key=lambda p: p["name"])  # Tiled keeps properties by name
        o["id"] = self.next_id
        self.next_id += 1
        self.objects.setdefault(group, []).append(o)
        return o

    def rect(self, group, kind, x, y, w, h, **extra):
        return self.obj(group, type=kind, x=x * U, y=y * U, width=w * U, height=h * U, **extra)

    def place(self, group, name, template, x, y, **props):
        o = self.obj(group, name=name, template="templates/%s.tj" % template, x=round(x * U, 1), y=round(y * U, 1))
        if props:
            o["properties"] = [prop(k, v) for k, v in sorted(props.items())]
        return o

    def tilelayer(self, name, props):
        return {"data": self.layer(name), "height": H, "id": 0, "name": name, "opacity": 1,
                "type": "tilelayer", "visible": True, "width": self.w, "x": 0, "y": 0,
                "properties": [prop(k, v) for k, v in sorted(props.items())]}

    def objlayer(self, name, behaviours=True):
        l = {"draworder": "topdown", "id": 0, "name": name, "objects": self.objects.get(name, []),
             "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0}
        if behaviours:
            l["properties"] = [prop("behaviours", "LoadMapControll")]
        return l

    def write(self, path, groups):
        layers = []
        for gname, children, props in groups:
            layers.append({"id": 0, "layers": children, "name": gname, "opacity": 1,
                           "properties": [prop(k, v) for k, v in sorted(props.items())],
                           "type": "group", "visible": True, "x": 0, "y": 0})
        lid = 1
        def number(ls):
            nonlocal lid
            for l in ls:
                l["id"] = lid
                lid += 1
                if not l.get("properties", True):
                    del l["properties"]
                if l["type"] == "group":
                    number(l["layers"])
        number(layers)
        m = {"compressionlevel": -1, "height": H, "infinite": False, "layers": layers,
             "nextlayerid": lid, "nextobjectid": self.next_id, "orientation": "orthogonal",
             "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": U,
             "tilesets": [{"firstgid": 1, "source": "../tiles/%s.tsj" % self.tileset}],
             "tilewidth": U, "type": "map", "version": "1.8", "width": self.w}
        text = json.dumps(m, indent=1)
        # Tile data on one line, as Tiled writes it.
        text = re.sub(r"\[\s*(\d+(?:,\s*\d+)*)\s*\]", lambda g: "[" + ", ".join(g.group(1).split()).replace(",,", ",") + "]", text)
        with open(path, "w") as f:
            f.write(text + "\n")


def prop(name, value):
    kind = "bool" if isinstance(value, bool) else "int" if isinstance(value, int) else \
        "float" if isinstance(value, float) else "string"
    return {"name": name, "type": kind, "value": value}


def floor(m, x0, x1, top, fill, deep, ground="Ground"):
    m.row(ground, x0, x1, 8, top)
    m.row(ground, x0, x1, 9, fill if deep is None else deep)
    m.rect("Solid", "LandBottom", x0, 8, x1 - x0, 2)


def ledge(m, x0, x1, y, left, mid, right):
    m.put("Ground", x0, y, left)
    m.row("Ground", x0 + 1, x1 - 1, y, mid)
    m.put("Ground", x1 - 1, y, right)
    m.obj("Solid", type="Land", x=x0 * U, y=y * U, width=(x1 - x0) * U, height=10)


def pit(m, x0, x1):
    m.obj("Solid", type="boxdie", x=x0 * U, y=256, width=(x1 - x0) * U, height=14)


def capsule(m, name, x, kind):
    m.rect("Markers", "spawnitem", x, 0, 1, 8, name=name,
           properties=[prop("SpawnItemBay.Loaidan", kind), prop("behaviours", "SpawnItemBay")])


# ======================================================================== stage 7: the fortress
def stage7():
    W = 130
    m = Map(W, "fortress")
    PT, PL, PD, GL, GM, GR, CRATE, PIPE, SKY, HAZE, TT, TW, WALL, SLIT, DARK, CHAIN = range(16)
    (DEEP, STARS, DUSK, GLOW, EMBER, MOON_TL, MOON_TR, MOON_BL, MOON_BR, SMOKE_L, SMOKE_M, SMOKE_R,
     FAR_CRENEL, FAR_WALL, FAR_WINDOW, FAR_CAP, FAR_KEEP, FAR_ROOF, MID_CAP_L, MID_CAP_R, MID_L, MID_R,
     MID_SLIT, MID_BANNER, MID_CRENEL, MID_WALL, WALL_CRENEL, TORCH, ARCH_L, ARCH_R) = range(16, 46)
    # The sky: night above, dusk, then the glow of fires behind the skyline; a moon and smoke.
    for x in range(W):
        for y in range(H):
            m.put("Sky", x, y, (STARS if (x * 7 + y * 3) % 5 == 0 else DEEP) if y < 2 else
                  DUSK if y < 4 else GLOW if y == 4 else EMBER)
    for dx, dy, tile in ((0, 0, MOON_TL), (1, 0, MOON_TR), (0, 1, MOON_BL), (1, 1, MOON_BR)):
        m.put("Sky", 12 + dx, dy, tile)
    for x0, y in ((2, 3), (20, 2), (31, 3), (44, 2), (57, 3)):
        for dx, tile in enumerate((SMOKE_L, SMOKE_M, SMOKE_R)):
            m.put("Sky", x0 + dx, y, tile)
    # The far keep: a battlemented curtain wall with towers of three heights, some roofed.
    for x in range(W):
        m.put("Far", x, 6, FAR_CRENEL)
        for y in (7, 8, 9):
            m.put("Far", x, y, FAR_WINDOW if (x * 5 + y) % 7 == 0 else FAR_WALL)
    for i, x in enumerate(range(2, W, 9)):
        top = 3 + i % 3
        m.put("Far", x, top, FAR_ROOF if i % 2 == 0 else FAR_CAP)
        for y in range(top + 1, H):
            m.put("Far", x, y, FAR_KEEP)
    # The nearer towers: two tiles wide, with slits and banners, on a lower curtain wall.
    for x in range(W):
        m.put("Mid", x, 5, MID_CRENEL)
        for y in range(6, H):
            m.put("Mid", x, y, MID_WALL)
    for i, x in enumerate(range(5, W, 13)):
        top = 1 + i % 2
        m.put("Mid", x, top, MID_CAP_L)
        m.put("Mid", x + 1, top, MID_CAP_R)
        for y in range(top + 1, H):
            m.put("Mid", x, y, MID_SLIT if y == top + 2 else MID_L)
            m.put("Mid", x + 1, y, MID_BANNER if y == top + 2 and i % 2 == 0 else MID_R)
    # The near wall behind the playfield: battlements, arrow slits, torches and arched windows.
    for x in range(W):
        if not 8 <= x % 24 < 20:
            continue
        m.put("Back", x, 2, WALL_CRENEL)
        for y in (3, 4, 5, 6, 7):
            m.put("Back", x, y, SLIT if (y == 4 and x % 4 == 1) else WALL)
        if x % 24 in (10, 17):
            m.put("Back", x, 5, TORCH)
    for x in range(13, W, 24):
        m.put("Back", x, 6, ARCH_L)
        m.put("Back", x + 1, 6, ARCH_R)
    pits = [(36, 38), (70, 72), (95, 97)]
    x = 0
    for a, b in pits + [(W, W)]:
        floor(m, x, a, PT, PL, PD)
        x = b
    for a, b in pits:
        pit(m, a, b)
    for a, b, y in [(14, 19, 6), (24, 28, 4), (34, 41, 4), (48, 53, 6), (58, 62, 4), (68, 75, 6),
                    (82, 87, 5), (93, 100, 4), (104, 108, 6)]:
        ledge(m, a, b, y, GL, GM, GR)
    for x in (10, 31, 55, 79, 91, 110):
        m.put("Dressing", x, 7, CRATE)
    for x in (6, 45, 66, 101):
        for y in range(2, 8):
            m.put("Dressing", x, y, PIPE if y > 2 else None)
    for x in (20, 63, 88):
        for y in range(0, 5):
            m.put("Dressing", x, y, CHAIN)

    E = "Enemies"
    m.place(E, "soldiers", "SpawnEnemy2", 3.7, 3.7, **{"ISpawnEnemy2.CountTime": -4.0})
    m.place(E, "rifleman1", "Enemy1Attack", 26.0, 4)
    m.place(E, "turret1", "Gun1", 30.0, 8)
    m.place(E, "rifleman2", "Enemy1Attack", 39.5, 4)
    m.place(E, "box1", "BoxSinhDan", 50.5, 5.4, **{"BoxSinhDan.loaiDan": 2})
    m.place(E, "cannon1", "Gun2", 52.0, 6)
    m.place(E, "sniper1", "EnemyNupBan", 60.0, 4)
    m.place(E, "rifleman3", "Enemy1Attack", 66.0, 8)
    m.place(E, "turret2", "Gun1", 72.0, 6)
    m.place(E, "rifleman4", "Enemy1Attack", 85.0, 5)
    m.place(E, "cannon2", "Gun2", 90.0, 8)
    m.place(E, "box2", "BoxSinhDan", 96.5, 3.4, **{"BoxSinhDan.loaiDan": 3})
    m.place(E, "sniper2", "EnemyNupBan", 103.0, 8)
    m.place(E, "rifleman5", "Enemy1Attack", 106.0, 6)
    m.place(E, "BossState7", "BossState7", 126.0, 6)

    capsule(m, "capsuleM", 20, 1)
    capsule(m, "capsuleR", 62, 4)
    capsule(m, "capsuleB", 100, 6)
    m.rect("Markers", "endspawn", 98, 0, 1, 8)
    m.rect("Markers", "inboss7", 110, 0, 1, 8)
    m.rect("Markers", "nextmap", 128.3, 0, 1.7, 8)

    lb = {"behaviours": "LoadMapControll"}
    m.write("assets/stages/stage7.tmj", [
        ("State7", [m.tilelayer("Sky", {"behaviours": "Parallax", "Parallax.factor": 0.85, "sortingOrder": -120}),
                    m.tilelayer("Far", {"behaviours": "Parallax", "Parallax.factor": 0.55, "sortingOrder": -110}),
                    m.tilelayer("Mid", {"behaviours": "Parallax", "Parallax.factor": 0.3, "sortingOrder": -105}),
                    m.tilelayer("Back", {"sortingOrder": -100}),
                    m.tilelayer("Dressing", {"sortingOrder": -95}),
                    m.tilelayer("Ground", {"sortingOrder": -90}),
                    m.objlayer("Solid", False)], lb),
        ("DataState7", [m.objlayer("Enemies"), m.objlayer("Markers")], lb),
    ])


# ======================================================================== stage 8: the hive
def stage8():
    W = 130
    m = Map(W, "hive")
    FT, FL, FD, CEIL, BL, BM, BR, EGGS, GLOOM, HAZE, RT, RB, MEM, VEIN, DARK, RIB = range(16)
    for x in range(W):
        for y in range(H):
            m.put("Sky", x, y, GLOOM if y < 4 else HAZE)
        m.put("Far", x, 3, RT if x % 9 in (2, 3) else None)
        for y in range(4, 10):
            m.put("Far", x, y, RB)
        for y in range(2, 8):
            m.put("Back", x, y, VEIN if (x * 7 + y * 3) % 11 == 0 else MEM)
    pits = [(44, 46), (88, 90)]
    x = 0
    for a, b in pits + [(W, W)]:
        floor(m, x, a, FT, FL, FD)
        x = b
    for a, b in pits:
        pit(m, a, b)
    # Ceilings: stretches where the hive closes over the soldier's head.
    ceilings = [(18, 34), (56, 74), (100, 122)]
    for a, b in ceilings:
        m.row("Ground", a, b, 0, FD)
        m.row("Ground", a, b, 1, CEIL)
    for a, b, y in [(10, 15, 6), (26, 31, 5), (40, 49, 4), (60, 65, 6), (78, 83, 5), (86, 93, 4), (106, 111, 6)]:
        ledge(m, a, b, y, BL, BM, BR)
    for x in (7, 37, 53, 68, 96, 116):
        m.put("Dressing", x, 7, EGGS)
    for x in (4, 22, 51, 84, 113):
        for y in range(2, 8):
            m.put("Dressing", x, y, RIB)

    E = "Enemies"
    m.place(E, "soldiers", "SpawnEnemy2", 3.7, 3.7, **{"ISpawnEnemy2.CountTime": -4.0})
    m.place(E, "nest1", "SinhQuai8", 16.0, 8)
    m.place(E, "plant1", "HoaNhadanMap8", 28.5, 5)
    m.place(E, "nestTop1", "SinhQuai8Top", 32.0, 2)
    m.place(E, "rifleman1", "Enemy1Attack", 41.5, 4)
    m.place(E, "plant2", "HoaNhadanMap8", 52.0, 8)
    m.place(E, "nest2", "SinhQuai8", 58.0, 8)
    m.place(E, "box1", "BoxSinhDan", 62.5, 5.4, **{"BoxSinhDan.loaiDan": 4})
    m.place(E, "nestTop2", "SinhQuai8Top", 72.0, 2)
    m.place(E, "plant3", "HoaNhadanMap8", 80.5, 5)
    m.place(E, "rifleman2", "Enemy1Attack", 92.0, 4)
    m.place(E, "nest3", "SinhQuai8", 98.0, 8)
    m.place(E, "plant4", "HoaNhadanMap8", 108.5, 6)
    m.place(E, "nestTop3", "SinhQuai8Top", 120.0, 2)
    m.place(E, "nestBoss", "SinhQuai8", 122.5, 8, **{"SinhQuai8.Range": 20.0, "SinhQuai8.Crawl": 24.0})
    m.place(E, "Heart", "TimObj8", 126.5, 8)
    m.place(E, "BossState8", "BossState8", 124.2, 6.6,
            **{"BossState8Controller.TimObj": "$DataState8/Enemies/Heart"})

    capsule(m, "capsuleS", 24, 5)
    capsule(m, "capsuleB", 70, 6)
    capsule(m, "capsuleF", 104, 3)
    m.rect("Markers", "endspawn", 100, 0, 1, 8)
    m.rect("Markers", "inboss8", 110, 0, 1, 8)
    m.rect("Markers", "nextmap", 128.3, 0, 1.7, 8)

    lb = {"behaviours": "LoadMapControll"}
    m.write("assets/stages/stage8.tmj", [
        ("State8", [m.tilelayer("Sky", {"behaviours": "Parallax", "Parallax.factor": 0.85, "sortingOrder": -120}),
                    m.tilelayer("Far", {"behaviours": "Parallax", "Parallax.factor": 0.55, "sortingOrder": -110}),
                    m.tilelayer("Back", {"sortingOrder": -100}),
                    m.tilelayer("Dressing", {"sortingOrder": -95}),
                    m.tilelayer("Ground", {"sortingOrder": -90}),
                    m.objlayer("Solid", False)], lb),
        ("DataState8", [m.objlayer("Enemies"), m.objlayer("Markers")], lb),
    ])


# ======================================================================== the closing screen
def closing():
    W = 18
    m = Map(W, "fortress")
    for x in range(W):
        for y in range(H):
            m.put("Sky", x, y, 8 if y < 6 else 9)
        m.put("Far", x, 6, 10 if x % 5 in (1, 3) else None)
        for y in (7, 8, 9):
            m.put("Far", x, y, 11)
    m.write("assets/stages/closing.tmj", [
        ("Closing", [m.tilelayer("Sky", {"sortingOrder": -120}), m.tilelayer("Far", {"sortingOrder": -110})],
         {"behaviours": "ClosingScreen", "ClosingScreen.PanelClosing": "$Canvas/PanelClosing",
          "ClosingScreen.TxtScoreEnd": "$Canvas/PanelClosing/TxtScoreEnd",
          "ClosingScreen.TxtHiScoreEnd": "$Canvas/PanelClosing/TxtHiScoreEnd"}),
    ])


stage7()
stage8()
closing()
