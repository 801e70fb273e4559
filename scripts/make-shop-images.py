#!/usr/bin/env python3
"""Draws the icons of the shops and reward popups (power-ups, boxes, the gift, locks, tier pips) as
standalone images in assets/Sprites, with the shape helpers of make-ui-images.py.
Run from the checkout: scripts/make-shop-images.py"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("ui_images", os.path.join(HERE, "make-ui-images.py"))
ui = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ui)
circle, box, polygon, union, cut, ring, segment = ui.circle, ui.box, ui.polygon, ui.union, ui.cut, ui.ring, ui.segment

WHITE = (255, 255, 255)
INK = (27, 35, 64)
RED, RED_DARK = (229, 72, 77), (170, 40, 48)
BLUE, BLUE_DARK = (47, 128, 237), (30, 84, 170)
GREEN, GREEN_DARK = (39, 174, 96), (25, 120, 66)
GOLD, GOLD_DARK = (255, 200, 40), (215, 140, 10)
PURPLE, PURPLE_DARK = (155, 89, 230), (105, 55, 170)
GREY = (150, 160, 190)
BROWN, BROWN_DARK = (190, 120, 60), (130, 75, 35)

ICONS = {
    # a horseshoe magnet with white tips
    "icon_magnet": [
        (cut(ring(0, 0.15, 0.55, 0.22), box(0, -0.6, 1, 0.75)), RED),
        (box(-0.55, -0.2, 0.22, 0.38), RED), (box(0.55, -0.2, 0.22, 0.38), RED),
        (box(-0.55, -0.5, 0.22, 0.12), WHITE), (box(0.55, -0.5, 0.22, 0.12), WHITE),
    ],
    # two tanks and a flame
    "icon_jetpack": [
        (polygon([(-0.45, -0.55), (-0.15, -0.55), (-0.3, -0.95)]), GOLD),
        (polygon([(0.15, -0.55), (0.45, -0.55), (0.3, -0.95)]), GOLD),
        (box(-0.3, 0.1, 0.24, 0.62, 0.2), BLUE), (box(0.3, 0.1, 0.24, 0.62, 0.2), BLUE),
        (box(0, 0.15, 0.12, 0.3, 0.05), BLUE_DARK),
    ],
    # a sneaker with a sole and a wing stripe
    "icon_supershoes": [
        (union(box(-0.1, -0.05, 0.7, 0.28, 0.2), box(-0.45, 0.3, 0.32, 0.4, 0.15)), GREEN),
        (box(-0.05, -0.45, 0.82, 0.13, 0.08), WHITE),
        (segment(-0.2, 0.15, 0.45, 0.05, 0.07), GREEN_DARK),
    ],
    # "x2" on a purple disc
    "icon_multiplier": [
        (circle(0, 0, 0.9), PURPLE),
        (union(segment(-0.55, 0.3, -0.1, -0.3, 0.09), segment(-0.55, -0.3, -0.1, 0.3, 0.09)), WHITE),
        (union(cut(ring(0.32, 0.12, 0.2, 0.09), box(0.2, -0.05, 0.2, 0.1)), segment(0.5, 0.05, 0.12, -0.3, 0.09),
               segment(0.12, -0.32, 0.55, -0.32, 0.08)), WHITE),
    ],
    # a rocket
    "icon_headstart": [
        (polygon([(-0.25, -0.35), (-0.6, -0.65), (-0.25, -0.05)]), RED),
        (polygon([(0.25, -0.35), (0.6, -0.65), (0.25, -0.05)]), RED),
        (union(box(0, -0.05, 0.25, 0.55, 0.2), polygon([(-0.25, 0.4), (0.25, 0.4), (0, 0.9)])), WHITE),
        (circle(0, 0.15, 0.12), BLUE),
        (polygon([(-0.15, -0.62), (0.15, -0.62), (0, -0.95)]), GOLD),
    ],
    # the helmet of the shop row: a red dome with a dark visor
    "icon_helmet": [(cut(circle(0, -0.15, 0.85), box(0, -0.75, 1, 0.5)), RED), (box(0, -0.35, 0.85, 0.12, 0.06), RED_DARK),
                    (box(0.3, -0.05, 0.35, 0.14, 0.07), INK)],
    # the large headstart: a gold rocket
    "icon_headstart_large": [
        (polygon([(-0.25, -0.35), (-0.6, -0.65), (-0.25, -0.05)]), PURPLE),
        (polygon([(0.25, -0.35), (0.6, -0.65), (0.25, -0.05)]), PURPLE),
        (union(box(0, -0.05, 0.25, 0.55, 0.2), polygon([(-0.25, 0.4), (0.25, 0.4), (0, 0.9)])), GOLD),
        (circle(0, 0.15, 0.12), WHITE),
        (polygon([(-0.15, -0.62), (0.15, -0.62), (0, -0.95)]), RED),
    ],
    # a five-pointed star
    "icon_scorebooster": [
        (polygon([(math.cos(math.pi / 2 + k * math.pi / 5) * (0.9 if k % 2 == 0 else 0.4),
                   math.sin(math.pi / 2 + k * math.pi / 5) * (0.9 if k % 2 == 0 else 0.4) - 0.05) for k in range(10)]),
         GOLD_DARK),
        (polygon([(math.cos(math.pi / 2 + k * math.pi / 5) * (0.72 if k % 2 == 0 else 0.32),
                   math.sin(math.pi / 2 + k * math.pi / 5) * (0.72 if k % 2 == 0 else 0.32) - 0.05) for k in range(10)]),
         GOLD),
    ],
    # a mystery box: a purple chest with a gold band and a question mark
    "icon_chest": [
        (box(0, -0.2, 0.8, 0.55, 0.1), PURPLE),
        (box(0, 0.42, 0.86, 0.2, 0.08), PURPLE_DARK),
        (box(0, 0.1, 0.12, 0.85, 0.03), GOLD),
        (box(0, 0.05, 0.2, 0.18, 0.05), GOLD_DARK),
    ],
    "icon_superchest": [
        (box(0, -0.2, 0.8, 0.55, 0.1), GOLD_DARK),
        (box(0, 0.42, 0.86, 0.2, 0.08), GOLD),
        (box(0, 0.1, 0.12, 0.85, 0.03), RED),
    ],
    # a gift: a red box, a white ribbon and bow
    "icon_gift": [
        (box(0, -0.3, 0.72, 0.5, 0.06), RED),
        (box(0, 0.28, 0.82, 0.16, 0.05), RED_DARK),
        (box(0, -0.1, 0.12, 0.72, 0.02), WHITE),
        (union(ring(-0.22, 0.62, 0.18, 0.07), ring(0.22, 0.62, 0.18, 0.07)), WHITE),
    ],
    # a padlock
    "icon_lock": [
        (cut(ring(0, 0.25, 0.38, 0.13), box(0, -0.3, 1, 0.4)), GREY),
        (box(0, -0.3, 0.6, 0.45, 0.12), GOLD),
        (box(0, -0.3, 0.08, 0.2, 0.04), GOLD_DARK),
    ],
    # a check mark on a green disc
    "icon_check": [
        (circle(0, 0, 0.92), GREEN),
        (union(segment(-0.45, 0.0, -0.12, -0.35, 0.12), segment(-0.12, -0.35, 0.5, 0.35, 0.12)), WHITE),
    ],
    # a fast-forward arrow pair
    "icon_skip": [
        (circle(0, 0, 0.92), BLUE),
        (union(polygon([(-0.55, 0.45), (0.0, 0.0), (-0.55, -0.45)]), polygon([(-0.05, 0.45), (0.5, 0.0), (-0.05, -0.45)])),
         WHITE),
    ],
    # a running figure for the character pages
    "icon_runner": [
        (circle(0.15, 0.65, 0.2), WHITE),
        (union(segment(0.1, 0.4, -0.05, -0.1, 0.13), segment(-0.05, -0.1, 0.35, -0.5, 0.1),
               segment(0.35, -0.5, 0.25, -0.85, 0.09), segment(-0.05, -0.1, -0.45, -0.45, 0.1),
               segment(0.1, 0.3, 0.5, 0.1, 0.09), segment(0.05, 0.3, -0.4, 0.25, 0.09)), WHITE),
    ],
    # tier pips: an empty slot and a filled one
    "up1": [(box(0, 0, 0.8, 0.9, 0.3), (60, 75, 120)), (box(0, 0, 0.62, 0.74, 0.22), (36, 48, 86))],
    "up2": [(box(0, 0, 0.8, 0.9, 0.3), GREEN_DARK), (box(0, 0, 0.62, 0.74, 0.22), GREEN),
            (box(0, 0.4, 0.45, 0.14, 0.07), (120, 230, 160))],
    # white parts of the helmet screen's helmet, tinted by the theme shown
    "helm_dome": [(cut(circle(0, -0.3, 0.9), box(0, -0.95, 1, 0.5)), WHITE), (box(0, -0.5, 0.95, 0.08, 0.04), WHITE)],
    "helm_visor": [(box(0, 0, 0.9, 0.55, 0.5), WHITE)],
    "helm_shine": [(box(0, 0, 0.8, 0.35, 0.35), WHITE)],
    # a pointing hand for hints
    "finger": [(union(box(0, -0.3, 0.45, 0.45, 0.2), box(-0.1, 0.35, 0.14, 0.5, 0.14)), WHITE),
               (box(0, -0.3, 0.35, 0.35, 0.15), (255, 220, 190)), (box(-0.1, 0.35, 0.06, 0.42, 0.06), (255, 220, 190))],
}


def main():
    for name, layers in ICONS.items():
        ui.write_png(os.path.join(ui.ROOT, "Sprites", name + ".png"), ui.SIZE, ui.SIZE, ui.render(layers))


if __name__ == "__main__":
    main()
