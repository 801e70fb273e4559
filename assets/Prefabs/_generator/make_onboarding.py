#!/usr/bin/env python3
"""Writes the onboarding content: the slide-in notices and the message line
(assets/Prefabs/SlideIns/SlideIns.json), the tutorial's arrow (assets/Prefabs/Tutorial/Arrow.json) and
the popups and page the tutorial buttons open (TutorialPopup, HelmetPopup, FriendsUI).

It shares the palette and the widget helpers of make_screens.py, so the notices look like the rest of
the screens. Coordinates are pixels of a 720-pixel-high reference screen, y up, relative to an anchor.
A panel's widgets are placed relative to its card, which rests above the top edge and slides down.
Draw depths: popups 30, the message line 35, the notices 40.
Every fixed caption gets a text key as in make_screens.py; the code writes the notices' other texts.
Run: python3 assets/Prefabs/_generator/make_onboarding.py [--keys]  (--keys writes the captions' keys
and English texts into game/text/LanguageKeys.inc and assets/Text/english_locale.txt)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_screens  # noqa: E402
from make_screens import PAL, obj, label, change_screen, popup, page, write, build  # noqa: E402

CARD = [560, 116]
# Left of centre, so a notice never covers the run's score, multiplier and coins in the top-right corner.
POS_OFF = [-120, 65, 0]
POS_ON = [-120, -115, 0]


def flat(color, position, size, depth, atlas_sprite=None):
    s = {"type": "UISprite", "anchor": "Top", "position": position, "size": size, "color": color, "depth": depth}
    if atlas_sprite:
        s["atlas"] = "UI"
        s["spriteName"] = atlas_sprite
    return s


def text(value, position, size, font, color=None, align="Center", depth=4):
    c = label(value, "Top", position, size, font, color, align, depth)
    return c


def panel(name, component, children, face=None, fields=None):
    """A notice: its card (the panel's own widget, which moves) and the widgets that follow it."""
    comp = {"type": component, "posOff": POS_OFF, "posOn": POS_ON}
    comp.update(fields or {})
    edge = obj("Edge", [flat(PAL["cardEdge"], [0, 0], [CARD[0] + 12, CARD[1] + 12], 0)])
    band = obj("Band", [flat(face or PAL["header"], [-CARD[0] / 2 + 8, 0], [16, CARD[1]], 2)])
    return obj(name, [{"type": "UIPanel", "depth": 40}, flat(PAL["card"], [0, 0], CARD, 1), comp],
               [edge, band] + children, active=False)


def caption(name, value, color=None):
    return obj(name + "Caption", [text(value, [20, 32], [480, 36], 24, color or PAL["coin"], depth=4)])


def slide_ins():
    line = lambda name, value, y, font=30, size=None: obj(  # noqa: E731
        name, [text(value, [20, y], size or [500, 44], font, PAL["white"], depth=4)])
    task = panel("TaskSlideIn", "UISlideInTaskHelper", [
        caption("Task", "MISSION COMPLETE"),
        line("Line1", "", -14, 28, [500, 64]),
        obj("Star", [flat(PAL["coin"], [-232, 0], [28, 28], 3, "dial")]),
    ], PAL["green"])
    task_set = panel("TaskSetSlideIn", "UISlideInTaskSetHelper", [
        obj("Line1", [text("", [-70, 0], [300, 90], 30, PAL["white"], "Left", 4)]),
        obj("RewardShadow", [text("", [163, -3], [200, 90], 64, PAL["coinDark"], depth=4)]),
        obj("Reward", [text("", [160, 0], [200, 90], 64, PAL["coin"], depth=5)]),
        obj("SuperChest", [flat(PAL["coin"], [-52, 0], [84, 70], 4, "frame")]),
        obj("Coins", children=[
            obj("CoinIcon", [flat(PAL["white"], [120, 0], [56, 56], 4, "coins2")]),
            obj("CoinLabel", [text("0", [200, 0], [110, 60], 40, PAL["coin"], "Left", 4)]),
        ]),
    ], PAL["play"])
    unlock = panel("UnlockSlideIn", "UISlideInUnlock", [
        caption("Unlock", "UNLOCKED"),
        line("UnlockName", "", -14, 34),
    ], PAL["key"])
    error = panel("ErrorSlideIn", "UISlideInErrorMessage", [
        caption("Error", "SOMETHING WENT WRONG", PAL["soft"]),
        line("Message", "", -14, 26, [500, 64]),
    ], PAL["red"])
    offer = panel("OfferSlideIn", "UISlideInOfferPayoutHelper", [
        caption("Offer", "OFFER PAID OUT"),
        line("Price", "", -14, 34),
    ], PAL["play"])
    brag = panel("BragSlideIn", "UISlideInBrag", [
        obj("FirstLine", [text("", [20, 22], [500, 44], 32, PAL["coin"], depth=4)]),
        obj("SecondLine", [text("", [20, -24], [500, 40], 26, PAL["white"], depth=4)]),
    ], PAL["play"])
    bundles = panel("BundlesPackSlideIn", "UISlideInBundlesPack", [
        caption("Pack", "PACK BOUGHT"),
        obj("PackIcon", [flat(PAL["white"], [-200, -10], [64, 64], 4, "coin")]),
        obj("PackName", [text("", [40, -14], [420, 44], 32, PAL["white"], depth=4)]),
    ], PAL["blue"])
    tip = panel("TopRunTipSlideIn", "UISlideInTopRunTip", [
        caption("TopRun", "TOP RUN"),
        line("Tip", "", -14, 26, [500, 64]),
    ], PAL["blue"])
    message = obj("MessageLine", [
        dict(label("", "Top", [0, -210], [1100, 70], 48, PAL["white"], depth=5), shadowColor=[0, 0, 0, 0.7]),
        {"type": "UIMessageHelper", "shownColor": PAL["white"]},
    ], active=False)
    message["components"].insert(0, {"type": "UIPanel", "depth": 35})
    controller = {
        "type": "UISliderInController",
        "messageHelper": "MessageLine",
        "taskHelperSlide": "TaskSlideIn",
        "taskSetHelperSlide": "TaskSetSlideIn",
        "unlockSlide": "UnlockSlideIn",
        "errorMessageSlide": "ErrorSlideIn",
        "offerPayoutHelperSlide": "OfferSlideIn",
        "bragSlide": "BragSlideIn",
        "bundlesPackSlide": "BundlesPackSlideIn",
        "topRunTipSlide": "TopRunTipSlideIn",
        "slideInSound": {"Clip": "slidein", "minVolume": 0.8, "maxVolume": 0.8},
        "slideInFanfare": {"Clip": "slidein_fanfare", "minVolume": 0.9, "maxVolume": 0.9},
    }
    return obj("SlideIns", [controller], [message, task, task_set, unlock, error, offer, brag, bundles, tip])


def arrow():
    """The tutorial's arrow: a shaft and a head pointing up its own y axis, seen from the camera."""
    color = "#ffd23f"
    return obj("Arrow", [], [
        obj("Shaft", [{"type": "MeshRenderer", "mesh": "Box", "color": color, "unlit": True,
                       "castShadow": False, "meshScale": [0.7, 1.8, 0.3], "meshOffset": [0, -0.9, 0]}]),
        obj("Head", [{"type": "MeshRenderer", "mesh": "Cone", "color": color, "unlit": True,
                      "castShadow": False, "meshScale": [2.0, 1.5, 0.4], "meshOffset": [0, 0.75, 0]}]),
    ], active=False)


def tutorial_button(action, kind):
    actions = {"Ok": 0, "Cancel": 1}
    kinds = {"Tasks1": 1, "Tasks2": 2, "Facebook": 3, "CollectFromFriends": 4, "Helmets": 5, "ChangeLog": 6,
             "ChangeLogEndGame": 7}
    return {"type": "TutorialButton", "buttonAction": actions[action], "tutorialType": kinds[kind]}


def set_texts():
    """Writes the English text of every key used here: replaced where the key exists, else appended."""
    root = os.path.dirname(os.path.dirname(make_screens.PREFABS))
    locale_path = os.path.join(root, "assets", "Text", "english_locale.txt")
    locale = open(locale_path).read()
    for key, value in list(make_screens.TEXTS.items()):
        entry = re.compile(r"^\[%s\][^\[]*" % re.escape(key), re.M)
        if entry.search(locale):
            locale = entry.sub(lambda m: "[%s] %s\n" % (key, value), locale, count=1)
            del make_screens.TEXTS[key]
    open(locale_path, "w").write(locale)
    make_screens.append_keys()


def main():
    write("SlideIns/SlideIns.json", build("SlideIn", slide_ins))
    write("Tutorial/Arrow.json", arrow())
    write("popups/TutorialPopup.json", build("TutorialPopup", lambda: popup(
        "TutorialPopup", "Ride a Helmet",
        "Double tap while running to ride your\nhelmet: it takes one crash for you.\nHere are 3 helmets to start with!",
        [("Later", "Later", "red", [tutorial_button("Cancel", "Helmets")]),
         ("Take", "Take them", "green", [tutorial_button("Ok", "Helmets")])], default="Take")))
    write("popups/HelmetPopup.json", build("HelmetPopup", lambda: popup(
        "HelmetPopup", "Helmets",
        "Each helmet saves one run from a crash.\nDouble tap on the track to put one on.\nNew helmets are in the helmet shop.",
        [("Close", "OK", "green", [change_screen("ClosePopup")]),
         ("Shop", "Helmet shop", "blue", [change_screen("ClosePopup"), change_screen("PushScreen", "HelmScreen")])])))
    write("screens/FriendsUI.json", build("FriendsUI", lambda: page(
        "FriendsUI", "Friends",
        "Beat your friends' best runs!\nEvery week the top run of your friends\nis shown here, with a coin bonus to chase.")))


if __name__ == "__main__":
    main()
    if "--keys" in sys.argv:
        set_texts()
