#!/usr/bin/env python3
"""Builds the look of the track pickups in assets/Prefabs/Pickups/*.json.

Each pickup keeps its components, its "model" object (the part that spins) and the model's
children that are not parts of the look (the glow ball, the daily letters); the model's meshes
are replaced by the parts below, so every pickup has a silhouette and colours of its own that a
player knows at a glance: a horseshoe magnet, a "2x" badge, a jetpack, a pogo stick, a sneaker, a
mystery box, a golden chest, a key, a crash helmet and the daily letter's tile, on which the letter
itself stands out in blocks (one child object per letter, shown by the pickup). The helmet has no
pickup of its own on the track: its file is the look a helmet item is shown with.

Run from the repository root: python3 assets/Prefabs/_generator/make_pickups.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PICKUPS = os.path.join(HERE, "..", "Pickups")


def part(name, mesh, color, scale, position=(0, 0, 0), rotation=None, emission=0.25):
    node = {"name": name, "position": list(position)}
    if rotation:
        node["rotation"] = list(rotation)
    node["components"] = [{
        "type": "MeshRenderer", "mesh": mesh, "color": color,
        "emission": [emission, emission, emission, 1], "meshScale": list(scale),
    }]
    return node


RED, STEEL, WHITE = "#e0322c", "#d8dde3", "#ffffff"


def magnet():
    return [
        part("armLeft", "box", RED, (1.6, 5, 1.6), (-2.2, 0.8, 0)),
        part("armRight", "box", RED, (1.6, 5, 1.6), (2.2, 0.8, 0)),
        part("bow", "box", RED, (6, 1.6, 1.6), (0, -2.2, 0)),
        part("tipLeft", "box", STEEL, (1.7, 1.4, 1.7), (-2.2, 3.6, 0)),
        part("tipRight", "box", STEEL, (1.7, 1.4, 1.7), (2.2, 3.6, 0)),
    ]


def multiplier():
    purple, z = "#8a3cf0", -0.9
    seg = lambda n, s, p, r=None: part(n, "box", WHITE, s, p, r, 0.6)
    return [
        part("badge", "cylinder", purple, (7.5, 1.2, 7.5), (0, 0, 0), (90, 0, 0)),
        part("rim", "cylinder", "#f2c230", (8.3, 1.0, 8.3), (0, 0, 0.15), (90, 0, 0)),
        # the digit 2 on the left half, the sign x on the right
        seg("twoTop", (2.2, 0.6, 0.4), (-1.3, 1.9, z)),
        seg("twoUpper", (0.6, 1.6, 0.4), (-0.4, 1.1, z)),
        seg("twoMiddle", (2.2, 0.6, 0.4), (-1.3, 0.2, z)),
        seg("twoLower", (0.6, 1.6, 0.4), (-2.2, -0.7, z)),
        seg("twoBottom", (2.2, 0.6, 0.4), (-1.3, -1.6, z)),
        seg("timesA", (0.6, 2.6, 0.4), (1.6, 0.1, z), (0, 0, 45)),
        seg("timesB", (0.6, 2.6, 0.4), (1.6, 0.1, z), (0, 0, -45)),
    ]


def jetpack():
    return [
        part("tankLeft", "capsule", "#8e9aaa", (2.2, 6, 2.2), (-1.4, 0.5, 0), None, 0.1),
        part("tankRight", "capsule", "#8e9aaa", (2.2, 6, 2.2), (1.4, 0.5, 0), None, 0.1),
        part("strap", "box", RED, (5.2, 1.2, 2.6), (0, 1.5, 0)),
        part("nozzleLeft", "cone", "#ff9a1f", (1.6, 1.6, 1.6), (-1.4, -3.2, 0), (180, 0, 0), 0.5),
        part("nozzleRight", "cone", "#ff9a1f", (1.6, 1.6, 1.6), (1.4, -3.2, 0), (180, 0, 0), 0.5),
    ]


def pogo():
    green = "#44d04c"
    return [
        part("pole", "cylinder", green, (0.8, 9, 0.8), (0, 0.3, 0)),
        part("handle", "box", "#2a2a2a", (5, 0.8, 0.8), (0, 4.4, 0)),
        part("pedals", "box", "#2a2a2a", (4, 0.6, 1.2), (0, -2.6, 0)),
        part("spring", "cylinder", "#f2c230", (1.8, 1.8, 1.8), (0, -3.8, 0), None, 0.4),
    ]


def shoes():
    # the same pink as the shoes the runner wears while they last, seen from the side
    pink = "#f24a8c"
    return [
        part("upper", "box", pink, (6.5, 2.6, 3.6), (-0.4, 0, 0)),
        part("ankle", "box", pink, (2.8, 3, 3.6), (-2.2, 2.2, 0)),
        part("sole", "box", WHITE, (7.2, 0.9, 3.9), (-0.3, -1.7, 0), None, 0.4),
        part("stripe", "box", "#f2c230", (4, 0.7, 3.7), (0.2, 0.3, 0), None, 0.5),
        part("toe", "cylinder", pink, (2.6, 3.6, 2.6), (2.9, -0.2, 0), (90, 0, 0)),
    ]


def question(z, color=WHITE):
    seg = lambda n, s, p: part(n, "box", color, s, p, None, 0.6)
    return [
        seg("qTop", (2.4, 0.6, 0.4), (0, 2.0, z)),
        seg("qRight", (0.6, 1.6, 0.4), (1.0, 1.2, z)),
        seg("qMiddle", (1.4, 0.6, 0.4), (0.5, 0.4, z)),
        seg("qStem", (0.6, 1.0, 0.4), (0, -0.3, z)),
        seg("qDot", (0.7, 0.7, 0.4), (0, -1.8, z)),
    ]


def mystery_box():
    blue, gold = "#3a5fd9", "#f2c230"
    return [
        part("box", "box", blue, (6, 6, 6)),
        part("bandX", "box", gold, (6.3, 1.2, 6.3)),
        part("bandY", "box", gold, (1.2, 6.3, 6.3)),
    ] + question(-3.25) + [
        dict(q, name=q["name"] + "Back", position=[q["position"][0], q["position"][1], 3.25])
        for q in question(3.25)
    ]


def super_chest():
    gold, red = "#e6b422", "#c8282d"
    return [
        part("chest", "box", gold, (8, 4.5, 5.5), (0, -0.8, 0), None, 0.35),
        part("lid", "cylinder", gold, (5.5, 8, 3.2), (0, 1.4, 0), (0, 0, 90), 0.35),
        part("ribbon", "box", red, (1.2, 6.5, 5.8), (0, 0, 0)),
        part("lock", "box", STEEL, (1.6, 1.6, 0.8), (0, 0.6, -2.9)),
    ]


def key():
    blue = "#29b6ff"
    return [
        part("bow", "cylinder", blue, (4, 1, 4), (0, 2.4, 0), (90, 0, 0), 0.4),
        part("hole", "cylinder", "#0d3b66", (1.6, 1.2, 1.6), (0, 2.4, 0), (90, 0, 0), 0.1),
        part("shaft", "box", blue, (1, 6, 1), (0, -1.6, 0), None, 0.4),
        part("toothA", "box", blue, (1.8, 0.8, 1), (1.3, -3.8, 0), None, 0.4),
        part("toothB", "box", blue, (1.4, 0.8, 1), (1.1, -2.4, 0), None, 0.4),
    ]


def helmet():
    orange, visor = "#ff8a1f", "#1d2a44"
    return [
        part("shell", "sphere", orange, (7, 6, 7.4), (0, 0.6, 0)),
        part("brim", "cylinder", orange, (7.6, 0.8, 8), (0, -1.6, 0)),
        part("visor", "box", visor, (5.2, 1.8, 1.2), (0, 0.2, -3.3), None, 0.1),
        part("stripe", "sphere", WHITE, (1.4, 6.3, 7.7), (0, 0.65, 0), None, 0.4),
    ]


# The letters of the daily word, 5 x 5 blocks each (X: a block), top row first.
FONT = {
    "A": ["..X..", ".X.X.", "X...X", "XXXXX", "X...X"], "B": ["XXXX.", "X...X", "XXXX.", "X...X", "XXXX."],
    "C": [".XXXX", "X....", "X....", "X....", ".XXXX"], "D": ["XXXX.", "X...X", "X...X", "X...X", "XXXX."],
    "E": ["XXXXX", "X....", "XXXX.", "X....", "XXXXX"], "F": ["XXXXX", "X....", "XXXX.", "X....", "X...."],
    "G": [".XXXX", "X....", "X..XX", "X...X", ".XXXX"], "H": ["X...X", "X...X", "XXXXX", "X...X", "X...X"],
    "I": ["XXXXX", "..X..", "..X..", "..X..", "XXXXX"], "J": ["..XXX", "...X.", "...X.", "X..X.", ".XX.."],
    "K": ["X...X", "X..X.", "XXX..", "X..X.", "X...X"], "L": ["X....", "X....", "X....", "X....", "XXXXX"],
    "M": ["X...X", "XX.XX", "X.X.X", "X...X", "X...X"], "N": ["X...X", "XX..X", "X.X.X", "X..XX", "X...X"],
    "O": [".XXX.", "X...X", "X...X", "X...X", ".XXX."], "P": ["XXXX.", "X...X", "XXXX.", "X....", "X...."],
    "Q": [".XXX.", "X...X", "X.X.X", "X..X.", ".XX.X"], "R": ["XXXX.", "X...X", "XXXX.", "X..X.", "X...X"],
    "S": [".XXXX", "X....", ".XXX.", "....X", "XXXX."], "T": ["XXXXX", "..X..", "..X..", "..X..", "..X.."],
    "U": ["X...X", "X...X", "X...X", "X...X", ".XXX."], "V": ["X...X", "X...X", "X...X", ".X.X.", "..X.."],
    "W": ["X...X", "X...X", "X.X.X", "XX.XX", "X...X"], "X": ["X...X", ".X.X.", "..X..", ".X.X.", "X...X"],
    "Y": ["X...X", ".X.X.", "..X..", "..X..", "..X.."], "Z": ["XXXXX", "...X.", "..X..", ".X...", "XXXXX"],
}


def blocks(rows):
    """The letter's blocks as few boxes: runs along each row, stacked where rows repeat them."""
    runs = []
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if row[x] != "X":
                x += 1
                continue
            end = x
            while end < len(row) and row[end] == "X":
                end += 1
            runs.append([x, end, y, y + 1])
            x = end
    merged = []
    for r in runs:
        below = next((m for m in merged if m[0] == r[0] and m[1] == r[1] and m[3] == r[2]), None)
        if below:
            below[3] = r[3]
        else:
            merged.append(r)
    return merged


def letter_tile(name, letter):
    """The tile's letter: blocks of 1.1 units that stand out of both faces of the tile, drawn by one
    object (a renderer per block, each placed by its mesh offset: a tile is made for every spawn
    point of the track, so the letters cost no objects of their own)."""
    ink, size = "#5b2bb5", 1.1
    renderers = []
    for x0, x1, y0, y1 in blocks(FONT[letter]):
        offset = [((x0 + x1) / 2 - 2.5) * size, (2.5 - (y0 + y1) / 2) * size, 0]
        renderers.append({"type": "MeshRenderer", "mesh": "box", "color": ink, "emission": [0.15, 0.15, 0.15, 1],
                          "meshOffset": [round(v, 3) for v in offset],
                          "meshScale": [round((x1 - x0) * size, 3), round((y1 - y0) * size, 3), 1.8]})
    return {"name": name, "active": False, "position": [0, 0, 0], "components": renderers}


def daily_letter():
    cream, gold = "#fff1cc", "#f2a31e"
    return [
        part("tile", "box", cream, (7.2, 7.2, 1.4), (0, 0, 0), None, 0.35),
        part("rimTop", "box", gold, (8, 0.8, 1.6), (0, 3.9, 0)),
        part("rimBottom", "box", gold, (8, 0.8, 1.6), (0, -3.9, 0)),
        part("rimLeft", "box", gold, (0.8, 8.6, 1.6), (-3.9, 0, 0)),
        part("rimRight", "box", gold, (0.8, 8.6, 1.6), (3.9, 0, 0)),
    ] + [letter_tile("Letter_" + c, c) for c in sorted(FONT)]


LOOKS = {
    "CoinMagnet": magnet,
    "DoubleMultiplier": multiplier,
    "Flypack": jetpack,
    "SpringJump": pogo,
    "SuperShoes": shoes,
    "Chest": mystery_box,
    "SuperChest": super_chest,
    "Gem": key,
    "Helmet": helmet,
    "DailyLetter": daily_letter,
}

PART_NAMES = {p["name"] for make in LOOKS.values() for p in make()}
PART_NAMES |= {n + "Back" for n in PART_NAMES} | {"wing"}  # "wing": a part of an earlier sneaker


def look_only(name):
    """A look that no track pickup carries: the model that spins, on its own."""
    return {"name": name, "components": [{"type": "PickupRotate", "target": "model"}],
            "children": [{"name": "model", "position": [0, 5, 0]}]}


def rebuild(name, make):
    path = os.path.join(PICKUPS, name + ".json")
    if os.path.exists(path):
        with open(path) as f:
            data = json.load(f)
    else:
        data = look_only(name)
    model = next(c for c in data["children"] if c["name"] == "model")
    model["components"] = [c for c in model.get("components", []) if c.get("type") != "MeshRenderer"]
    if not model["components"]:
        del model["components"]
    kept = [c for c in model.get("children", []) if c["name"] not in PART_NAMES]
    model["children"] = make() + kept
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for name, make in LOOKS.items():
        rebuild(name, make)
