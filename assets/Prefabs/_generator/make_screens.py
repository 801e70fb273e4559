#!/usr/bin/env python3
"""Writes the screen and popup templates of assets/Prefabs/screens, assets/Prefabs/popups,
assets/Prefabs/Screens/NotebookPanel.json and assets/Prefabs/DynamicLoad/CoinboxQuick.json.

The templates are plain JSON; this script keeps one palette and one layout for all of them. A
screen that grows its own design can leave the script: delete its entry below and edit its file.
Coordinates are pixels of a 720-pixel-high reference screen, y up, relative to an anchor.
Draw depths: the background panel 0, screens 10, the coin box inside its screen, popups 30.
Run: python3 assets/Prefabs/_generator/make_screens.py [--keys]
(FriendsUI, HelmetPopup and TutorialPopup come from make_onboarding.py, with the slide-in notices; the
shops from shop_screens.py and the mission list from mission_screens.py, which main() calls.)
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PREFABS = os.path.dirname(HERE)


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [a]


PAL = {
    "ink": rgb("#1b2340"),          # dark text on light faces
    "white": rgb("#ffffff"),
    "card": rgb("#243056", 0.97),   # popup cards and screen panels
    "cardEdge": rgb("#3b4d86"),
    "header": rgb("#2f80ed"),
    "play": rgb("#ffb400"),
    "playPressed": rgb("#e09a00"),
    "blue": rgb("#2f80ed"),
    "bluePressed": rgb("#2566c4"),
    "green": rgb("#27ae60"),
    "greenPressed": rgb("#1f8c4d"),
    "red": rgb("#e5484d"),
    "redPressed": rgb("#c23539"),
    "pill": rgb("#0d1326", 0.62),
    "coin": rgb("#ffd23f"),
    "coinDark": rgb("#c99a00"),
    "key": rgb("#4fd1c5"),
    "keyDark": rgb("#2a9d92"),
    "dim": rgb("#05070f", 0.6),
    "clear": [0, 0, 0, 0],
    "soft": rgb("#c8d3f5"),
    "notebook": rgb("#eef2fb"),
    "notebookLine": rgb("#d3dcf0"),
    "notebookTop": rgb("#2f80ed"),
}


# --- texts: every label and button caption gets a text key, "<SCREEN>_<CHILD>" in upper snake case,
# except the shared captions and the keys that already exist; `--keys` appends the missing keys to
# game/text/LanguageKeys.inc and their English texts to assets/Text/english_locale.txt.
SCREEN = [""]
TEXTS = {}
SHARED = {"OK": "UI_OK", "Back": "UI_BACK", "Close": "UI_CLOSE"}
EXISTING = {("FrontUI", "MissionsButton"): "FRONT_UI_TASKS", ("PauseUI", "Missions"): "FRONT_UI_TASKS", ("GameoverUI", "Play"): "GAMEOVER_UI_PLAY",
            ("PauseUI", "Resume"): "PAUSE_UI_RESUME", ("SaveMePopup", "Title"): "SAVE_ME_POPUP_BUTTON_LABEL",
            ("RatingPopup", "Title"): "POPUP_RATING_BIG_LABEL"}
# Texts the code puts together itself.
CODE_TEXTS = {
    "SETTINGS_POPUP_ON": "On", "SETTINGS_POPUP_OFF": "Off",
    "SETTINGS_POPUP_NOTE_PAUSED": "Your run waits until you resume.",
    "SETTINGS_POPUP_NOTE_GAME_OVER": "This run's coins are already saved.",
    "GAMEOVER_UI_METERS_VALUE": "{0} m",
    "CELEBRATION_POPUP_YOU_GOT": "You got {0}!", "CELEBRATION_POPUP_NOTHING_NEW": "Nothing new this time.",
    "CELEBRATION_POPUP_MYSTERY_BOX": "a mystery box", "CELEBRATION_POPUP_MYSTERY_BOXES": "{0} mystery boxes",
    "CELEBRATION_POPUP_NEW_CHARACTER": "a new character", "CELEBRATION_POPUP_NEW_HELMET": "a new helmet",
    "CELEBRATION_POPUP_NEW_HIGHSCORE": "a new high score: {0}", "CELEBRATION_POPUP_TOP_RUN": "the top run of the week",
    "CELEBRATION_POPUP_POWERUP_AMOUNT": "{0} x {1}", "CELEBRATION_POPUP_A_REWARD": "a reward",
    "CELEBRATION_POPUP_HIGHSCORE_TITLE": "New high score!", "CELEBRATION_POPUP_AWARD_WON": "Award won!",
    "CELEBRATION_POPUP_TOP_RUN_RANK": "No. {0} of the week's top runs",
}


# Objects whose text the code writes: by name anywhere, or (screen, name) in one screen.
CODE_SET = {"TitleShadow", "Mark", ("SettingsPopup", "SoundToggle"), ("SettingsPopup", "Note"),
            ("CelebrationPopup", "Text"), ("PauseUI", "Resume"),
            ("GameoverUI", "Play"), ("GameoverUI", "FreeDelayTime"), ("IngameUI", "ScoreLabel"),
            ("IngameUI", "MultiplierLabel"), ("IngameUI", "CoinLabel")}


def snake(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i > 0 and (name[i - 1].islower() or (i + 1 < len(name) and name[i + 1].islower())):
            out += "_"
        out += ch.upper() if ch != "_" or not out.endswith("_") else ""
    return out.replace("__", "_")


def text_key(child, text):
    if (SCREEN[0], child) in EXISTING:
        return EXISTING[(SCREEN[0], child)]
    if text in SHARED:
        key = SHARED[text]
    else:
        key = snake(SCREEN[0]) + "_" + snake(child)
    TEXTS.setdefault(key, text)
    return key


def obj(name, components=None, children=None, active=None):
    if components:
        for c in list(components):
            text = c.get("text", "")
            # Numbers and the captions the code writes are not texts of their own.
            if c["type"] in ("UILabel", "UIButton") and text and not text.isdigit() and name not in CODE_SET \
                    and (SCREEN[0], name) not in CODE_SET:
                components = components + [{"type": "UILocalizedText", "key": text_key(name, c["text"])}]
                break
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(color, anchor, position, size, depth=0, name="sprite"):
    """A flat colour; `name` only tells the reader what it draws (no picture is looked up)."""
    return {"type": "UISprite", "anchor": anchor, "position": position, "size": size, "color": color,
            "depth": depth}


def icon(name, anchor, position, size, depth=3, color=None):
    """A picture from the UI atlas (coin, key, helmet, pause, settings, sound_on, sound_off, back, play)."""
    return {"type": "UISprite", "atlas": "UI", "spriteName": name, "anchor": anchor, "position": position,
            "size": size, "color": color or PAL["white"], "depth": depth}


def image(name, anchor, position, size, depth=3, color=None):
    """A standalone picture of Sprites/ (the power-up icons the upgrade table names)."""
    return {"type": "UISprite", "spriteName": name, "anchor": anchor, "position": position, "size": size,
            "color": color or PAL["white"], "depth": depth}


def label(text, anchor, position, size, font=30, color=None, align="Center", depth=2, shadow=True):
    c = {"type": "UILabel", "text": text, "anchor": anchor, "position": position, "size": size, "fontSize": font,
         "color": color or PAL["white"], "depth": depth, "shadow": shadow}
    if align != "Center":
        c["alignment"] = align
    return c


def button(text, anchor, position, size, face="blue", font=30, text_color=None, depth=1, default=False):
    """A button; the default one of a screen is what Return presses."""
    b = {"type": "UIButton", "text": text, "anchor": anchor, "position": position, "size": size,
         "fontSize": font, "color": PAL[face], "pressedColor": PAL.get(face + "Pressed", PAL[face]),
         "textColor": text_color or PAL["white"], "depth": depth}
    if default:
        b["isDefault"] = True
    return b


def click(first_play=False):
    c = {"type": "UIPlaySound", "audioClip": "click", "volume": 0.8}
    if first_play:
        c["isFirstPLAY"] = True
    return c


def change_screen(kind, screen=""):
    kinds = {"PushScreen": 0, "SwitchScreen": 1, "BackToPrevious": 2, "QueuePopup": 3, "ClosePopup": 4,
             "PushPopup": 5}
    c = {"type": "UIButtonChangeScreen", "screenChangeType": kinds[kind]}
    if screen:
        c["ScreenNameToOpen"] = screen
    return c


def to_screen(function):
    return {"type": "UIButtonSendToScreen", "functionName": function}


def back_key(kind, screen=""):
    kinds = {"PushScreen": 0, "SwitchScreen": 1, "BackToPrevious": 2, "QueuePopup": 3, "ClosePopup": 4,
             "ExitGame": 5, "SaveMePopup": 6, "NotEnoughCurrency": 7}
    c = {"type": "BackBtn", "screenChangeType": kinds[kind]}
    if screen:
        c["ScreenNameToOpen"] = screen
    return c


def write(path, data):
    full = os.path.join(PREFABS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- the coin box: two pills in the top-right corner, keys at the edge, coins left of them
def coin_pill(name, sprite_name, cx, text):
    """A pill centred at cx (from the right edge): the icon on its left, the amount beside it."""
    cy = -48
    return obj(name, [sprite(PAL["pill"], "TopRight", [cx, cy], [200, 60], 0, "pill")], [
        obj("Icon", [icon(sprite_name, "TopRight", [cx - 66, cy], [48, 48], 2)]),
        obj("Amount", [label(text, "TopRight", [cx + 22, cy], [130, 60], 30, align="Right", depth=3)]),
    ])


def coinbox():
    return obj("CoinboxQuick", [{"type": "CoinboxSizer"}], [
        coin_pill("Coins", "coin", -352, "0"),
        coin_pill("Keys", "key", -136, "0"),
    ])


# --- the shared background behind pages that do not show the 3D world
def notebook_panel():
    lines = [obj("Line%d" % i, [sprite(PAL["notebookLine"], "Bottom", [0, 60 + 56 * i], [4000, 3], 1, "line")])
             for i in range(11)]
    return obj("NotebookPanel", [{"type": "UIPanel", "depth": 0}, {"type": "UIBaseScreen"}], [
        obj("Paper", [sprite(PAL["notebook"], "Center", [0, 0], [4000, 4000], 0, "paper")]),
        obj("Lines", children=lines),
        obj("Band", [sprite(PAL["notebookTop"], "Top", [0, -60], [4000, 120], 2, "band")]),
    ])


# --- a page: the header band with its title and a back button, a card with the text
def page(name, title, text, component="UIBaseScreen", coins=True, extra=None):
    children = [
        obj("Title", [label(title, "Top", [0, -60], [800, 80], 46, depth=5)]),
        obj("BackButton", [button("Back", "TopLeft", [130, -60], [180, 64], "red", 28, depth=5),
                           change_screen("BackToPrevious"), click()], [
            obj("BackIcon", [icon("back", "TopLeft", [66, -60], [36, 36], 7)])]),
        obj("Card", [sprite(PAL["card"], "Center", [0, -40], [820, 380], 1, "card")]),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, -40], [836, 396], 0, "cardEdge")]),
        obj("Text", [label(text, "Center", [0, 10], [760, 200], 32, PAL["soft"], depth=3)]),
        obj("Close", [button("OK", "Center", [0, -160], [240, 72], "green", 32, depth=3, default=True),
                      change_screen("BackToPrevious"), click()]),
    ] + (extra or [])
    comps = [{"type": "UIPanel", "depth": 10}, {"type": component}, back_key("BackToPrevious")]
    if coins:
        comps[1]["dynamicallyLoadedElements"] = ["Prefabs/DynamicLoad/CoinboxQuick"]
    return obj(name, comps, children)


# --- a popup: the dimmed screen, a card with a header, the text and its buttons
def popup(name, title, text, buttons=None, component="UIBaseScreen", back=None, default="Close", fields=None):
    if buttons is None:
        buttons = [("Close", "OK", "green", [change_screen("ClosePopup")])]
    n = len(buttons)
    width = 240 if n > 1 else 280
    gap = 40
    total = n * width + (n - 1) * gap
    children = [
        # The dimmed backdrop takes every touch that misses the card's buttons.
        obj("Dim", [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, "dim"), touchable=True)]),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, 0], [676, 436], 1, "cardEdge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, 0], [660, 420], 2, "card")]),
        obj("Header", [sprite(PAL["header"], "Center", [0, 170], [660, 80], 3, "header")]),
        obj("Title", [label(title, "Center", [0, 170], [600, 80], 40, depth=4)]),
        obj("Text", [label(text, "Center", [0, 30], [600, 160], 30, PAL["soft"], depth=4)]),
    ]
    for i, (bname, caption, face, actions) in enumerate(buttons):
        x = -total / 2 + width / 2 + i * (width + gap)
        children.append(obj(bname, [button(caption, "Center", [x, -130], [width, 76], face, 32, depth=5,
                                           default=bname == default)] + actions + [click()]))
    screen = {"type": component}
    screen.update(fields or {})
    comps = [{"type": "UIPanel", "depth": 30}, screen, back or back_key("ClosePopup")]
    return obj(name, comps, children)


# --- the revive offer: a card with the ten-second clock, the video and keys buttons, and two small
# buttons under them (decline, the quick shop for keys)
def save_me_popup():
    EXISTING[("SaveMePopup", "KeysCaption")] = "SAVE_ME_POPUP_BUTTON_LABEL"
    clock_y = 60
    children = [
        obj("Dim", [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, "dim"), touchable=True)]),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, 0], [676, 516], 1, "cardEdge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, 0], [660, 500], 2, "card")]),
        obj("Header", [sprite(PAL["header"], "Center", [0, 210], [660, 80], 3, "header")]),
        obj("Title", [label("Save me!", "Center", [0, 210], [600, 80], 44, depth=4)]),
        obj("Clock", [{"type": "SaveMeAnimateClock"}], [
            obj("ClockBack", [icon("dial", "Center", [0, clock_y], [170, 170], 3, PAL["pill"])]),
            # A radial fill (set up by the clock): the time left.
            obj("ClockFill", [icon("dial", "Center", [0, clock_y], [170, 170], 4, PAL["play"])]),
            obj("ClockFace", [icon("dial", "Center", [0, clock_y], [118, 118], 5, PAL["card"])]),
            obj("ClockTime", [label("10", "Center", [0, clock_y], [118, 90], 60, PAL["white"], depth=6)]),
        ]),
        obj("Text", [label("Keep running?", "Center", [0, -50], [600, 44], 30, PAL["soft"], depth=4)]),
        obj("WatchVideo", [button("", "Center", [-150, -125], [270, 84], "green", 30, depth=5),
                           to_screen("WatchVideo"), click()], [
            obj("Icon", [icon("play", "Center", [-245, -125], [40, 40], 6)]),
            obj("VideoCaption", [label("Watch video", "Center", [-130, -125], [200, 60], 30, depth=6)]),
        ]),
        obj("UseKeys", [button("", "Center", [150, -125], [270, 84], "blue", 30, depth=5),
                        to_screen("UseKeys"), click()], [
            obj("KeysCaption", [label("Save me!", "Center", [105, -125], [150, 60], 30, align="Left", depth=6)]),
            obj("Icon", [icon("key", "Center", [262, -125], [38, 38], 6, PAL["key"])]),
            obj("Price", [label("2", "Center", [222, -125], [60, 60], 32, PAL["coin"], "Right", depth=6)]),
        ]),
        obj("Cancel", [button("No thanks", "Center", [-120, -205], [200, 52], "red", 24, depth=5),
                       to_screen("Cancel"), click()]),
        obj("CoinScreen", [button("Get keys", "Center", [120, -205], [200, 52], "blue", 24, depth=5),
                           to_screen("CoinScreen"), click()]),
    ]
    comps = [{"type": "UIPanel", "depth": 30}, {"type": "SaveMePopup"}, back_key("SaveMePopup")]
    return obj("SaveMePopup", comps, children)


# --- the celebration: a card the box and prize models stand on (drawn by the popup's own camera
# between the card and the labels), the prize label and the tap prompt; one touch area over it all
def celebration_popup():
    tap = button("", "Center", [0, 0], [4000, 4000], "clear", 10, depth=9, default=True)
    # Next to clear: it draws nothing a player can see, and still counts as shown for Return and taps.
    tap["color"] = tap["pressedColor"] = [0, 0, 0, 0.002]
    children = [
        obj("Dim", [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, "dim"), touchable=True)]),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, -10], [716, 596], 1, "cardEdge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, -10], [700, 580], 2, "card")]),
        obj("Header", [sprite(PAL["header"], "Center", [0, 240], [700, 80], 3, "header")]),
        obj("Title", [label("Rewards!", "Center", [0, 240], [600, 80], 44, depth=4)]),
        obj("PrizeLabel", [{"type": "CelebrationPopupLabelTemplate"}], [
            obj("Big", [label("", "Center", [0, -140], [660, 64], 46, PAL["coin"], depth=6)]),
            obj("Sub", [label("", "Center", [0, -190], [660, 40], 26, PAL["soft"], depth=6)]),
        ]),
        obj("Prompt", [label("", "Center", [0, -250], [600, 44], 30, PAL["white"], depth=6)]),
        obj("Tap", [tap, to_screen("Tap")]),
    ]
    comps = [{"type": "UIPanel", "depth": 30}, {"type": "CelebrationPopup"}]
    return obj("CelebrationPopup", comps, children)


# --- the settings: a card with one row per setting (icon, name, its switch or button), the note that
# takes the privacy row's place over a run, and Done
def settings_popup():
    def row(name, y, children, active=None):
        return obj(name, [sprite(PAL["pill"], "Center", [0, y], [600, 84], 3, "row")], children, active)
    children = [
        obj("Dim", [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, "dim"), touchable=True)]),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, 0], [676, 476], 1, "cardEdge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, 0], [660, 460], 2, "card")]),
        obj("Header", [sprite(PAL["header"], "Center", [0, 190], [660, 80], 3, "header")]),
        obj("HeaderIcon", [icon("settings", "Center", [-120, 190], [44, 44], 4)]),
        obj("Title", [label("Settings", "Center", [20, 190], [240, 80], 40, depth=4)]),
        row("SoundRow", 80, [
            obj("SoundIcon", [icon("sound_on", "Center", [-250, 80], [48, 48], 4)]),
            obj("SoundCaption", [label("Sound", "Center", [-90, 80], [260, 60], 32, align="Left", depth=4)]),
            obj("SoundToggle", [button("On", "Center", [190, 80], [180, 64], "green", 30, depth=5),
                                to_screen("ToggleSound"), click()]),
        ]),
        row("PrivacyRow", -20, [
            obj("PrivacyIcon", [image("icon_lock", "Center", [-250, -20], [44, 44], 4)]),
            obj("PrivacyCaption", [label("Privacy", "Center", [-90, -20], [260, 60], 32, align="Left", depth=4)]),
            obj("PrivacyButton", [button("View", "Center", [190, -20], [180, 64], "blue", 30, depth=5),
                                  change_screen("PushPopup", "PrivacyPolicyPopup"), click()]),
        ]),
        obj("Note", [label("", "Center", [0, -20], [600, 60], 28, PAL["soft"], depth=4)], active=False),
        obj("Close", [button("Done", "Center", [0, -150], [280, 76], "green", 32, depth=5, default=True),
                      change_screen("ClosePopup"), click()]),
    ]
    screen = {"type": "SettingsPopup", "onColor": PAL["green"], "onPressedColor": PAL["greenPressed"],
              "offColor": PAL["red"], "offPressedColor": PAL["redPressed"]}
    return obj("SettingsPopup", [{"type": "UIPanel", "depth": 30}, screen, back_key("ClosePopup")], children)


# --- the leaderboard: a page whose card holds column heads over the rows the screen fills in, a
# note for an empty board, and the OK button under the card
def leaderboard_ui():
    gold = PAL["play"]
    heads = [("HeadRank", "#", -350, 60, "Right", [1, 0.5]), ("HeadName", "Player", -250, 280, "Left", [0, 0.5]),
             ("HeadScore", "Score", 190, 200, "Right", [1, 0.5]), ("HeadDate", "Date", 360, 160, "Right", [1, 0.5])]
    extra = []
    for name, text, x, width, align, pivot in heads:
        extra.append(obj(name, [dict(label(text, "Center", [x, 114], [width, 34], 24, gold, align, 4), pivot=pivot)]))
    extra.append(obj("HeadLine", [sprite(PAL["cardEdge"], "Center", [0, 95], [760, 2], 3, "line")]))
    screen = page("LeaderboardUI", "Leaderboard", "", component="LeaderboardScreen", extra=extra)
    for child in screen["children"]:
        if child["name"] == "Text":
            child["name"] = "Empty"
            child["components"] = [dict(label("No scores yet. Finish a run to set your first best!", "Center",
                                              [0, -40], [760, 120], 32, PAL["soft"], depth=3), wrap=True)]
            child["components"] = obj("Empty", child["components"])["components"]
        if child["name"] == "Close":
            child["components"][0]["position"] = [0, -285]
    return screen


def guideline(kind):
    """A menu button that explains itself once while its guideline is due (its "GuidelineIcon" badge
    shows then), and otherwise does its own work: task1 opens the mission list, playerMenuIntroduction
    the character screen, shopMenuIntroduction the upgrade shop, helmet the helmet popup."""
    kinds = {"helmet": 1, "task1": 2, "playerMenuIntroduction": 3, "shopMenuIntroduction": 4}
    return {"type": "GuidelineButton", "guidelineButtonType": kinds[kind]}


def guideline_badge(anchor, x, y):
    return obj("GuidelineIcon", [dict(icon("dial", anchor, [x, y], [34, 34], 9), color=PAL["red"])], [
        obj("Mark", [label("!", anchor, [x, y], [34, 34], 26, depth=10, shadow=False)])], active=False)


def front_ui():
    left = [("MissionsButton", "Missions", [guideline("task1")]),
            ("CharactersButton", "Characters", [guideline("playerMenuIntroduction")]),
            ("HelmetsButton", "Helmets", [change_screen("PushScreen", "HelmScreen")])]
    right = [("UpgradesButton", "Upgrades", [guideline("shopMenuIntroduction")]),
             ("CoinShopButton", "Coin Shop", [change_screen("PushScreen", "CoinsUI_shop")]),
             ("SettingsButton", "Settings", [change_screen("QueuePopup", "SettingsPopup")])]
    children = [
        # A tap on the 3D stage starts a run as well; every button lies above it.
        # (an empty label: a touch area that draws nothing).
        obj("TapToPlay", [dict(label("", "Center", [0, 0], [4000, 4000], depth=0, shadow=False), touchable=True),
                          to_screen("StartGame")]),
        obj("TitleShadow", [label("LANEWAY", "TopLeft", [210, -66], [400, 90], 72, PAL["ink"], depth=4,
                                  shadow=False)]),
        obj("Title", [label("LANEWAY", "TopLeft", [206, -62], [400, 90], 72, PAL["play"], depth=5)]),
        obj("Subtitle", [label("Run the rails. Dodge the guard.", "TopLeft", [236, -122], [460, 40], 24, depth=5)]),
        obj("PlayButton", [button("PLAY", "Bottom", [20, 92], [360, 104], "play", 52, PAL["ink"], depth=6, default=True),
                           to_screen("StartGame"), click(first_play=True)], [
            obj("PlayIcon", [icon("play", "Bottom", [-100, 92], [52, 52], 8, PAL["ink"])])]),
        obj("TapHint", [label("or tap the track", "Bottom", [0, 24], [360, 32], 22, PAL["white"], depth=6)]),
        obj("HelmetPill", [dict(sprite(PAL["pill"], "BottomLeft", [136, 60], [210, 64], 2, "pill"), touchable=True),
                           guideline("helmet"), click()], [
            obj("HelmetIcon", [icon("helmet", "BottomLeft", [66, 60], [48, 48], 3)]),
            obj("HelmetCount", [label("0", "BottomLeft", [118, 60], [40, 60], 32, align="Left", depth=4)]),
            obj("HelmetCaption", [label("helmets", "BottomLeft", [190, 60], [100, 60], 22, PAL["soft"], "Left", 4)]),
            guideline_badge("BottomLeft", 236, 88),
        ]),
    ]
    for i, (bname, caption, actions) in enumerate(left):
        y = 120 - i * 88
        badge = [guideline_badge("Left", 262, y + 28)] if actions[0]["type"] == "GuidelineButton" else None
        children.append(obj(bname, [button(caption, "Left", [150, y], [240, 70], "blue", 28, depth=5)] +
                            actions + [click()], badge))
    for i, (bname, caption, actions) in enumerate(right):
        face = "blue"
        y = 120 - i * 88
        extra = [obj("SettingsIcon", [icon("settings", "Right", [-242, y], [36, 36], 7)])] if bname == "SettingsButton" else None
        if actions[0]["type"] == "GuidelineButton":
            extra = [guideline_badge("Right", -38, y + 28)]
        children.append(obj(bname, [button(caption, "Right", [-150, y], [240, 70], face, 28, depth=5)] +
                            actions + [click()], extra))
    import shop_screens
    children += shop_screens.front_ui_extras()
    return obj("FrontUI", [{"type": "UIPanel", "depth": 10}, {"type": "MainScreen"}],
               children)


def settings_button(anchor, x):
    """The round gear in a screen's top corner that opens the settings."""
    return obj("SettingsButton", [button("", anchor, [x, -60], [76, 76], "blue", 24, depth=5),
                                  change_screen("QueuePopup", "SettingsPopup"), click()], [
        obj("SettingsIcon", [icon("settings", anchor, [x, -60], [48, 48], 7)])])


# The advertisement banner is a 50-px strip along the bottom edge; what the run shows at the bottom
# (the hint line, the power-up timers) stays above it.
BANNER_SAFE = 62


def ingame_ui():
    """The in-run display: score, coins and multiplier top right, pause top left, the helmet button on
    the right edge, the resume countdown in the middle, the booster offer on the left edge and the
    power-up timers along the bottom (made from "DynamicLoad/PowerupSlot")."""
    def booster(name, icon_name, i):
        # Authored where the offer parks them (off-screen left); the offer moves the face.
        y = 60 + 100
        return obj(name, [button("", "Left", [-100, y], [96, 96], "blue", 24, depth=4),
                          {"type": "SlideinPowerupButton"}, click()], [
            obj("Background", [sprite([0, 0, 0, 0.5], "Left", [-100, y], [84, 84], 5, "booster")]),
            obj("Icon", [image(icon_name, "Left", [-100, y], [64, 64], 6)]),
            obj("Amount", [label("0", "Left", [-70, y - 32], [40, 30], 24, depth=7, align="Right")]),
        ])
    return obj("IngameUI", [{"type": "UIPanel", "depth": 10}, {"type": "IngameScreen"},
                            back_key("PushScreen", "PauseUI")], [
        obj("PauseButton", [button("", "TopLeft", [60, -60], [76, 76], "blue", 34, depth=5),
                            change_screen("PushScreen", "PauseUI"), click()], [
            obj("PauseIcon", [icon("pause", "TopLeft", [60, -60], [48, 48], 7)])]),
        obj("ScoreBG", [sprite(PAL["pill"], "TopRight", [-170, -48], [300, 64], 1, "pill")]),
        obj("ScoreLabel", [label("000000", "TopRight", [-180, -48], [270, 64], 44, depth=3, align="Right")]),
        obj("MultiplierBG", [sprite(PAL["pill"], "TopRight", [-374, -48], [96, 64], 1, "pill")]),
        obj("MultiplierLabel", [label("x1", "TopRight", [-374, -48], [96, 64], 36, [1, 219 / 255, 0, 1], depth=3)]),
        obj("CoinsBG", [sprite(PAL["pill"], "TopRight", [-170, -122], [300, 56], 1, "pill")]),
        obj("CoinIcon", [icon("coin", "TopRight", [-286, -122], [40, 40], 3)]),
        obj("CoinLabel", [label("0", "TopRight", [-145, -122], [200, 56], 34, PAL["coin"], depth=3, align="Right")]),
        obj("HelmetButton", [button("", "Right", [-74, -40], [100, 100], "blue", 24, depth=5),
                             to_screen("ThemeBtnClick"), click()], [
            obj("HelmetIcon", [icon("helmet", "Right", [-74, -40], [68, 68], 7)])]),
        # The countdown stands on a dark disc (shown while it counts), the caption above it.
        obj("CountdownBackdrop", [icon("dial", "Center", [0, 20], [250, 250], 7, PAL["pill"])], active=False),
        obj("CountdownStartingLabel", [label("", "Center", [0, 190], [600, 60], 40, depth=8)]),
        obj("CountdownLabel", [label("", "Center", [0, 20], [300, 180], 140, PAL["coin"], depth=8)]),
        obj("TutorialHint", [label("Swipe to dodge, double tap to wear a helmet", "Bottom", [0, BANNER_SAFE + 24],
                                   [700, 40], 24, depth=3)]),
        obj("Boosters", [{"type": "SlideinPowerupHelper", "powerupButtons": ["HeadstartButton", "ScoreBoosterButton"],
                          "types": ["headstart2000", "scorebooster"], "positionOff": [-100, 60],
                          "positionOn": [60, 60], "yOff": 110}], [
            booster("HeadstartButton", "icon_headstart_large", 0),
            booster("ScoreBoosterButton", "icon_scorebooster", 1),
        ]),
        obj("PowerupTimers", [{"type": "UIPowerupHandler", "slotTemplate": "Prefabs/DynamicLoad/PowerupSlot",
                               "_bottomOffset": BANNER_SAFE}]),
    ])


def powerup_slot():
    """One power-up timer; positions are offsets from the slot's corner, which the handler places."""
    return obj("PowerupSlot", [{"type": "UIPowerupHelper"}], [
        obj("IconBG", [dict(icon("dial", "BottomLeft", [28, 28], [56, 56], 2), color=PAL["card"])]),
        obj("Icon", [image("icon_jetpack", "BottomLeft", [28, 28], [42, 42], 3)]),
        obj("SliderBG", [sprite(PAL["pill"], "BottomLeft", [126, 28], [150, 20], 1, "bar")]),
        obj("Slider", [{"type": "UIProgressBar", "anchor": "BottomLeft", "position": [128, 28], "size": [140, 12],
                        "color": PAL["coin"], "backgroundColor": [0, 0, 0, 0.3], "value": 1, "depth": 2}]),
    ])


def pause_ui():
    return obj("PauseUI", [{"type": "UIPanel", "depth": 10}, {"type": "PauseScreen"},
                           back_key("PushScreen", "IngameUI")], [
        obj("Title", [label("Paused", "Top", [0, -60], [800, 80], 46, depth=5)]),
        settings_button("TopRight", -60),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, -40], [576, 416], 0, "cardEdge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, -40], [560, 400], 1, "card")]),
        obj("PauseIcon", [icon("pause", "Center", [0, 110], [56, 56], 3, PAL["soft"])]),
        obj("Resume", [button("Resume", "Center", [0, 30], [340, 84], "green", 36, depth=3, default=True),
                       change_screen("PushScreen", "IngameUI"), {"type": "ResumeButtonHelper"}, click()], [
            obj("ResumeIcon", [icon("play", "Center", [-130, 30], [40, 40], 5)])]),
        obj("Missions", [button("Missions", "Center", [0, -62], [340, 72], "blue", 32, depth=3),
                         change_screen("QueuePopup", "Task_Popup"), click()], [
            obj("MissionsIcon", [image("icon_check", "Center", [-130, -62], [38, 38], 5)])]),
        obj("Menu", [button("Main menu", "Center", [0, -150], [340, 72], "red", 32, depth=3),
                     {"type": "UIButtonMessageCenter", "functionName": "GoToMainMenuFromGame"}, click()], [
            obj("MenuIcon", [icon("back", "Center", [-130, -150], [36, 36], 5)])]),
    ])


def gameover_ui():
    """The run's numbers on a card in the middle with the rating strip under it, the player's runner
    on a card of its own on the left, the extras (double coins, the free gift, the leaderboard) in a
    column on the right like the main menu's, home and play again at the bottom."""
    def figure(name, caption, y, color):
        return [obj(name + "Caption", [label(caption, "Center", [-150, y], [260, 56], 30, PAL["soft"], "Left", 3)]),
                obj(name, [label("0", "Center", [150, y], [260, 56], 40, color, "Right", 3)])]
    def extra(name, caption, face, y, function, picture, more=None):
        return obj(name, [button(caption, "Right", [-150, y], [240, 70], face, 26, depth=5), to_screen(function),
                          click()], [obj(name + "Icon", [picture("Right", [-242, y])])] + (more or []))
    def atlas_icon(name):
        return lambda anchor, at: icon(name, anchor, at, [36, 36], 7)
    rate_y = -172
    def rate_button(name, caption, face, x, width, function):
        return obj(name, [button(caption, "Center", [x, rate_y], [width, 52], face, 24, depth=5), to_screen(function),
                          click()])
    stars = [obj("Star%d" % k, [dict(button("", "Center", [-140 + 52 * (k - 1), rate_y], [48, 48], "clear", 10,
                                            depth=5), color=[0, 0, 0, 0.002], pressedColor=[1, 1, 1, 0.15]),
                                to_screen("RateStar%d" % k), click()], [
        obj("StarIcon", [icon("star", "Center", [-140 + 52 * (k - 1), rate_y], [42, 42], 6, PAL["coin"])])])
        for k in range(1, 6)]
    children = [
        obj("Title", [label("Game Over", "Top", [0, -60], [800, 80], 46, depth=5)]),
        settings_button("TopLeft", 60),
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, 30], [616, 316], 0, "cardEdge")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, 30], [600, 300], 1, "card")]),
        # The runner stands on its own card, drawn into the frame just over it.
        obj("ModelCardEdge", [sprite(PAL["cardEdge"], "Left", [150, 10], [256, 396], 0, "cardEdge")]),
        obj("ModelCard", [sprite(PAL["card"], "Left", [150, 10], [240, 380], 1, "card")]),
        # A round shadow under the runner's feet.
        obj("ModelFloor", [icon("dial", "Left", [150, -122], [150, 26], 2, PAL["pill"])]),
        obj("ModelFrame", [sprite(PAL["clear"], "Left", [150, 20], [200, 320], 3, "")]),
    ]
    for c in figure("Score", "Score", 110, PAL["white"]) + figure("Coins", "Coins", 30, PAL["coin"]) + \
            figure("Meters", "Distance", -50, PAL["soft"]):
        children.append(c)
    children.append(obj("DoubledCoins", [label("0", "Center", [290, 30], [120, 40], 26, PAL["coin"], "Left", 3)],
                        active=False))
    children += [
        # The rating strip: asked once, from the second game over, until the player answers.
        obj("RatePanel", [sprite(PAL["card"], "Center", [0, rate_y], [600, 72], 2, "strip")], [
            obj("RateQuestion", [label("Enjoying Laneway?", "Center", [-160, rate_y], [260, 52], 26, align="Left",
                                       depth=4)]),
            rate_button("RateNo", "Not really", "red", 65, 150, "BadBtnOnClick"),
            rate_button("RateYes", "Yes!", "green", 220, 140, "GoodBtnOnClick"),
        ], active=False),
        obj("RateSubmitPanel", [sprite(PAL["card"], "Center", [0, rate_y], [600, 72], 2, "strip")], [
            obj("RateAsk", [label("Rate us", "Center", [-235, rate_y], [110, 52], 26, align="Left", depth=4)]),
        ] + stars + [rate_button("Submit", "Submit", "blue", 215, 150, "SubmitBtnOnClick")], active=False),
        obj("RateThanks", [label("Thanks for rating Laneway!", "Center", [0, rate_y], [600, 52], 28, PAL["coin"],
                                 depth=4)], active=False),
        extra("DoubleButton", "Double coins", "green", 110, "DoubleOnClick", atlas_icon("play")),
        extra("GiftButton", "Free gift", "play", 22, "FreeRewardOnClick",
              lambda anchor, at: image("icon_gift", anchor, at, [40, 40], 7), [
            obj("FreeDelayTime", [label("", "Right", [-150, -24], [240, 28], 22, PAL["ink"], depth=7, shadow=False)])]),
        extra("LeaderboardButton", "Leaderboard", "blue", -66, "GameOverShowLeardboard", atlas_icon("trophy"), [
            obj("RedPoint", [dict(icon("dial", "Right", [-36, -36], [20, 20], 8), color=PAL["red"])], active=False)]),
        obj("Menu", [button("Menu", "Bottom", [-170, 90], [280, 90], "blue", 36, depth=3),
                     change_screen("PushScreen", "FrontUI"), click()], [
            obj("MenuIcon", [icon("back", "Bottom", [-270, 90], [40, 40], 5)])]),
        obj("Play", [button("PLAY", "Bottom", [170, 90], [280, 90], "play", 44, PAL["ink"], depth=3, default=True),
                     {"type": "UIGameOverScreenButton"}, click(first_play=True)], [
            obj("PlayIcons", [], [obj("PlayIcon", [icon("play", "Bottom", [70, 90], [44, 44], 5, PAL["ink"])])])]),
    ]
    return obj("GameoverUI", [{"type": "UIPanel", "depth": 10},
                              {"type": "GameOverScreen",
                               "dynamicallyLoadedElements": ["Prefabs/DynamicLoad/CoinboxQuick"]},
                              back_key("PushScreen", "FrontUI")], children)


PAGES = {
    "AwardsScreen": ("Awards", "Your awards will be shown here."),
    "LeaderhelmUI": ("Top Helmets", "The best helmet runs will be shown here."),
    "EarnCoinsScreen": ("Earn Coins", "Ways to earn extra coins will be listed here."),
    "TopRunUI": ("Top Run", "Your best run of the week will be shown here."),
    "RankScreen": ("Rank", "Your rank will be shown here."),
}

POPUPS = {
    "NoNetworkPopup": ("No Connection", "Check your connection and try again.", None, None),
    "RatingPopup": ("Enjoying Laneway?", "Thank you for playing!", None, None),
    "RatePopup": ("Rate Laneway", "Enjoying the run? A rating helps\nother players find Laneway.",
                  [("Later", "Later", "blue", [change_screen("ClosePopup")]),
                   ("Close", "Rate", "green", [change_screen("ClosePopup")])], None),
    "SecretPopup": ("A Secret!", "You found a hidden bonus.", None, None),
    "PrizeMBPopup_Keys": ("Mystery Box", "Mystery boxes can hold coins,\nkeys and power-ups.", None, None),
    "PrivacyPolicyPopup": ("Privacy", "Laneway keeps your progress on this\ndevice only.", None, None),
    "BragPopup": ("New Record!", "You beat your best run.", None, None),
}


def build(name, fn):
    SCREEN[0] = name
    return fn()


def main():
    write("Screens/NotebookPanel.json", notebook_panel())
    write("DynamicLoad/CoinboxQuick.json", coinbox())
    write("screens/FrontUI.json", build("FrontUI", front_ui))
    write("screens/IngameUI.json", build("IngameUI", ingame_ui))
    write("screens/PauseUI.json", build("PauseUI", pause_ui))
    write("screens/GameoverUI.json", build("GameoverUI", gameover_ui))
    write("DynamicLoad/PowerupSlot.json", powerup_slot())
    for name, (title, text) in PAGES.items():
        write("screens/%s.json" % name, build(name, lambda: page(name, title, text)))
    for name, (title, text, buttons, back) in POPUPS.items():
        write("popups/%s.json" % name, build(name, lambda: popup(name, title, text, buttons, back=back)))
    SCREEN[0] = "EXITPopup"
    write("popups/EXITPopup.json", popup(
        "EXITPopup", "Leave the game?", "Your progress is saved.",
        [("Stay", "Stay", "green", [to_screen("Close")]), ("Leave", "Leave", "red", [to_screen("EXit")])],
        component="EXITPopup", back=back_key("ClosePopup"), default="Stay", fields={"duation": 0.3}))
    write("screens/LeaderboardUI.json", build("LeaderboardUI", leaderboard_ui))
    write("popups/SaveMePopup.json", build("SaveMePopup", save_me_popup))
    write("popups/CelebrationPopup.json", build("CelebrationPopup", celebration_popup))
    write("popups/SettingsPopup.json", build("SettingsPopup", settings_popup))
    import shop_screens
    shop_screens.main()
    import mission_screens
    mission_screens.main()


def append_keys():
    """Appends the keys the templates and the code use that the key list lacks, with their texts."""
    root = os.path.dirname(os.path.dirname(PREFABS))
    inc_path = os.path.join(root, "game", "text", "LanguageKeys.inc")
    locale_path = os.path.join(root, "assets", "Text", "english_locale.txt")
    inc = open(inc_path).read()
    known = set(re.findall(r"LANGUAGE_KEY\((\w+),", inc))
    next_free = int(re.search(r"// Next free number: (\d+)", inc).group(1))
    wanted = dict(TEXTS)
    wanted.update(CODE_TEXTS)
    lines, texts = [], []
    for key in sorted(wanted):
        if key in known:
            continue
        lines.append("LANGUAGE_KEY(%s, %d)" % (key, next_free))
        texts.append("[%s] %s" % (key, wanted[key]))
        next_free += 1
    if not lines:
        return
    inc = re.sub(r"// Next free number: \d+\n?", "", inc).rstrip("\n") + "\n"
    inc += "\n".join(lines) + "\n// Next free number: %d\n" % next_free
    open(inc_path, "w").write(inc)
    locale = open(locale_path).read().rstrip("\n") + "\n"
    open(locale_path, "w").write(locale + "\n".join(texts) + "\n")
    print("appended %d keys" % len(lines))


if __name__ == "__main__":
    main()
    if "--keys" in sys.argv:
        append_keys()
