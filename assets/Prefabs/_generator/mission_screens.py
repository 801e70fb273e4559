#!/usr/bin/env python3
"""The mission list popup ("Task_Popup" and "Task_popup", one layout under two names): the three
missions of the set in rows with their check boxes, the set's progress bar, the set number in the
header and the reward of the set on the right. It shares the palette and helpers of make_screens.py,
which calls main() here after writing its own templates.
Run: python3 assets/Prefabs/_generator/make_screens.py (or this file alone)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Run from make_screens.py, share its state (the texts collected for --keys); alone, import it.
ms = sys.modules["__main__"] if hasattr(sys.modules["__main__"], "SCREEN") else __import__("make_screens")
PAL, obj, sprite, label, button = ms.PAL, ms.obj, ms.sprite, ms.label, ms.button
click, change_screen, back_key = ms.click, ms.change_screen, ms.back_key

NAMES = ("Task_Popup", "Task_popup")
# Objects whose text the code writes.
ms.CODE_SET.update({("Task_Popup", n) for n in ("Number", "Text", "SetLabel", "ProgressLabel", "RewardLine1",
                                                 "RewardLine2", "Goal")})
ms.CODE_SET.update({("Task_popup", n) for n in ("Number", "Text", "SetLabel", "ProgressLabel", "RewardLine1",
                                                 "RewardLine2", "Goal")})
ms.EXISTING.update({(n, "RewardCaption"): "TASK_POPUP_REWARD" for n in NAMES})
ms.EXISTING.update({(n, "Title"): "TASK_POPUP_TITLE" for n in NAMES})

CARD = [900, 540]
CARD_Y = -6
ROW_X, ROW_W = -145, 570       # the mission rows' centre and width
REWARD_X, REWARD_W = 300, 260  # the reward panel's centre and width


def mission_row(i):
    y = 120 - i * 90
    box_x = ROW_X - ROW_W / 2 + 44
    return obj("Mission%d" % (i + 1), [sprite(PAL["pill"], "Center", [ROW_X, y], [ROW_W, 78], 3, "row")], [
        obj("Box", [dict(ms.icon("dial", "Center", [box_x, y], [54, 54], 4), color=PAL["cardEdge"])]),
        obj("Number", [label(str(i + 1), "Center", [box_x, y], [54, 54], 30, PAL["white"], depth=5)]),
        obj("Check", [ms.image("icon_check", "Center", [box_x, y], [54, 54], 6)], active=False),
        obj("Text", [dict(label("", "Center", [box_x + 40 + 235, y], [470, 70], 26, PAL["white"], "Left", 5,
                                shadow=False), wrap=True)]),
    ])


def reward_panel():
    x = REWARD_X
    return [
        obj("RewardBack", [sprite(PAL["pill"], "Center", [x, 32], [REWARD_W, 258], 3, "panel")]),
        obj("RewardCaption", [label("Reward", "Center", [x, 140], [REWARD_W - 20, 34], 22, PAL["soft"], depth=5,
                                    shadow=False)]),
        obj("RewardLine1", [dict(label("Score", "Center", [x, 98], [REWARD_W - 24, 36], 26, PAL["white"], depth=5),
                                 wrap=True)]),
        obj("RewardLine2", [label("Multiplier", "Center", [x, 64], [REWARD_W - 24, 36], 26, PAL["white"], depth=5)]),
        obj("Goal", [label("x2", "Center", [x, -20], [REWARD_W - 20, 110], 96, PAL["coin"], depth=5)]),
        obj("SuperBox", [ms.image("icon_superchest", "Center", [x, -22], [110, 110], 5)], active=False),
    ]


def task_popup(name):
    top = CARD_Y + CARD[1] / 2
    header_y = top - 42
    children = [
        obj("Dim", [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, "dim"), touchable=True)]),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, CARD_Y], [CARD[0] + 16, CARD[1] + 16], 1, "edge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, CARD_Y], CARD, 2, "card")]),
        obj("Header", [sprite(PAL["header"], "Center", [0, header_y], [CARD[0], 84], 3, "header")]),
        obj("Title", [label("Missions", "Center", [0, header_y], [500, 80], 42, depth=4)]),
        obj("SetPill", [sprite(PAL["pill"], "Center", [CARD[0] / 2 - 90, header_y], [140, 52], 4, "pill")]),
        obj("SetLabel", [label("Set 1", "Center", [CARD[0] / 2 - 90, header_y], [130, 52], 28, PAL["coin"],
                               depth=5)]),
    ]
    children += [mission_row(i) for i in range(3)]
    bar_y = -140
    children += [
        obj("ProgressBar", [{"type": "UIProgressBar", "anchor": "Center", "position": [ROW_X - 70, bar_y],
                             "size": [ROW_W - 140, 24], "color": PAL["green"], "backgroundColor": PAL["pill"],
                             "value": 0, "depth": 4}]),
        obj("ProgressLabel", [label("0/3 done", "Center", [ROW_X + ROW_W / 2 - 60, bar_y], [120, 36], 24,
                                    PAL["soft"], "Right", 5, shadow=False)]),
    ]
    children += reward_panel()
    children.append(obj("Close", [button("OK", "Center", [0, CARD_Y - CARD[1] / 2 + 62], [260, 72], "green", 32,
                                         depth=5, default=True), change_screen("ClosePopup"), click()]))
    comps = [{"type": "UIPanel", "depth": 30}, {"type": "TaskPopup"}, back_key("ClosePopup")]
    return obj(name, comps, children)


def main():
    for name in NAMES:
        ms.write("popups/%s.json" % name, ms.build(name, lambda: task_popup(name)))


if __name__ == "__main__":
    main()
