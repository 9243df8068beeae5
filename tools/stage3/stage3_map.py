#!/usr/bin/env python3
"""Lays out the waterfall climb and writes it as a Tiled map (assets/stages/stage3.tmj).

The map is one screen wide and 76 tiles high: ledges every 2 units, a centre one between a left and a
right one, so that each jump has a wide overlap to leave from; the boss's floor wall to wall at y 61.
Edit the layout here and rerun, or edit the map in Tiled afterwards (not both: a rerun overwrites it).

    python3 tools/stage3/stage3_map.py assets/stages/stage3.tmj
"""
import json, sys
W, H = 18, 76
OX, OY = -9.0, 71.0
T = dict(cliff=0, cliff_dark=1, edge_l=2, edge_r=3, moss=4, drip=5, pool=6, pool2=7, ledge_l=8, ledge=9,
         ledge_r=10, ground_top=11, ground=12, spray=13, ledge_moss=14, planks=15, far=16, far2=17, mist=18,
         far_fall=19, sky=20, ridge=21)
def gid(name): return T[name] + 1
def px(x): return round((x - OX) * 27, 2)
def py(y): return round((OY - y) * 27, 2)
def row(y): return int(round(OY - y))
def col(x): return int(round(x - OX))

def grid(): return [[0] * W for _ in range(H)]
nid = [1]
def obj(**kw):
    o = {"id": nid[0], "name": "", "rotation": 0, "type": "", "visible": True}
    nid[0] += 1
    o.update(kw)
    return o
def rect(kind, x0, y_top, x1, y_bottom, name="", props=None):
    o = obj(type=kind, name=name, x=px(x0), y=py(y_top), width=round((x1 - x0) * 27, 2),
            height=round((y_top - y_bottom) * 27, 2))
    if props: o["properties"] = sorted(props, key=lambda p: p["name"])
    return o
def point(name, tpl, x, y, props=None):
    o = obj(name=name, template="templates/%s.tj" % tpl, x=px(x), y=py(y))
    del o["type"], o["rotation"], o["visible"]  # Tiled keeps only what differs from the template
    if props: o["properties"] = sorted(props, key=lambda p: p["name"])
    return o
def prop(n, t, v): return {"name": n, "type": t, "value": v}

# ---- ledges: tops every 2 units from -1; centre, left, centre, right, ...
A, B, C = (-9, -1), (1, 9), (-5, 5)  # the side ledges run into the cliffs
ledges = []
for k in range(31):
    y = -1 + 2 * k
    ledges.append((C if k % 2 == 0 else (A if k % 4 == 1 else B), y))
ledges.append(((-9, 9), 61))  # the boss's floor, wall to wall
ledges.append(((-9, -5), 63))  # two perches to dodge from
ledges.append(((5, 9), 63))

far, walls, ledge_tiles, spray = grid(), grid(), grid(), grid()
# the far canyon: 24 rows that drift up with the view at 0.8 of its speed, rim and sky on top
for r in range(52, 76):
    for c in range(W):
        if r == 52: far[r][c] = gid("sky")
        elif r == 53: far[r][c] = gid("ridge")
        elif c in (3, 14): far[r][c] = gid("far_fall")
        elif r % 8 in (3, 4): far[r][c] = gid("mist")
        elif (c * 5 + (r // 3) * 3) % 7 == 0: far[r][c] = gid("far2")
        else: far[r][c] = gid("far")
# the cliff walls either side
for r in range(H - 2):
    walls[r][0] = gid("edge_l")
    walls[r][17] = gid("edge_r")
for c in range(W):
    walls[H - 2][c] = gid("ground_top")
    walls[H - 1][c] = gid("ground")
for (x0, x1), y in ledges:
    r = row(y)
    for c in range(col(x0), col(x1)):
        name = "ledge"
        if c == col(x0) and x0 > -9: name = "ledge_l"
        elif c == col(x1) - 1 and x1 < 9: name = "ledge_r"
        elif (c + r) % 5 == 0: name = "ledge_moss"
        ledge_tiles[r][c] = gid(name)
        # white spray where the fall lands on a ledge
        if -4 <= c + OX < 4 and r - 1 >= 0 and spray[r - 1][c] == 0 and ledge_tiles[r - 1][c] == 0:
            spray[r - 1][c] = gid("spray")

ground = [rect("LandBottom", -9, -3, 9, -5)]
for (x0, x1), y in ledges:
    ground.append(rect("Land", x0, y, x1, y - 10 / 27))
ground.append(rect("boxdie", -9, -5.2, 9, -5.7, name="botDie",
                   props=[prop("Parallax.factor", "float", 1.0), prop("Parallax.followY", "bool", True),
                          prop("behaviours", "string", "Parallax")]))

def tiles(name, data, sort, extra=None):
    props = sorted([prop("sortingOrder", "int", sort)] + (extra or []), key=lambda p: p["name"])
    return {"data": [v for r in data for v in r], "height": H, "id": 0, "name": name, "opacity": 1,
            "properties": props, "type": "tilelayer", "visible": True, "width": W, "x": 0, "y": 0}
def group_objects(name, objs, loader=False):
    g = {"draworder": "topdown", "id": 0, "name": name, "objects": objs, "opacity": 1, "type": "objectgroup",
         "visible": True, "x": 0, "y": 0}
    if loader: g["properties"] = [prop("behaviours", "string", "LoadMapControll")]
    return g

scenery = [point("waterfall", "Waterfall3", 0, 0)]
state3 = {"id": 0, "layers": [
    tiles("Far", far, -120, [prop("Parallax.factor", "float", 0.8), prop("Parallax.followY", "bool", True),
                             prop("behaviours", "string", "Parallax")]),
    group_objects("Scenery", scenery),
    tiles("Walls", walls, -95),
    tiles("Ledges", ledge_tiles, -90),
    tiles("Spray", spray, -89),
    group_objects("Ground", ground)],
    "name": "State3", "opacity": 1, "properties": [prop("behaviours", "string", "LoadMapControll")],
    "type": "group", "visible": True, "x": 0, "y": 0}

def ledge_y(k): return -1 + 2 * k
enemies = [
    point("rifleman1", "Enemy1Attack", 6.5, ledge_y(3)),
    point("rifleman2", "Enemy1Attack", -6.5, ledge_y(9)),
    point("rifleman3", "Enemy1Attack", 6.8, ledge_y(19)),
    point("rifleman4", "Enemy1Attack", -6.8, ledge_y(25)),
    point("water1", "EnemyWater", 4.4, ledge_y(6), [prop("EnemyWater.CountTimeAttack", "float", 2.0)]),
    point("water2", "EnemyWater", -4.4, ledge_y(14), [prop("EnemyWater.CountTimeAttack", "float", 1.0)]),
    point("water3", "EnemyWater", 4.4, ledge_y(22), [prop("EnemyWater.CountTimeAttack", "float", 3.0)]),
    point("water4", "EnemyWater", -4.4, ledge_y(28), [prop("EnemyWater.CountTimeAttack", "float", 0.0)]),
    point("rocks1", "SpawnDa", -4.2, ledge_y(8) - 1.0),
    point("rocks2", "SpawnDa", 4.2, ledge_y(16) - 1.0),
    point("rocks3", "SpawnDa", -4.2, ledge_y(24) - 1.0),
    point("turret1", "Gun1", -8.1, 21.5, [prop("Gun1.time", "float", 2.5)]),
    point("turret2", "Gun1", 8.1, 41.5, [prop("Gun1.time", "float", 2.5)]),
    point("cannon1", "Gun2", 6.5, ledge_y(23)),
    point("boxS", "BoxSinhDan", -6.5, ledge_y(5) + 0.6, [prop("BoxSinhDan.loaiDan", "int", 3)]),
    point("boxM", "BoxSinhDan", 6.5, ledge_y(15) + 0.6, [prop("BoxSinhDan.loaiDan", "int", 1)]),
]
markers = [
    rect("inboss3", -9, 63.5, 9, 61.2),
    rect("spawnitem", -9, 14, 9, 13.5, name="capsuleR", props=[prop("SpawnItemBay.Loaidan", "int", 4), prop("behaviours", "string", "SpawnItemBay")]),
    rect("spawnitem", -9, 38, 9, 37.5, name="capsuleL", props=[prop("SpawnItemBay.Loaidan", "int", 5), prop("behaviours", "string", "SpawnItemBay")]),
]
data3 = {"id": 0, "layers": [group_objects("Enemies", enemies, True), group_objects("Markers", markers, True)],
         "name": "DataState3", "opacity": 1, "properties": [prop("behaviours", "string", "LoadMapControll")],
         "type": "group", "visible": True, "x": 0, "y": 0}

lid = [1]
def number(layer):
    layer["id"] = lid[0]; lid[0] += 1
    for l in layer.get("layers", []): number(l)
for g in (state3, data3): number(g)
m = {"compressionlevel": -1, "height": H, "infinite": False, "layers": [state3, data3], "nextlayerid": lid[0],
     "nextobjectid": nid[0], "orientation": "orthogonal",
     "properties": [prop("originX", "float", OX), prop("originY", "float", OY)],
     "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 27,
     "tilesets": [{"firstgid": 1, "source": "../tiles/waterfall.tsj"}], "tilewidth": 27, "type": "map",
     "version": "1.8", "width": W}
import re
text = json.dumps(m, indent=1)
text = re.sub(r'"data": \[([^\]]*)\]', lambda g: '"data": [' + ", ".join(v.strip() for v in g.group(1).split(",")) + ']', text)
open(sys.argv[1], "w").write(text + "\n")
