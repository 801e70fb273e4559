#!/usr/bin/env python3
"""Writes the track pieces of assets/Tracks and assets/Prefabs/Track.json.

The pieces are plain JSON templates; this script only saves typing when the whole set is reworked.
Conventions: a piece starts at its local z = 0 and runs to zSize; lanes are at x = -20, 0, 20; the
ground's top is y = 0. Solid obstacles sit on the "Obstacle" layer (8), walkable surfaces and markers
on Default, and every obstacle root carries a FlagObject so clearing the way hides it whole.
Run: python3 assets/Tracks/_generator/make_tracks.py
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
TRACKS = os.path.dirname(HERE)
PREFABS = os.path.join(os.path.dirname(TRACKS), "Prefabs")
OBSTACLE = 8
KEEP_ON_HELMET = 16
LANES = [-20, 0, 20]
TRAIN_H = 29
TALL_H = 35
PLATFORM_H = 10
# The runner climbs by steps no higher than its controller's stepOffset (2.5 in Prefabs/Character).
MAX_STEP = 2.2

PAL = {
    "gravel": "#8a7f72", "bed": "#5b4a3c", "rail": "#c9ced6", "grass": "#6fbf4a", "forestfloor": "#4f8a35",
    "trainA": "#2f7fd6", "trainB": "#e2483d", "trainC": "#f2b630", "trainD": "#37a86b", "window": "#243447",
    "container": "#d9692b", "container2": "#3f6fb0", "barrierRed": "#e0392f", "barrierWhite": "#f4f4f4",
    "post": "#555b66", "concrete": "#b8b4aa", "roof": "#7c8794", "water": "#3aa0e8", "bush": "#2e9e3e",
    "trunk": "#7a5230", "leaf": "#3cae48", "leaf2": "#86c540", "signal": "#2b2b2b", "lamp": "#ffe07a",
    "power": "#9aa3ad", "wood": "#a8753f", "platform": "#d6cfc0", "stair": "#c2b8a6", "yardGravel": "#6e665d",
}
HOUSES = [["#f28b82", "#fbbc04", "#fff475"], ["#ccff90", "#a7ffeb", "#cbf0f8"], ["#aecbfa", "#d7aefb", "#fdcfe8"],
          ["#e6c9a8", "#e8eaed", "#b0bec5"], ["#ff8a65", "#4db6ac", "#9575cd"], ["#90a4ae", "#ffd54f", "#81c784"]]


def r3(v):
    return [round(float(x), 3) for x in v]


def node(name, pos=(0, 0, 0), comps=None, children=None, tag=None, layer=None, rot=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    o["position"] = r3(pos)
    if rot:
        o["rotation"] = r3(rot)
    if active is not None:
        o["active"] = active
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(size, color, mesh="Box", offset=(0, 0, 0)):
    return {"type": "MeshRenderer", "mesh": mesh, "color": color, "meshScale": r3(size), "meshOffset": r3(offset)}


def block(name, x, y, z, w, h, d, color, collider=None, tag=None, layer=None, mesh="Box", extra=None, children=None):
    """A box standing on (x, y, z) and running from z to z + d."""
    comps = []
    if color:
        comps.append(renderer((w, h, d), color, mesh, (0, h / 2, d / 2)))
    if collider:
        comps.append({"type": "BoxCollider", "isTrigger": collider == "trigger", "center": r3((0, h / 2, d / 2)),
                      "size": r3((w, h, d))})
    comps += extra or []
    return node(name, (x, y, z), comps, children, tag, layer)


def volume(name, x, y, z, w, h, d, tag=None, layer=0, extra=None):
    return block(name, x, y, z, w, h, d, None, "trigger", tag, layer, extra=extra)


def flag(extra=None):
    return [{"type": "FlagObject"}] + (extra or [])


# ---------------------------------------------------------------- coins and pickups
def coin_line(name, x, y, z, length, spacing=15, rot=None):
    return node("coins_" + name, (x, y, z), [{"type": "TrackObject"}, {"type": "CoinLine", "length": length,
                                                                        "coinSpacing": spacing}], rot=rot)


def coin_arc(name, x, y, z, offset=0.5, shoes=False):
    return node("coins_" + name, (x, y, z), [{"type": "TrackObject"}, {"type": "CoinJumpCurve", "curveOffset": offset,
                                                                        "coinSpacing": 15, "superSneakers": shoes}])


def coin_single(name, x, y, z):
    return node("coins_" + name, (x, y, z), [{"type": "TrackObject"}, {"type": "CoinPlaceholder"}])


def spawn(name, x, y, z):
    return {"template": "Prefabs/Pickups/SpawnPoint", "name": "spawn_" + name, "position": r3((x, y, z))}


def mystery_box(name, x, y, z):
    return {"template": "Prefabs/Pickups/Chest", "name": "box_" + name, "position": r3((x, y, z))}


# ---------------------------------------------------------------- obstacles
def train(name, x, z, cars=3, color="trainA", h=TRAIN_H, marker=True):
    length = 30 * cars
    kids = []
    for i in range(cars):
        kids.append(block("car%d" % i, 0, 1.5, 30 * i + 0.75, 15, h - 1.5, 28.5, PAL[color]))
        kids.append(block("windows%d" % i, 0, h * 0.55, 30 * i + 2, 15.4, 3.2, 26, PAL["window"]))
        kids.append(block("wheels%d" % i, 0, 0, 30 * i + 3, 12, 1.5, 24, PAL["signal"]))
    if marker:
        kids.append(volume("marker", 0, h, 0, 16, 12, length, tag="JumpTrain"))
    comps = flag([{"type": "BoxCollider", "isTrigger": False, "center": r3((0, h / 2, length / 2)),
                   "size": r3((16, h, length))}, {"type": "TrainRendererActivator"}])
    return node(name, (x, 0, z), comps, kids, tag="HitTrain", layer=OBSTACLE)


def container_train(name, x, z, cars=3):
    t = train(name, x, z, cars, "container", TALL_H)
    for i, c in enumerate(t["children"]):
        if c["name"].startswith("car") and i % 2:
            c["components"][0]["color"] = PAL["container2"]
    return t


def ramp(name, x, z_train, h=TRAIN_H, length=60):
    """Steps up to a train roof (each rise within the runner's step height), ending at the train's front."""
    steps = int(math.ceil(h / MAX_STEP))
    kids = []
    for i in range(steps):
        top = h * (i + 1) / steps
        z0 = length * i / steps
        kids.append(block("step%d" % i, 0, 0, z0, 16, top, length - z0, PAL["stair"] if i % 2 else PAL["concrete"],
                          "solid", tag="Ground", layer=0))
    return node(name, (x, 0, z_train - length), flag(), kids, tag="Ground", layer=0)


def moving_train(name, x, z, cars=3, speed=1.0, color="trainB"):
    """The object's z is where runner and train meet the front of the collision box, offset 15 per car."""
    length = 30 * cars
    offset = cars * 15 + 1
    car_kids = []
    for i in range(cars):
        car_kids.append(block("car%d" % i, 0, 1.5, offset + 30 * i + 0.75, 15, TRAIN_H - 1.5, 28.5, PAL[color]))
        car_kids.append(block("windows%d" % i, 0, TRAIN_H * 0.55, offset + 30 * i + 2, 15.4, 3.2, 26, PAL["window"]))
    car_kids.append(block("lamp", 0, 4, offset - 0.5, 10, 3, 0.5, PAL["lamp"]))
    comps = flag([{"type": "TrackObject"},
                  {"type": "BoxCollider", "isTrigger": False, "center": [0, 0, 0], "size": r3((16, TRAIN_H, length))},
                  {"type": "MovingTrain", "speed": speed, "trainCount": cars, "trianPassClip": "train_pass"}])
    return node(name, (x, 0, z), comps, [node("car", (0, 0, 0), None, car_kids)], tag="HitMovingTrain", layer=OBSTACLE)


def barrier(kind, name, x, z):
    """kind: jump (low, feet hop), roll (bar overhead), high (jump high)."""
    kids = []
    if kind == "jump":
        solid = block("blocker_jump", 0, 0, 0, 16, 5, 3, None, "solid", tag="HitBarrier", layer=OBSTACLE)
        kids += [block("board", 0, 1.5, 0, 16, 3.5, 1.5, PAL["barrierRed"]),
                 block("stripe", 0, 3, -0.1, 6, 1.5, 1.6, PAL["barrierWhite"]),
                 block("postL", -7.5, 0, 0.5, 1, 5, 1, PAL["post"]), block("postR", 7.5, 0, 0.5, 1, 5, 1, PAL["post"])]
        marker = volume("marker", 0, 0, -6, 16, 20, 15, tag="JumpBarrier")
    elif kind == "roll":
        solid = block("blocker_roll", 0, 8, 0, 16, 18, 3, None, "solid", tag="HitBarrier", layer=OBSTACLE)
        kids += [block("bar", 0, 8, 0, 16, 5, 2, PAL["barrierRed"]), block("sign", 0, 14, 0.2, 10, 10, 1, PAL["barrierWhite"]),
                 block("postL", -8.5, 0, 0.5, 1, 27, 1, PAL["post"]), block("postR", 8.5, 0, 0.5, 1, 27, 1, PAL["post"])]
        marker = volume("marker", 0, 0, -6, 16, 26, 15, tag="RollBarrier")
    else:
        solid = block("blocker_standard", 0, 0, 0, 16, 12, 3, None, "solid", tag="HitBarrier", layer=OBSTACLE)
        kids += [block("board", 0, 4, 0, 16, 8, 1.5, PAL["barrierWhite"]), block("stripe", 0, 6, -0.1, 16, 2, 1.6, PAL["barrierRed"]),
                 block("postL", -7.5, 0, 0.5, 1, 12, 1, PAL["post"]), block("postR", 7.5, 0, 0.5, 1, 12, 1, PAL["post"])]
        marker = volume("marker", 0, 0, -6, 16, 26, 15, tag="JumpHighBarrier")
    return node(name, (x, 0, z), flag([{"type": "RendererActivator"}]) if False else flag(), [solid, marker] + kids)


def stumble(kind, name, x, z):
    """Triggers that make the runner stumble: bush, lightSignal, powerbox."""
    if kind == "bush":
        kids = [volume("bush", 0, 0, 0, 12, 8, 8, layer=OBSTACLE),
                node("leaves", (0, 0, 4), [renderer((13, 8, 9), PAL["bush"], "Sphere", (0, 4, 0))])]
    elif kind == "lightSignal":
        kids = [volume("lightSignal", 0, 0, 0, 5, 16, 5, layer=OBSTACLE),
                block("pole", 0, 0, 1.5, 1.5, 16, 1.5, PAL["signal"], mesh="Cylinder"),
                block("head", 0, 12, 1, 3, 5, 2.5, PAL["signal"]),
                block("light", 0, 15, 0.7, 1.6, 1.6, 0.4, "#ff3030", mesh="Sphere")]
    else:
        kids = [volume("powerbox", 0, 0, 0, 8, 8, 6, layer=OBSTACLE), block("box", 0, 0, 0, 8, 8, 6, PAL["power"]),
                block("warning", 0, 4, -0.1, 3, 3, 0.2, PAL["trainC"])]
    return node(name, (x, 0, z), flag(), kids)


def water(name, x, z, d=30):
    kids = [volume("water", 0, -2, 0, 18, 4, d, tag="FallIntoWater", layer=OBSTACLE),
            block("surface", 0, 0, 0, 18, 0.3, d, PAL["water"]),
            block("edgeA", 0, 0, -1, 18, 0.8, 1, PAL["concrete"]), block("edgeB", 0, 0, d, 18, 0.8, 1, PAL["concrete"])]
    return node(name, (x, 0, z), flag(), kids)


# ---------------------------------------------------------------- scenery
def ground(length, color="gravel", behind=0):
    kids = [block("ground", 0, -2, -behind, 64, 2, length + behind, PAL[color], "solid", tag="Ground", layer=0)]
    for lane in LANES:
        kids.append(block("bed%d" % (lane + 20), lane, 0, -behind, 13, 0.15, length + behind, PAL["bed"]))
        for side in (-4, 4):
            kids.append(block("rail%d_%d" % (lane + 20, side + 4), lane + side, 0.15, -behind, 0.8, 0.6, length + behind,
                              PAL["rail"]))
    return node("trackbed", (0, 0, 0), None, kids)


def houses(rng, length, palette, prefix="house"):
    kids = []
    for side in (-1, 1):
        z = rng.uniform(0, 40)
        i = 0
        while z < length - 30:
            w, d, h = rng.uniform(20, 34), rng.uniform(28, 60), rng.uniform(18, 70)
            x = side * (50 + w / 2 + rng.uniform(0, 12))
            col = palette[i % len(palette)]
            kids.append(block("%s%d_%d" % (prefix, side + 1, i), x, 0, z, w, h, d, col))
            kids.append(block("%sroof%d_%d" % (prefix, side + 1, i), x, h, z, w + 2, 2, d + 2, PAL["roof"]))
            z += d + rng.uniform(8, 30)
            i += 1
    return kids


def fences(length):
    return [block("fenceL", -35, 0, 0, 1, 4, length, PAL["concrete"]), block("fenceR", 35, 0, 0, 1, 4, length, PAL["concrete"])]


def lamps(length, step=120):
    kids = []
    for i, z in enumerate(range(40, int(length), step)):
        for side in (-1, 1):
            kids.append(block("lamp%d_%d" % (side + 1, i), side * 38, 0, z, 1, 22, 1, PAL["post"], mesh="Cylinder"))
            kids.append(block("lampHead%d_%d" % (side + 1, i), side * 36, 21, z - 1, 5, 1.5, 3, PAL["lamp"]))
    return kids


def hold_scenery(rng, length):
    """Six families of houses: every piece of a 3000-unit stretch shows the same one."""
    variants = [node("v%d" % k, (0, 0, 0), None, houses(random.Random(rng.random()), length, HOUSES[k])) for k in range(6)]
    return node("scenery_hold", (0, 0, 0), [{"type": "RandomizerHold", "children": ["v%d" % k for k in range(6)]}],
                variants)


def trees(rng, length, xmin=42, xmax=90, density=34, prefix="tree"):
    kids = []
    for side in (-1, 1):
        z = rng.uniform(0, 20)
        i = 0
        while z < length - 10:
            x = side * rng.uniform(xmin, xmax)
            h = rng.uniform(14, 30)
            kids.append(block("%strunk%d_%d" % (prefix, side + 1, i), x, 0, z, 2.5, h * 0.45, 2.5, PAL["trunk"], mesh="Cylinder"))
            kids.append(node("%sleaf%d_%d" % (prefix, side + 1, i), (x, h * 0.4, z + 1.25),
                             [renderer((h * 0.55, h * 0.75, h * 0.55), PAL["leaf" if i % 3 else "leaf2"], "Cone", (0, h * 0.37, 0))]))
            z += rng.uniform(density * 0.6, density * 1.4)
            i += 1
    return kids


def forest_hold(rng, length):
    seasons = [["#3cae48", "#86c540"], ["#2e7d32", "#558b2f"], ["#f9a825", "#ef6c00"], ["#c0ca33", "#7cb342"],
               ["#d84315", "#fbc02d"], ["#e8f5e9", "#a5d6a7"]]
    variants = []
    for k in range(6):
        ts = trees(random.Random(rng.random()), length, prefix="s%dt" % k)
        for t in ts:
            if t["name"].startswith("s%dtleaf" % k):
                t["components"][0]["color"] = seasons[k][len(t["name"]) % 2]
        variants.append(node("season%d" % k, (0, 0, 0), None, ts))
    return node("forest_hold", (0, 0, 0), [{"type": "RandomizerHold", "children": ["season%d" % k for k in range(6)]}],
                variants)


# ---------------------------------------------------------------- pieces
def piece(name, length, fields, children, folder, ground_color="gravel", behind=0, scenery=None, seed=None):
    rng = random.Random(seed if seed is not None else name)
    comp = {"type": "TrackPiece", "zSize": length}
    comp.update(fields)
    kids = [ground(length, ground_color, behind)]
    if scenery == "town":
        kids += [hold_scenery(rng, length), node("street", (0, 0, 0), None, fences(length) + lamps(length))]
    elif scenery == "forest":
        kids += [forest_hold(rng, length), block("meadowL", -60, -0.5, -behind, 56, 0.5, length + behind, PAL["forestfloor"]),
                 block("meadowR", 60, -0.5, -behind, 56, 0.5, length + behind, PAL["forestfloor"])]
    elif scenery == "yard":
        kids += [node("yard", (0, 0, 0), None, yard_scenery(rng, length))]
    elif scenery == "townyard":
        kids += [node("yard", (0, 0, 0), None, town_yard_scenery(rng, length) + lamps(length, 160))]
    elif scenery == "sky":
        kids += [node("clouds", (0, 0, 0), None, clouds(rng, length))]
    elif scenery == "skyline":
        kids += [node("skyline", (0, 0, 0), None, houses(rng, length, HOUSES[rng.randrange(6)]) + clouds(rng, length))]
    kids += children
    obj = {"name": name, "components": [comp], "children": kids}
    os.makedirs(os.path.join(TRACKS, folder), exist_ok=True)
    with open(os.path.join(TRACKS, folder, name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")
    return "Tracks/%s/%s" % (folder, name)


def town_yard_scenery(rng, length):
    kids = []
    for side in (-1, 1):
        z = rng.uniform(0, 30)
        i = 0
        while z < length - 40:
            kids.append(block("wagon%d_%d" % (side + 1, i), side * rng.uniform(48, 60), 0, z, 15, TALL_H, rng.choice([60, 90]),
                              rng.choice([PAL["container"], PAL["container2"], PAL["trainD"], PAL["trainC"]])))
            z += rng.uniform(90, 160)
            i += 1
    kids += [block("gantryL", -42, 0, length * 0.5, 2, 40, 2, PAL["post"]), block("gantryR", 42, 0, length * 0.5, 2, 40, 2, PAL["post"]),
             block("gantry", 0, 38, length * 0.5, 86, 3, 3, PAL["trainC"])]
    return kids


# The railway yard's own palette: ballast, rust and steel instead of the town's pastel houses.
YARD = {"ballast": "#5f5a55", "sleeper": "#4a3a2e", "rust": "#9c4a2f", "rust2": "#7d3b26", "tank": "#2e3136",
        "silver": "#b9c0c7", "olive": "#6d7a3a", "ochre": "#c08a2e", "steel": "#59616b", "shed": "#8d5a44",
        "shedRoof": "#4b5057", "wire": "#30343a", "red": "#ff3b30", "green": "#37d67a", "amber": "#ffb020",
        "log": "#8a5a32", "frame": "#24272b"}


def siding(x, length):
    """A parked track beside the running lanes: ballast bed and two rails."""
    return [
        block("sidingBed%d" % x, x, -0.05, 0, 15, 0.2, length, YARD["ballast"]),
        block("sidingRailA%d" % x, x - 4, 0.15, 0, 0.8, 0.6, length, PAL["rail"]),
        block("sidingRailB%d" % x, x + 4, 0.15, 0, 0.8, 0.6, length, PAL["rail"])]


def wagon(rng, name, x, z):
    """A parked wagon of one of five shapes (boxcar, tank, hopper, flat with logs, container flat);
    one object draws each body with a renderer per part, so a yard costs few objects."""
    kind = rng.choice(["box", "tank", "hopper", "logs", "containers"])
    d = rng.choice([44, 56, 64])
    parts = [renderer((13, 2.5, d), YARD["frame"], "Box", (0, 2.4, d / 2)),
             renderer((9, 2.2, 8), YARD["frame"], "Box", (0, 1.1, 6)),
             renderer((9, 2.2, 8), YARD["frame"], "Box", (0, 1.1, d - 6))]
    children = []
    if kind == "box":
        col = rng.choice([YARD["rust"], YARD["rust2"], YARD["olive"]])
        parts += [renderer((13, 18, d - 2), col, "Box", (0, 12.6, d / 2)),
                  renderer((13.6, 1.2, d), YARD["steel"], "Box", (0, 22.2, d / 2)),
                  renderer((13.4, 12, 9), YARD["steel"], "Box", (0, 11, d / 2))]  # the sliding door
    elif kind == "tank":
        col = rng.choice([YARD["tank"], YARD["silver"]])
        children.append(node("tank", (0, 11, d / 2), [renderer((12, d - 4, 12), col, "Cylinder")], rot=(90, 0, 0)))
        parts += [renderer((3, 2, 3), col, "Cylinder", (0, 17.5, d / 2)),
                  renderer((13.2, 1, 1), YARD["amber"], "Box", (0, 11, d / 2))]
    elif kind == "hopper":
        col = rng.choice([YARD["ochre"], YARD["rust"]])
        parts += [renderer((13, 12, d - 4), col, "Box", (0, 12.5, d / 2)),
                  renderer((13, 5, 10), col, "Box", (0, 4, d / 2 - 12)),
                  renderer((13, 5, 10), col, "Box", (0, 4, d / 2 + 12)),
                  renderer((12, 2, d - 6), "#3b3029", "Box", (0, 18.2, d / 2))]  # the load in the open top
    elif kind == "logs":
        for i in range(3):
            children.append(node("log%d" % i, (-4 + 4 * i, 5.6, d / 2), [renderer((3.6, d - 6, 3.6), YARD["log"], "Cylinder")],
                                 rot=(90, 0, 0)))
        children.append(node("logTop", (0, 8.8, d / 2), [renderer((3.6, d - 10, 3.6), YARD["log"], "Cylinder")], rot=(90, 0, 0)))
        parts += [renderer((1, 8, 1), YARD["steel"], "Box", (side, 7, z0)) for side in (-6.5, 6.5) for z0 in (4, d - 4)]
    else:
        for i, z0 in enumerate((0, d / 2)):
            col = rng.choice([PAL["container"], PAL["container2"], PAL["trainD"], YARD["rust"]])
            parts.append(renderer((12.6, 13, d / 2 - 1), col, "Box", (0, 10.2, z0 + d / 4)))
    return node(name, (x, 0, z), parts, children or None)


def signal_mast(name, x, z, aspect):
    """A yard signal on its mast: a dark head with a lit lamp (red, green or amber) and a hood."""
    lamp = YARD[aspect]
    return node(name, (x, 0, z), [renderer((1.2, 26, 1.2), YARD["steel"], "Cylinder", (0, 13, 0)),
                                  renderer((3.6, 8, 2.4), PAL["signal"], "Box", (0, 26, 0)),
                                  renderer((2, 2, 0.6), lamp, "Sphere", (0, 28, -1.3)),
                                  renderer((2, 2, 0.6), "#1a1a1a", "Sphere", (0, 24.5, -1.3)),
                                  renderer((3.8, 0.5, 2), PAL["signal"], "Box", (0, 29.6, -1.6))])


def gantry(name, z, span=80, h=62):
    """An overhead signal gantry across the yard, high above a runner on a wagon roof: two masts, a
    beam with a lamp box over each lane."""
    parts = [renderer((2.4, h, 2.4), YARD["steel"], "Box", (side * span / 2, h / 2, 0)) for side in (-1, 1)]
    parts += [renderer((span + 4, 2.4, 2.4), YARD["steel"], "Box", (0, h - 1, 0)),
              renderer((span + 4, 1, 1), YARD["wire"], "Box", (0, h - 4, 0))]
    parts += [renderer((3, 4, 2), PAL["signal"], "Box", (lane, h - 4.5, -1)) for lane in LANES]
    parts += [renderer((1.4, 1.4, 0.5), YARD["green"], "Sphere", (lane, h - 4, -2.1)) for lane in LANES]
    return node(name, (0, 0, z), parts)


def shed(rng, name, side, z, length):
    d = min(length - z, rng.uniform(120, 200))
    x = side * rng.uniform(118, 140)
    return node(name, (x, 0, z), [renderer((60, 34, d), YARD["shed"], "Box", (0, 17, d / 2)),
                                  renderer((62, 4, d + 2), YARD["shedRoof"], "Box", (0, 36, d / 2)),
                                  renderer((61, 6, d - 20), "#2b2f35", "Box", (0, 22, d / 2))])


def yard_scenery(rng, length):
    kids = [block("yardFloorL", -91, -0.4, 0, 118, 0.4, length, YARD["ballast"]),
            block("yardFloorR", 91, -0.4, 0, 118, 0.4, length, YARD["ballast"])]
    for side in (-1, 1):
        for x in (side * 52, side * 72):
            kids += siding(x, length)
            z = rng.uniform(0, 40)
            i = 0
            while z < length - 70:
                kids.append(wagon(rng, "wagon%d_%d" % (x, i), x, z))
                z += rng.uniform(70, 120) if rng.random() < 0.7 else rng.uniform(140, 200)
                i += 1
        z = rng.uniform(0, 60)
        i = 0
        while z < length - 60:
            kids.append(shed(rng, "shed%d_%d" % (side + 1, i), side, z, length))
            z += rng.uniform(220, 320)
            i += 1
        for i, z in enumerate(range(60, int(length), 180)):
            kids.append(signal_mast("yardSignal%d_%d" % (side + 1, i), side * 40, z + 30 * side,
                                    rng.choice(["red", "green", "green", "amber"])))
    kids += [gantry("gantry%d" % i, z) for i, z in enumerate(range(20, int(length), 135))]
    return kids


def clouds(rng, length):
    kids = []
    for i in range(int(length / 150)):
        x = rng.choice([-1, 1]) * rng.uniform(40, 120)
        kids.append(node("cloud%d" % i, (x, rng.uniform(60, 120), rng.uniform(0, length)),
                         [renderer((rng.uniform(30, 60), 10, rng.uniform(20, 40)), "#ffffff", "Sphere")]))
    return kids


NORMAL, FOREST, RAIL, JET, HEAD, SPECIAL = "Normal", "Forest", "RailWay", "Jetpack", "Headstart", "OnRequest"


def lane_name(x):
    return {-20: "L", 0: "M", 20: "R"}[x]


def normal_pieces():
    paths = []
    # The start: a calm stretch, parked trains to the sides, ground reaching back for the menu stage.
    # The start: a long calm runway in the middle lane, obstacles only to the sides, ground reaching back
    # behind z = 0 for the menu stage and the guard.
    paths.append(piece("Start", 800, {"zMinimum": 0, "zMaximumActive": True, "zMaximum": 1}, [
        train("trainL", -20, 220, 3, "trainA"), train("trainR", 20, 430, 4, "trainC"), coin_line("mid", 0, 0, 60, 150),
        coin_line("mid2", 0, 0, 300, 150), coin_line("mid3", 0, 0, 540, 150), barrier("jump", "barrier_jumpL", -20, 640),
        coin_arc("overJumpL", -20, 0, 641.5), barrier("roll", "barrier_rollR", 20, 700)], NORMAL, behind=400, scenery="town"))
    paths.append(piece("TrainsRamp", 480, {"zMinimum": 1, "probability": 3}, [
        ramp("rampL", -20, 120), train("trainL", -20, 120, 4, "trainA"), coin_line("rampL", -20, 0, 62, 56, 14, (-25.8, 0, 0)),
        coin_line("roofL", -20, TRAIN_H, 130, 100), train("trainM", 0, 80, 3, "trainB"), train("trainM2", 0, 330, 3, "trainC"),
        coin_line("right", 20, 0, 60, 200), barrier("roll", "barrier_rollR", 20, 300), spawn("right", 20, 0, 380),
        coin_line("afterL", -20, 0, 260, 80)], NORMAL, scenery="town"))
    paths.append(piece("Barriers", 400, {"zMinimum": 1, "probability": 3}, [
        barrier("jump", "barrier_jumpL", -20, 80), barrier("jump", "barrier_jumpM", 0, 80), barrier("roll", "barrier_rollR", 20, 80),
        coin_arc("jumpM", 0, 0, 81.5), barrier("high", "barrier_highM", 0, 220), barrier("roll", "barrier_rollL", -20, 220),
        coin_line("rollL", -20, 0, 180, 90), barrier("jump", "barrier_jumpR", 20, 330), barrier("high", "barrier_highL", -20, 330),
        coin_arc("jumpR", 20, 0, 331.5), coin_line("mid", 0, 0, 270, 120), spawn("mid", 0, 0, 150)], NORMAL, scenery="town"))
    paths.append(tunnel_piece())
    paths.append(station_piece())
    paths.append(underpass_piece())
    paths.append(selector_piece())
    paths.append(piece("Canal", 400, {"zMinimum": 1, "probability": 2}, [
        water("canalL", -20, 120), water("canalR", 20, 120), block("bridgeM", 0, 0, 115, 16, 0.6, 40, PAL["wood"]),
        coin_line("bridge", 0, 0, 90, 90), stumble("bush", "bushM", 0, 260), stumble("powerbox", "powerboxR", 20, 300),
        stumble("lightSignal", "signalL", -20, 340), coin_line("left", -20, 0, 200, 120), coin_arc("canalL", -20, 0, 135),
        spawn("right", 20, 0, 220)], NORMAL, scenery="town"))
    paths.append(piece("MovingTrains", 520, {"zMinimum": 6000, "probability": 2}, [
        moving_train("movingL", -20, 150, 3, 1.0), moving_train("movingR", 20, 330, 3, 1.0, "trainD"),
        train("trainM", 0, 240, 3, "trainC"), ramp("rampM", 0, 240), coin_line("roofM", 0, TRAIN_H, 250, 80),
        coin_line("mid", 0, 0, 60, 110), coin_line("right", 20, 0, 60, 150), barrier("roll", "barrier_rollM", 0, 440),
        spawn("mid", 0, 0, 420)], NORMAL, scenery="town"))
    paths.append(piece("EasyStreet", 400, {"zMinimum": 1, "zMaximumActive": True, "zMaximum": 20000, "probability": 2}, [
        train("trainR", 20, 100, 3, "trainD"), coin_line("mid", 0, 0, 40, 300), barrier("jump", "barrier_jumpL", -20, 260),
        coin_arc("jumpL", -20, 0, 261.5), coin_single("single", 20, 0, 300), spawn("left", -20, 0, 120),
        mystery_box("mid", 0, 0, 360)], NORMAL, scenery="town"))
    paths.append(piece("Yard", 480, {"zMinimum": 3000, "probability": 2}, [
        ramp("rampM", 0, 180), train("trainM", 0, 180, 5, "trainA"), train("trainL", -20, 150, 4, "trainC"),
        container_train("containerR", 20, 200, 3), coin_line("roofM", 0, TRAIN_H, 190, 130), train("trainR2", 20, 360, 3, "trainB"),
        barrier("high", "barrier_highL", -20, 380), coin_line("left", -20, 0, 290, 80), coin_line("right", 20, 0, 40, 140),
        spawn("roof", 0, TRAIN_H, 260)], NORMAL, scenery="townyard"))
    paths.append(piece("Signals", 440, {"zMinimum": 1, "probability": 2}, [
        stumble("lightSignal", "signalM", 0, 70), stumble("powerbox", "powerboxL", -20, 140), stumble("bush", "bushR", 20, 140),
        barrier("roll", "barrier_rollM", 0, 230), barrier("jump", "barrier_jumpR", 20, 300), coin_arc("jumpR", 20, 0, 301.5),
        train("trainL", -20, 280, 3, "trainB"), coin_line("mid", 0, 0, 100, 110), coin_line("midEnd", 0, 0, 280, 140),
        spawn("mid", 0, 0, 360)], NORMAL, scenery="town"))
    paths.append(piece("Mixed", 480, {"zMinimum": 1500, "probability": 2}, [
        train("trainM", 0, 60, 3, "trainA"), barrier("roll", "barrier_rollL", -20, 100), barrier("jump", "barrier_jumpR", 20, 120),
        coin_arc("jumpR", 20, 0, 121.5), ramp("rampR", 20, 280), train("trainR", 20, 280, 4, "trainD"),
        coin_line("rampR", 20, 0, 222, 56, 14, (-25.8, 0, 0)), coin_line("roofR", 20, TRAIN_H, 290, 100),
        barrier("high", "barrier_highM", 0, 300), stumble("bush", "bushL", -20, 330), coin_line("left", -20, 0, 180, 120),
        spawn("left", -20, 0, 420)], NORMAL, scenery="town"))
    return paths


def tunnel_piece():
    L = 480
    walls = [block("wallL", -33, 0, 80, 2, 40, 320, PAL["concrete"]), block("wallR", 33, 0, 80, 2, 40, 320, PAL["concrete"]),
             block("ceiling", 0, 40, 80, 68, 4, 320, PAL["roof"]), block("portal", 0, 40, 78, 72, 10, 3, PAL["concrete"]),
             block("portalEnd", 0, 40, 399, 72, 10, 3, PAL["concrete"])]
    lights = [block("tunnelLight%d" % i, 0, 39, 100 + 60 * i, 50, 0.5, 2, PAL["lamp"]) for i in range(5)]
    kids = [node("tunnelShell", (0, 0, 0), None, walls + lights),
            volume("tunnel", 0, 0, 80, 64, 38, 320, extra=[{"type": "Tunnel", "tunnelType": 0}]),
            volume("subway", 0, 0, 80, 64, 40, 320, tag="Subway"),
            train("trainL", -20, 120, 4, "trainB"), train("trainR", 20, 260, 3, "trainA"), barrier("roll", "barrier_rollM", 0, 200),
            barrier("jump", "barrier_jumpL", -20, 340), coin_arc("jumpL", -20, 0, 341.5), coin_line("mid", 0, 0, 90, 100),
            coin_line("right", 20, 0, 100, 130), coin_line("left", -20, 0, 260, 60), spawn("mid", 0, 0, 420)]
    return piece("Tunnel", L, {"zMinimum": 1, "probability": 2}, kids, NORMAL, scenery="town")


def station_piece():
    L = 520
    H = PLATFORM_H
    steps = int(math.ceil(H / MAX_STEP))
    stair_len = 40
    z_stairs = 140
    stair = []
    for i in range(steps):
        top = H * (i + 1) / steps
        stair.append(block("stair%d" % i, 0, 0, stair_len * i / steps, 16, top, stair_len - stair_len * i / steps,
                           PAL["stair"] if i % 2 else PAL["platform"], "solid", tag="Station", layer=0))
    stair_volume = volume("stairVolume", 0, 0, 0, 16, H + 16, stair_len,
                          extra=[{"type": "Tunnel", "tunnelType": 1, "start": "start", "end": "end", "fadeInOut": "fadeInOut"}])
    stair_root = node("stairsUp", (0, 0, z_stairs), None, stair + [
        node("start", (0, 0, 0)), node("end", (0, H, stair_len)), node("fadeInOut", (0, 0, 10)), stair_volume])
    hall = [block("hallRoof", 0, 34, 40, 70, 3, 140, PAL["roof"]),
            block("pillarL0", -31, 0, 40, 2, 34, 2, PAL["concrete"]), block("pillarR0", 31, 0, 40, 2, 34, 2, PAL["concrete"]),
            block("pillarL1", -31, 0, 178, 2, 34, 2, PAL["concrete"]), block("pillarR1", 31, 0, 178, 2, 34, 2, PAL["concrete"])]
    platform = block("platform", 0, 0, z_stairs + stair_len, 16, H, 200, PAL["platform"], "solid", tag="Station", layer=0)
    # One obstacle: clearing the way hides the stairs and the platform together, never the stairs
    # alone (the platform's front face is a wall at ground level).
    station = node("platformWithStairs", (0, 0, 0), flag(), [stair_root, platform])
    kids = [node("stationHall", (0, 0, 0), None, hall, layer=KEEP_ON_HELMET), volume("hallShade", 0, 0, 40, 64, 34, 140, tag="Subway"),
            station, coin_line("stairs", 0, 0, 30, 90), coin_line("platform", 0, H, z_stairs + stair_len + 10, 180),
            train("trainL", -20, 120, 5, "trainC"), barrier("roll", "barrier_rollR", 20, 150), barrier("jump", "barrier_jumpR", 20, 300),
            coin_arc("jumpR", 20, 0, 301.5), train("trainL2", -20, 330, 3, "trainA"), barrier("high", "barrier_highM", 0, 440),
            spawn("platform", 0, H, 330)]
    return piece("Station", L, {"zMinimum": 1, "probability": 2}, kids, NORMAL, scenery="town")


def underpass_piece():
    L = 400
    bridge = [block("deck", 0, 42, 140, 90, 5, 60, PAL["concrete"]), block("railing", 0, 47, 140, 90, 3, 1, PAL["post"]),
              block("pierL", -36, 0, 150, 4, 42, 40, PAL["concrete"]), block("pierR", 36, 0, 150, 4, 42, 40, PAL["concrete"])]
    kids = [node("bridge", (0, 0, 0), None, bridge), volume("underpass", 0, 0, 140, 64, 40, 60, tag="Underpass"),
            barrier("roll", "barrier_rollL", -20, 160), barrier("roll", "barrier_rollM", 0, 160), barrier("jump", "barrier_jumpR", 20, 160),
            coin_arc("jumpR", 20, 0, 161.5), train("trainM", 0, 260, 3, "trainD"), stumble("bush", "bushL", -20, 300),
            coin_line("left", -20, 0, 60, 80), coin_line("mid", 0, 0, 190, 60), spawn("right", 20, 0, 320)]
    return piece("Underpass", L, {"zMinimum": 1, "probability": 2}, kids, NORMAL, scenery="town")


def selector_piece():
    L = 440
    layouts = []
    for k, (a, b) in enumerate([(-20, 0), (0, 20), (-20, 20)]):
        layouts.append(node("layout%d" % k, (0, 0, 0), None, [train("train%s" % lane_name(a), a, 80, 3, "trainA"),
                                                              train("train%s" % lane_name(b), b, 80, 3, "trainB")]))
    one = node("trainLayout", (0, 0, 0), [{"type": "RandomizerOne"}], layouts)
    target = node("midChoice", (0, 0, 0), [{"type": "RandomizerTarget", "Targets": ["midRoll", "midJump"]}],
                  [barrier("roll", "midRoll", 0, 240), barrier("jump", "midJump", 0, 240)])
    offset = node("movingBarrier", (0, 0, 330), [{"type": "SelectorOffset"}], [barrier("high", "barrier_high", 0, 0)])
    mirror = node("mirrored", (0, 0, 0), [{"type": "Mirror"}],
                  [stumble("bush", "bushSide", -20, 380), coin_line("bushSide", 20, 0, 360, 60)])
    kids = [one, target, offset, mirror, coin_line("mid", 0, 0, 30, 40), coin_line("afterTrains", 0, 0, 190, 40),
            spawn("afterTrains", 0, 0, 200)]
    return piece("Selectors", L, {"zMinimum": 1, "probability": 3}, kids, NORMAL, scenery="town")


def forest_pieces():
    paths = []
    base = {"trackpieceType": "Forest", "zMaximumActive": True, "zMaximum": 1}
    ff = lambda **kw: dict(base, **kw)
    paths.append(piece("ForestEntry", 500, ff(zMinimum=0), [
        coin_line("mid", 0, 0, 60, 300), stumble("bush", "bushL", -20, 250), stumble("bush", "bushR", 20, 380),
        node("gate", (0, 0, 20), None, [block("archL", -36, 0, 0, 3, 30, 3, PAL["wood"]), block("archR", 36, 0, 0, 3, 30, 3, PAL["wood"]),
                                       block("archTop", 0, 30, 0, 76, 3, 3, PAL["wood"])])], FOREST, "grass", scenery="forest"))
    layouts = [
        [barrier("jump", "log_jumpM", 0, 120), stumble("bush", "bushL", -20, 120), coin_arc("logM", 0, 0, 121.5),
         water("streamR", 20, 250), water("streamM", 0, 250), coin_line("left", -20, 0, 230, 80), barrier("roll", "branch_rollL", -20, 400),
         spawn("mid", 0, 0, 450)],
        [stumble("bush", "bushM", 0, 80), stumble("bush", "bushR", 20, 160), barrier("high", "stump_highL", -20, 240),
         coin_line("right", 20, 0, 220, 150), barrier("roll", "branch_rollM", 0, 330), barrier("jump", "log_jumpR", 20, 430),
         coin_arc("logR", 20, 0, 431.5)],
        [water("pondL", -20, 100, 50), water("pondR", 20, 100, 50), coin_line("mid", 0, 0, 90, 80), barrier("jump", "log_jumpM", 0, 260),
         barrier("jump", "log_jumpL", -20, 260), coin_arc("logM", 0, 0, 261.5), stumble("bush", "bushR", 20, 380), spawn("left", -20, 0, 420)],
        [barrier("roll", "branch_rollL", -20, 90), barrier("roll", "branch_rollM", 0, 90), coin_line("right", 20, 0, 60, 100),
         stumble("bush", "bushR", 20, 250), barrier("high", "stump_highM", 0, 340), coin_line("left", -20, 0, 300, 120)],
        [train("oldTrainM", 0, 100, 3, "trainD"), ramp("oldRampM", 0, 100), coin_line("roofM", 0, TRAIN_H, 110, 80),
         stumble("bush", "bushL", -20, 160), water("brookR", 20, 300), coin_line("left", -20, 0, 260, 100), spawn("roof", 0, TRAIN_H, 160)],
        [stumble("bush", "bush1", -20, 70), stumble("bush", "bush2", 20, 70), coin_line("mid", 0, 0, 40, 120),
         barrier("jump", "log_jump1", 0, 200), coin_arc("log1", 0, 0, 201.5), stumble("bush", "bush3", 0, 330),
         barrier("roll", "branch_roll2", 20, 400), coin_line("left", -20, 0, 360, 100)],
        [water("marshM", 0, 120, 40), coin_line("left", -20, 0, 100, 90), barrier("high", "stump_highR", 20, 140),
         barrier("jump", "log_jumpL", -20, 300), coin_arc("logL", -20, 0, 301.5), stumble("bush", "bushM", 0, 420), spawn("right", 20, 0, 330)],
        [barrier("roll", "branch_rollR", 20, 100), stumble("bush", "bushM", 0, 180), coin_line("right", 20, 0, 150, 100),
         water("creekL", -20, 260), barrier("jump", "log_jumpM", 0, 300), coin_arc("logM", 0, 0, 301.5), stumble("bush", "bushR", 20, 420)],
    ]
    for i, kids in enumerate(layouts):
        paths.append(piece("Forest%d" % (i + 1), 540, ff(zMinimum=1, probability=2), kids, FOREST, "grass", scenery="forest"))
    paths.append(piece("ForestExit", 500, ff(zMinimum=1e9), [
        coin_line("mid", 0, 0, 60, 250), stumble("bush", "bushR", 20, 200), barrier("jump", "log_jumpL", -20, 330),
        coin_arc("logL", -20, 0, 331.5)], FOREST, "grass", scenery="forest"))
    return paths


def railway_pieces():
    paths = []
    base = {"trackpieceType": "RailWay", "zMaximumActive": True, "zMaximum": 1}
    rf = lambda **kw: dict(base, **kw)
    paths.append(piece("RailWayEntry", 500, rf(zMinimum=0), [
        coin_line("mid", 0, 0, 60, 260), stumble("lightSignal", "signalL", -20, 200), stumble("powerbox", "powerboxR", 20, 330),
        node("signalBridge", (0, 0, 30), None, [block("mastL", -38, 0, 0, 2, 36, 2, PAL["post"]), block("mastR", 38, 0, 0, 2, 36, 2, PAL["post"]),
                                               block("beam", 0, 34, 0, 78, 3, 2, PAL["trainC"])])], RAIL, "yardGravel",
                          scenery="yard"))
    layouts = [
        [container_train("containersL", -20, 80, 4), train("trainM", 0, 120, 3, "trainA"), coin_line("right", 20, 0, 60, 200),
         barrier("roll", "barrier_rollR", 20, 300), ramp("rampM", 0, 370), train("trainM2", 0, 370, 3, "trainB"),
         coin_line("roofM", 0, TRAIN_H, 380, 80), spawn("left", -20, 0, 300)],
        [ramp("rampL", -20, 100), train("trainL", -20, 100, 6, "trainC"), coin_line("roofL", -20, TRAIN_H, 110, 160),
         train("trainR", 20, 160, 3, "trainD"), stumble("powerbox", "powerboxM", 0, 220), coin_line("mid", 0, 0, 80, 120),
         barrier("jump", "barrier_jumpM", 0, 380), coin_arc("jumpM", 0, 0, 381.5)],
        [stumble("lightSignal", "signalM", 0, 90), container_train("containersR", 20, 60, 3), barrier("high", "barrier_highL", -20, 200),
         coin_line("mid", 0, 0, 150, 120), train("trainM", 0, 320, 4, "trainA"), coin_line("left", -20, 0, 280, 150), spawn("right", 20, 0, 400)],
        [train("trainL", -20, 60, 3, "trainB"), train("trainR", 20, 60, 3, "trainA"), coin_line("mid", 0, 0, 50, 100),
         barrier("roll", "barrier_rollM", 0, 200), stumble("powerbox", "powerboxL", -20, 260), ramp("rampR", 20, 390),
         train("trainR2", 20, 390, 3, "trainC"), coin_line("roofR", 20, TRAIN_H, 400, 60)],
        [moving_train("movingM", 0, 150, 3, 1.0), train("trainL", -20, 200, 4, "trainD"), coin_line("right", 20, 0, 60, 200),
         barrier("jump", "barrier_jumpR", 20, 330), coin_arc("jumpR", 20, 0, 331.5), stumble("lightSignal", "signalM", 0, 420),
         spawn("left", -20, 0, 100)],
        [container_train("containersM", 0, 70, 5), coin_line("left", -20, 0, 60, 130), barrier("roll", "barrier_rollL", -20, 230),
         train("trainR", 20, 250, 3, "trainB"), barrier("high", "barrier_highM", 0, 330), coin_line("right", 20, 0, 360, 120)],
        [ramp("rampM", 0, 90), train("trainM", 0, 90, 5, "trainA"), coin_line("roofM", 0, TRAIN_H, 100, 130),
         stumble("powerbox", "powerboxL", -20, 150), stumble("lightSignal", "signalR", 20, 200), train("trainL", -20, 320, 3, "trainC"),
         coin_line("right", 20, 0, 250, 150), spawn("roof", 0, TRAIN_H, 160)],
        [barrier("jump", "barrier_jumpL", -20, 80), barrier("roll", "barrier_rollM", 0, 80), coin_arc("jumpL", -20, 0, 81.5),
         container_train("containersR", 20, 120, 4), train("trainL", -20, 260, 3, "trainB"), coin_line("mid", 0, 0, 150, 150),
         barrier("high", "barrier_highM", 0, 420)],
    ]
    for i, kids in enumerate(layouts):
        paths.append(piece("RailWay%d" % (i + 1), 540, rf(zMinimum=1, probability=2), kids, RAIL, "yardGravel", scenery="yard"))
    paths.append(piece("RailWayExit", 500, rf(zMinimum=1e9), [
        coin_line("mid", 0, 0, 60, 250), stumble("powerbox", "powerboxL", -20, 220), barrier("roll", "barrier_rollR", 20, 330)],
        RAIL, "yardGravel", scenery="yard"))
    return paths


def special_pieces():
    paths = {"jetpack": [], "h1": [], "h2": []}
    for i in range(15):
        paths["jetpack"].append(piece("Jetpack%02d" % (i + 1), 1200, {"zMinimum": 1000001 + i, "zMaximumActive": True, "zMaximum": 0},
                                      [], JET, scenery="sky" if i % 2 else "skyline"))
    for i in range(4):
        paths["h1"].append(piece("Headstart1_%d" % (i + 1), 1000, {"TurboHeadstart": 1}, [], HEAD, scenery="sky"))
    for i in range(5):
        paths["h2"].append(piece("Headstart2_%d" % (i + 1), 1000, {"TurboHeadstart": 2}, [], HEAD, scenery="sky"))
    landing = {"zMinimum": 900000, "zMaximumActive": True, "zMaximum": -1}
    paths["landing"] = piece("JetpackLanding", 400, landing, [coin_line("mid", 0, 0, 100, 150), coin_line("left", -20, 0, 200, 120),
                                                             barrier("jump", "barrier_jumpR", 20, 320)], SPECIAL, scenery="town")
    paths["turbo"] = [piece("TurboLanding%d" % v, 400, landing, [coin_line("mid", 0, 0, 120, 150), coin_line("right", 20, 0, 200, 120)],
                            SPECIAL, scenery="town") for v in (1, 2)]
    paths["tutorial"] = tutorial_piece()
    return paths


def tutorial_piece():
    L = 1600

    def lesson(name, z, text, mesh_dir=None, helmet=False, end=False):
        comp = {"type": "Tutorial", "displayText": bool(text), "text": text, "displayMesh": mesh_dir is not None,
                "meshDir": mesh_dir if mesh_dir is not None else 0, "time": 1.0, "allowHelmet": helmet, "endTutorial": end}
        return volume(name, 0, 0, z, 64, 40, 10, extra=[comp])

    kids = [lesson("tutorial_jump", 150, "Swipe up to jump", 0), barrier("jump", "barrier_jumpM", 0, 260),
            barrier("jump", "barrier_jumpL", -20, 260), barrier("jump", "barrier_jumpR", 20, 260), coin_arc("jump", 0, 0, 261.5),
            lesson("tutorial_roll", 420, "Swipe down to roll", 180), barrier("roll", "barrier_rollL", -20, 540),
            barrier("roll", "barrier_rollM", 0, 540), barrier("roll", "barrier_rollR", 20, 540), coin_line("roll", 0, 0, 500, 80),
            lesson("tutorial_lane", 720, "Swipe left or right to change lanes", 90), train("trainM", 0, 840, 4, "trainB"),
            train("trainR", 20, 840, 4, "trainA"), coin_line("lane", -20, 0, 800, 150),
            lesson("tutorial_helmet", 1080, "Double tap to ride on your helmet", None, True),
            barrier("high", "barrier_highM", 0, 1250), coin_line("helmet", 0, 0, 1150, 90),
            lesson("tutorial_end", 1480, "Well done! Now run as far as you can", None, True, True)]
    checkpoints = [{"TrackNumber": 1, "Z": z} for z in (0, 400, 700, 1050, 1350)]
    return piece("Tutorial", L, {"zMinimum": 900000, "zMaximumActive": True, "zMaximum": 900000, "isTutorial": True,
                                 "CheckPoints": checkpoints}, kids, SPECIAL, scenery="town")


def scenery_only(o):
    """The same object without what play needs: no colliders, markers, flags or track objects."""
    play = {"BoxCollider", "FlagObject", "TrainRendererActivator", "TrackObject"}
    comps = [c for c in o.get("components", []) if c["type"] not in play]
    kids = [k for k in (scenery_only(c) for c in o.get("children", [])) if k]
    if not comps and not kids:
        return None
    out = {k: v for k, v in o.items() if k not in ("components", "children", "tag", "layer")}
    if comps:
        out["components"] = comps
    if kids:
        out["children"] = kids
    return out


def menu_stage():
    """The menu stage's own set, shown where no piece is laid (the first menu): the start's rails,
    street and parked trains, without anything a run could touch."""
    rng = random.Random("MenuStage")
    behind, length = 300, 700
    street = houses(rng, behind + length, HOUSES[0]) + fences(behind + length) + lamps(behind + length)
    kids = [ground(length, behind=behind), node("street", (0, 0, -behind), None, street),
            train("trainL", -20, 220, 3, "trainA"), train("trainR", 20, 430, 4, "trainC")]
    kids = [scenery_only(k) for k in kids]
    stage = {"name": "MenuStage", "components": [{"type": "MenuStageSet", "set": "Set"}],
             "children": [{"name": "Set", "children": kids}]}
    with open(os.path.join(PREFABS, "MenuStage.json"), "w") as f:
        json.dump(stage, f, indent=1)
        f.write("\n")


def main():
    menu_stage()
    normal = normal_pieces()
    forest = forest_pieces()
    rail = railway_pieces()
    special = special_pieces()
    children = [{"name": "TrackLeft", "position": [-20, 0, 0]}, {"name": "TrackRight", "position": [20, 0, 0]},
                node("ForestBackdrop", (1000, 0, 0), None,
                     [node("hill%d" % i, (side * 160, 0, 200 * i), [renderer((120, 60, 180), "#2f6b2a", "Sphere", (0, 10, 0))])
                      for i in range(6) for side in (-1, 1)])]
    for path in normal + forest + rail + special["jetpack"] + special["h1"] + special["h2"] + special["turbo"] + \
            [special["landing"], special["tutorial"]]:
        children.append({"template": path, "deferred": True})  # built after the menu's first frames
    track = {"name": "Track", "components": [{
        "type": "Track", "trackLeft": "TrackLeft", "trackRight": "TrackRight", "numberOfTracks": 3, "cleanUpDistance": 2000,
        "aheadDistance": 700, "jetpackLandingPiece": "JetpackLanding", "TurboHeadstartLandingPiece": ["TurboLanding1", "TurboLanding2"],
        "tutorialTrackPiece": "Tutorial", "forestTrans": "ForestBackdrop"}], "children": children}
    with open(os.path.join(PREFABS, "Track.json"), "w") as f:
        json.dump(track, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
