#!/usr/bin/env python3
"""Draws the UI images the screens use (icons, a sliced panel frame, a round dial, a backdrop) and
packs the icons into the "UI" atlas. Standard library only: shapes are signed distances, smoothed
over one pixel, and written as RGBA PNG. Run from the checkout: scripts/make-ui-images.py"""
import json
import math
import os
import struct
import zlib

SIZE = 64
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# Shapes: functions of (x, y) in -1..1 (y up) giving a signed distance, negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def ring(cx, cy, r, w):
    return cut(circle(cx, cy, r), circle(cx, cy, r - w))


def segment(ax, ay, bx, by, w):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - w
    return d


def render(layers, size=SIZE):
    """layers: list of (shape, (r, g, b)) painted in order over transparency."""
    px = [0] * (size * size * 4)
    aa = 2.0 / size
    for j in range(size):
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            y = 1 - (j + 0.5) / size * 2
            r = g = b = a = 0.0
            for shape, colour in layers:
                cov = max(0.0, min(1.0, 0.5 - shape(x, y) / aa))
                if cov <= 0:
                    continue
                r, g, b = (colour[k] * cov + c * (1 - cov) for k, c in enumerate((r, g, b)))
                a = cov + a * (1 - cov)
            o = (j * size + i) * 4
            px[o:o + 4] = [round(r), round(g), round(b), round(a * 255)]
    return px


WHITE = (255, 255, 255)
GOLD, GOLD_DARK = (255, 200, 40), (215, 140, 10)
OUTLINE = (40, 40, 60)

gear_teeth = [box(0.78 * math.cos(k * math.pi / 4), 0.78 * math.sin(k * math.pi / 4), 0.16, 0.16, 0.04)
              for k in range(8)]
speaker = polygon([(-0.8, -0.3), (-0.4, -0.3), (0.1, -0.75), (0.1, 0.75), (-0.4, 0.3), (-0.8, 0.3)])
wave1 = cut(ring(0.1, 0, 0.45, 0.12), box(-0.4, 0, 0.5, 1))
wave2 = cut(ring(0.1, 0, 0.8, 0.12), box(-0.4, 0, 0.5, 1))

ICONS = {
    "coin": [(circle(0, 0, 0.92), GOLD_DARK), (circle(0, 0, 0.74), GOLD), (box(0, 0, 0.12, 0.42, 0.1), GOLD_DARK)],
    "key": [(union(ring(-0.45, 0.3, 0.42, 0.17), segment(-0.15, 0.0, 0.75, -0.6, 0.1),
                   segment(0.45, -0.4, 0.65, -0.1, 0.09), segment(0.25, -0.27, 0.4, -0.02, 0.09)),
             (90, 200, 255))],
    "helmet": [(cut(circle(0, -0.15, 0.85), box(0, -0.75, 1, 0.5)), (235, 70, 60)),
               (box(0.2, -0.1, 0.62, 0.16, 0.1), (60, 60, 80)), (box(-0.45, 0.3, 0.08, 0.3, 0.06), WHITE)],
    "pause": [(box(-0.32, 0, 0.17, 0.62, 0.06), WHITE), (box(0.32, 0, 0.17, 0.62, 0.06), WHITE)],
    "settings": [(cut(union(circle(0, 0, 0.68), *gear_teeth), circle(0, 0, 0.28)), WHITE)],
    "sound_on": [(union(speaker, wave1, wave2), WHITE)],
    "sound_off": [(union(speaker, segment(0.35, -0.35, 0.85, 0.35, 0.1), segment(0.35, 0.35, 0.85, -0.35, 0.1)),
                   WHITE)],
    "back": [(union(polygon([(-0.8, 0), (-0.15, 0.6), (-0.15, -0.6)]), box(0.25, 0, 0.5, 0.18, 0.05)), WHITE)],
    "play": [(polygon([(-0.45, 0.7), (0.75, 0), (-0.45, -0.7)]), WHITE)],
    "dial": [(circle(0, 0, 0.96), WHITE)],
}

# The power-up icons the shop images leave out (named as the upgrade table names them), and the trophy.
BLUE, ORANGE = (60, 150, 255), (255, 150, 40)
chevron = lambda y: union(segment(-0.55, y - 0.3, 0, y + 0.2, 0.13), segment(0, y + 0.2, 0.55, y - 0.3, 0.13))
ICONS.update({
    "icon_pogo": [(box(0, 0.25, 0.1, 0.7), (200, 200, 215)), (box(0, 0.55, 0.5, 0.1, 0.05), BLUE),
                  (union(*[segment(-0.3, -0.1 - 0.2 * k, 0.3, -0.2 - 0.2 * k, 0.07) for k in range(4)]), ORANGE)],
    "icon_doublejump": [(union(chevron(0.35), chevron(-0.25)), WHITE)],
    "trophy": [(union(cut(circle(0, 0.35, 0.55), box(0, 0.95, 1, 0.6)), box(0, 0.72, 0.55, 0.1),
                      ring(-0.55, 0.4, 0.22, 0.08), ring(0.55, 0.4, 0.22, 0.08),
                      box(0, -0.35, 0.1, 0.3), box(0, -0.72, 0.45, 0.12, 0.04)), WHITE)],
    # Five points, white so a sprite tints it (a chosen rating star gold, the others dim).
    "star": [(polygon([((0.95 if k % 2 == 0 else 0.4) * math.cos(math.pi / 2 + k * math.pi / 5),
                        (0.95 if k % 2 == 0 else 0.4) * math.sin(math.pi / 2 + k * math.pi / 5) - 0.06)
                       for k in range(10)]), WHITE)],
})


def main():
    sprites = {}
    images = {name: render(layers) for name, layers in ICONS.items()}
    for name, px in images.items():
        write_png(os.path.join(ROOT, "Sprites", name + ".png"), SIZE, SIZE, px)

    # A 48-pixel rounded frame for sliced panels and buttons: 16-pixel corners, a white face to tint.
    frame = render([(box(0, 0, 0.97, 0.97, 0.5), (150, 150, 170)), (box(0, 0, 0.86, 0.86, 0.4), WHITE)], 48)
    write_png(os.path.join(ROOT, "Sprites", "frame.png"), 48, 48, frame)

    # A soft vertical backdrop for full-screen textures.
    w, h = 16, 128
    rows = []
    for j in range(h):
        t = j / (h - 1)
        rows.append([round(40 + 30 * t), round(90 + 80 * t), round(200 - 40 * t), 255] * w)
    write_png(os.path.join(ROOT, "Textures", "backdrop.png"), w, h, [v for row in rows for v in row])

    # The atlas: the icons in a grid of 4 columns, with the frame after them, two pixels apart so
    # smoothing at a sprite's edge never picks up its neighbour.
    names = list(images) + ["frame"]
    cols, cell = 4, SIZE + 2
    rows_n = (len(names) + cols - 1) // cols
    aw, ah = cols * cell, rows_n * cell
    atlas = [0] * (aw * ah * 4)
    for k, name in enumerate(names):
        src, size = (images[name], SIZE) if name in images else (frame, 48)
        ox, oy = (k % cols) * cell + 1, (k // cols) * cell + 1
        for j in range(size):
            d = ((oy + j) * aw + ox) * 4
            atlas[d:d + size * 4] = src[j * size * 4:(j + 1) * size * 4]
        entry = {"rect": [ox, oy, size, size]}
        if name == "frame":
            entry["border"] = [16, 16, 16, 16]
        sprites[name] = entry
    # The names the slide-in notices use for a key and a coin amount.
    sprites["diamond"] = dict(sprites["key"])
    sprites["coins2"] = dict(sprites["coin"])
    write_png(os.path.join(ROOT, "Atlases", "UI.png"), aw, ah, atlas)
    with open(os.path.join(ROOT, "Atlases", "UI.json"), "w") as f:
        json.dump({"image": "Atlases/UI.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
