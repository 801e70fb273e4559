#!/usr/bin/env python3
"""Builds the look of the track pickups in assets/Prefabs/Pickups/*.json.

Each pickup keeps its components, its "model" object (the part that spins) and the model's
children that are not parts of the look (the glow ball, the daily letters); the model's meshes
are replaced by the parts below, so every pickup has a silhouette and colours of its own that a
player knows at a glance: a horseshoe magnet, a "2x" badge, a jetpack, a pogo stick, a sneaker, a
mystery box, a golden chest and a key.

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


LOOKS = {
    "CoinMagnet": magnet,
    "DoubleMultiplier": multiplier,
    "Flypack": jetpack,
    "SpringJump": pogo,
    "SuperShoes": shoes,
    "Chest": mystery_box,
    "SuperChest": super_chest,
    "Gem": key,
}

PART_NAMES = {p["name"] for make in LOOKS.values() for p in make()}
PART_NAMES |= {n + "Back" for n in PART_NAMES} | {"wing"}  # "wing": a part of an earlier sneaker


def rebuild(name, make):
    path = os.path.join(PICKUPS, name + ".json")
    with open(path) as f:
        data = json.load(f)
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
