#!/usr/bin/env python3
"""Writes stage 4's content from the room table below: the eight room templates (Cua1 to Cua8), the
boss room, the boss, its shell, the corridor background and the map assets/stages/stage4.tmj.
Edit the table and run it (python3 tools/stage4art/rooms.py); the files it writes are committed."""

import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def sprite(name, order, flip=False):
    c = {"class": "SpriteRenderer", "sprite": "stage4/" + name, "sortingOrder": order}
    if flip:
        c["flipX"] = True
    return c


def animator(states, default):
    return {"class": "Animator", "controller": {
        "states": [{"name": n, "clip": "stage4/" + c} for n, c in states], "defaultState": default}}


def box(w, h, offset=None):
    c = {"class": "BoxCollider", "size": [w, h], "isTrigger": True}
    if offset:
        c["offset"] = offset
    return c


def enemy(name, at, comps, children=None):
    o = {"name": name, "tag": "enemy", "layer": "Enemy", "position": list(at), "components": comps}
    if children:
        o["children"] = children
    return o


# ---- what a room can hold
def rifleman(i, x, delay, hp=1):
    return enemy(f"Rifle{i}", (x, -0.15), [
        sprite("r4_run1", -60), animator([("run", "r4_run"), ("aim", "r4_aim")], "run"),
        box(0.5, 0.75),
        {"class": "enemyState4", "MaxHpEnemy": hp, "Run": "run", "Attack": "aim", "Time": delay}])


def runner(i, x, delay, hp=0):
    return enemy(f"Runner{i}", (x, -0.6), [
        sprite("g4_run1", -58), animator([("run", "g4_run"), ("leap", "g4_leap")], "run"),
        box(0.5, 0.75, [0, 0.37]),
        {"class": "enemyBossState4Xanh", "MaxHpEnemy": hp, "Run": "run", "Attack": "leap", "Time": delay}])


def eye(i, x, y, hp=4):
    return enemy(f"Eye{i}", (x, y), [
        sprite("eye1", -64), animator([("look", "eye")], "look"), box(0.8, 0.55),
        {"class": "MatthanBanDan", "MaxHpEnemy": hp}])


def lensgun(i, x, y, hp=12):
    looks = [("Whole", "lensgun"), ("Vo1", "lensgun_vo1"), ("Vo2", "lensgun_vo2"), ("MatTron", "lensgun_broken")]
    return enemy(f"LensGun{i}", (x, y), [
        box(0.8, 0.8), {"class": "MatTronState4", "MaxHpEnemy": hp, "checkAn": True,
                       "MatTron": f"$Core/Targets/LensGun{i}/Glass"}],
        [{"name": "Glass", "components": [sprite("lensgun", -64), animator(looks, "Whole")]}])


def mine(i, x, hp=3):
    return enemy(f"Mine{i}", (x, -0.42), [
        sprite("mine1", -57), animator([("blink", "mine")], "blink"), box(1.0, 0.45),
        {"class": "MatTronDuoi", "MaxHpEnemy": hp, "cuathap": True}])


def piece(name, spr, at, order=-80, source="stage4/"):
    return {"name": name, "position": list(at),
            "components": [{"class": "SpriteRenderer", "sprite": source + spr, "sortingOrder": order}]}


# ---- the rooms: core hit points, a low core, tint, machinery and the room's people
GATES = [("gate_top", (-0.8, 1.6)), ("gate_top", (0.8, 1.6)), ("gate_side", (-2.05, 0.55)), ("gate_side", (2.05, 0.55))]
ROOMS = [
    dict(hp=18, low=False, tint=[1.0, 1.0, 1.0, 1.0], deco=["pipe_v@-1.75,1.0"],
         who=lambda: [rifleman(1, 2.3, 2.0), rifleman(2, -2.3, 9.0)]),
    dict(hp=20, low=False, tint=[0.92, 0.93, 0.98, 1.0], deco=["pipe_v@-1.75,1.0", "vent@1.5,1.7"],
         who=lambda: [eye(1, 1.55, 0.45), rifleman(1, -2.3, 3.0), rifleman(2, 2.3, 10.0)]),
    dict(hp=20, low=True, tint=[0.84, 0.87, 0.95, 1.0], deco=["pipe_v_teal@1.75,1.0", "console@-1.35,1.55"],
         who=lambda: [runner(1, 3.4, 2.0), runner(2, -3.4, 7.0), lensgun(1, 1.1, 0.35), rifleman(1, -2.3, 4.0)]),
    dict(hp=24, low=False, tint=[0.76, 0.8, 0.92, 1.0], deco=["pipe_v@-1.75,1.0", "pipe_v@1.75,1.0", "fan1@1.3,1.7"],
         who=lambda: [eye(1, -1.55, 0.45), mine(1, 0.85), rifleman(1, 2.3, 2.0), runner(1, -3.4, 5.0),
                      rifleman(2, -2.3, 11.0)]),
    dict(hp=26, low=False, tint=[0.68, 0.73, 0.88, 1.0], deco=["pipe_h@0,1.95", "console@-1.35,1.55", "vent@1.45,1.55"],
         who=lambda: [eye(1, 1.55, 0.45), eye(2, -1.55, 0.45), rifleman(1, -2.3, 3.0), runner(1, 3.4, 6.0),
                      rifleman(2, 2.3, 12.0)]),
    dict(hp=26, low=True, tint=[0.6, 0.65, 0.84, 1.0],
         deco=["pipe_v_teal@-1.75,1.0", "pipe_v_teal@1.75,1.0", "hazard@0,-0.15", "fan1@-1.3,1.7", "fan1@1.3,1.7"],
         who=lambda: [lensgun(1, -1.1, 0.35), lensgun(2, 1.1, 0.35), runner(1, -3.4, 2.0), runner(2, 3.4, 4.5),
                      rifleman(1, 2.3, 3.5), rifleman(2, -2.3, 9.0)]),
    dict(hp=30, low=False, tint=[0.53, 0.57, 0.78, 1.0],
         deco=["pipe_h@0,1.95", "pipe_v@-1.75,1.0", "pipe_v@1.75,1.0", "console@-1.35,1.5", "console@1.35,1.5"],
         who=lambda: [eye(1, 1.55, 0.45), eye(2, -1.55, 0.45), mine(1, -0.85), rifleman(1, 2.3, 2.0),
                      runner(1, -3.4, 4.0), rifleman(2, -2.3, 7.0), runner(2, 3.4, 10.0)]),
    dict(hp=34, low=False, tint=[0.46, 0.5, 0.72, 1.0],
         deco=["pipe_h@0,1.95", "pipe_v_teal@-1.75,1.0", "pipe_v_teal@1.75,1.0", "vent@-1.4,1.55", "fan1@1.35,1.6",
               "hazard@0,-0.15"],
         who=lambda: [eye(1, 1.55, 0.45), eye(2, -1.55, 0.45), mine(1, 0.85), mine(2, -0.85), rifleman(1, -2.3, 2.0),
                      rifleman(2, 2.3, 4.0), runner(1, 3.4, 6.0), runner(2, -3.4, 8.5), rifleman(3, 2.3, 12.0)]),
]


def room(k, r):
    # A low core sits under the standing shots' reach, a high one above the crouching shots' (their
    # centres end at y 0.1, the fire gun's 0.2 radius round them): only a soldier standing up hits it.
    core_at = (0.0, -0.45) if r["low"] else (0.0, 0.6)
    core_box = [1.4, 0.5] if r["low"] else [1.2, 0.5]
    pieces = []
    for i, (spr, at) in enumerate(GATES):
        pieces.append(piece(str(i), spr, at, -80, "stage2/"))
    for d in r["deco"]:
        spr, at = d.split("@")
        x, y = (float(v) for v in at.split(","))
        pieces.append(piece(str(len(pieces)), spr, (x, y), -82))
    core_children = []
    if not r["low"]:
        looks = [("Whole", "lens_whole"), ("Vo1", "lens_vo1"), ("Vo2", "lens_vo2"), ("MatTron", "lens_broken")]
        core_children.append(enemy("Lens", (0, 0), [
            box(*core_box), {"class": "MatTronState4", "MaxHpEnemy": r["hp"], "checkAn": False,
                             "MatTron": "$Core/Lens/Glass"}],
            [{"name": "Glass", "components": [sprite("lens_whole", -70), animator(looks, "Whole")]}]))
    core_children.append({"name": "Targets", "position": [-core_at[0], -core_at[1]],
                          "components": [{"class": "LoadMapControll"}], "children": r["who"]()})
    core_sprite = "mine1" if r["low"] else "core4_1"
    core_look = [("pulse", "mine")] if r["low"] else [("pulse", "core4")]
    t = {"name": f"Cua{k}",
         "components": [{"class": "LoadMapControll"}, {"class": "RoomTint", "color": r["tint"]}],
         "children": [
             {"name": "Core", "position": list(core_at), "layer": "Enemy", "components": [
                 sprite(core_sprite, -72), animator(core_look, "pulse"),
                 {"class": "BoxCollider", "size": core_box, "isTrigger": True},
                 {"class": "NenCua", "MaxHpEnemy": r["hp"], "cuathap": r["low"], "status_map": k,
                  "CuaMap": [f"$Gates/{i}" for i in range(len(pieces))]},
                 {"class": "LoadMapControll"}], "children": core_children},
             {"name": "Gates", "components": [{"class": "LoadMapControll"}], "children": pieces}]}
    if k > 1:
        t["tag"] = "remove"  # the pooled rooms go back to the pool at the end of their core's death
    return t


def lamp(i, x, y):
    return enemy(str(i), (x, y), [sprite("lamp1", 5), animator([("glow", "lamp")], "glow"), box(0.8, 0.5),
                                  {"class": "LightbossM4", "MaxHpEnemy": 3}])


def boss_room():
    return {"name": "BossState4", "components": [{"class": "LoadMapControll"}], "children": [
        {"name": "Hall", "components": [sprite("hall", -100)]},
        {"name": "Floor", "tag": "LandBottom", "layer": "Ground", "position": [0, -4.25],
         "components": [{"class": "BoxCollider", "size": [18, 1.5]}]},
        {"name": "Lamps", "components": [{"class": "LoadMapControll"}],
         "children": [lamp(0, -5.5, 3.6), lamp(1, 0.0, 3.9), lamp(2, 5.5, 3.6)]},
    ]}


def boss():
    # Spawned at the origin: the body hangs 5 units up, above the view, and the entrance tween lowers
    # it into the hall; until the tween ends it cannot be hit.
    return {"name": "BossStateM4", "tag": "enemy", "layer": "Enemy", "components": [
        {"class": "CircleCollider", "radius": 1.0, "offset": [-0.8, 5.35], "isTrigger": True},
        {"class": "CircleCollider", "radius": 1.0, "offset": [0.8, 5.35], "isTrigger": True},
        {"class": "BossState4Control", "MaxHpEnemy": 250, "vt1": "$Muzzle1", "vt2": "$Muzzle2",
         "Cue": "$Cue", "Bomb": "BossBomb", "HitClip": "HitMetal", "ShotClip": "BossBanNang"},
        {"class": "TweenPlayer", "kind": "LocalMoveY", "to": [-2.4, 0], "duration": 2.5, "ease": "OutQuad",
         "startOperation": "DoStart", "completeOperation": "OnCompleteTween"},
        {"class": "BossLooks"}],
        "children": [
            {"name": "Body", "position": [0, 5.3], "components": [sprite("boss4_1", 4), animator([("pulse", "boss4")], "pulse")]},
            {"name": "Muzzle1", "position": [-1.96, 4.0]},
            {"name": "Muzzle2", "position": [1.96, 4.0]},
            {"name": "Cue", "position": [0, 4.0], "components": [
                {"class": "SpriteRenderer", "sprite": "effects/warn", "sortingOrder": 22},
                {"class": "AttackCue", "Lead": 0.5}]}]}


def shell():
    return {"name": "BuletBossState4", "tag": "enemy", "layer": "Enemy", "components": [
        sprite("shell4_1", 15), animator([("fly", "shell4")], "fly"),
        {"class": "CircleCollider", "radius": 0.18, "isTrigger": True},
        {"class": "BuletBoss2", "MaxHpEnemy": 1}]}


def background():
    return {"name": "Background4", "components": [
        {"class": "SpriteRenderer", "sprite": "stage4/room_stand", "sortingOrder": -100},
        {"class": "Animator", "controller": {"states": [
            {"name": "Background2Stand", "clip": "stage4/room_stand"},
            {"name": "Background2", "clip": "stage4/room_run"}], "defaultState": "Background2Stand"}},
        {"class": "HoatCanh"}]}


def tj(name):
    return {"object": {"height": 0, "id": 0, "name": name, "point": True,
                       "properties": [{"name": "template", "type": "string", "value": name}],
                       "rotation": 0, "type": "", "visible": True, "width": 0}, "type": "template"}


def objects(layer_id, name, objs, props=None):
    l = {"draworder": "topdown", "id": layer_id, "name": name, "objects": objs, "opacity": 1,
         "type": "objectgroup", "visible": True, "x": 0, "y": 0}
    if props:
        l["properties"] = props
    return l


def placed(oid, name, template, x, y, visible=True):
    o = {"id": oid, "name": name, "template": f"templates/{template}.tj", "x": x, "y": y}
    if not visible:
        o["visible"] = False
    return o


def stage_map():
    loader = [{"name": "behaviours", "type": "string", "value": "LoadMapControll"}]
    state = {"id": 1, "layers": [
        objects(2, "Background", [placed(1, "Background4", "Background4", 240.0, 135)]),
        objects(3, "Scenery", [placed(2, "EdgeLeft", "RoomEdge", 10.0, 135),
                               placed(3, "EdgeRight", "RoomEdgeRight", 470.0, 135),
                               placed(4, "FarFloor", "RoomFloor", 240.0, 148.5)]),
        objects(4, "Ground", [{"height": 40, "id": 5, "name": "", "rotation": 0, "type": "LandBottom",
                               "visible": True, "width": 480, "x": 0, "y": 230}])],
        "name": "State4", "opacity": 1, "properties": loader, "type": "group", "visible": True, "x": 0, "y": 0}
    data = {"id": 5, "layers": [
        objects(6, "Rooms", [placed(6, "Room1", "Cua1", 240.0, 135)], loader),
        objects(7, "Enemies", [placed(7, "BossState4", "BossState4", 240.0, 135, False)])],
        "name": "DataState4", "opacity": 1, "properties": loader, "type": "group", "visible": True, "x": 0, "y": 0}
    return {"compressionlevel": -1, "height": 10, "infinite": False, "layers": [state, data], "nextlayerid": 8,
            "nextobjectid": 8, "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2",
            "tileheight": 27, "tilesets": [{"firstgid": 1, "source": "../tiles/base.tsj"}], "tilewidth": 27,
            "type": "map", "version": "1.8", "width": 18}


def write(path, data):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


for k, r in enumerate(ROOMS, start=1):
    write(f"templates/Cua{k}.json", room(k, r))
write("templates/BossState4.json", boss_room())
write("templates/BossStateM4.json", boss())
write("templates/BuletBossState4.json", shell())
write("templates/Background4.json", background())
for name in ("Cua1", "BossState4", "Background4"):
    write(f"stages/templates/{name}.tj", tj(name))
write("stages/stage4.tmj", stage_map())
