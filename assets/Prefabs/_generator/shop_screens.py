#!/usr/bin/env python3
"""The shop and reward screens and popups: the upgrade shop and its row, the character and helmet
screens, the free-reward and daily-award popups and the short-balance notice. They share the palette
and helpers of make_screens.py, which calls main() here after writing its own templates.
Run: python3 assets/Prefabs/_generator/make_screens.py (or this file alone)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Run from make_screens.py, share its state (the texts collected for --keys); alone, import it.
ms = sys.modules["__main__"] if hasattr(sys.modules["__main__"], "SCREEN") else __import__("make_screens")
PAL, obj, sprite, label, button = ms.PAL, ms.obj, ms.sprite, ms.label, ms.button
click, change_screen, to_screen, back_key = ms.click, ms.change_screen, ms.to_screen, ms.back_key

SCREENS = ("UpgradesUI_shop", "CharacterScreen", "HelmScreen", "CoinsUI_shop")
POPUPS = ("NotEnoughCurencyPopup", "GetFreeRewardPopup", "DailyRewardsPopup", "UpgradesUI_quick", "CoinsUI_quick")


# Objects whose text the code writes: by name anywhere, or (screen, name) in one screen.
ms.CODE_SET.update({"FreeMessageLabel", "dayLbl", "rewardLbl", "Missing", "GiftButton", "Description", "Amount",
                    "CharacterName", "HelmetName", "Stock", "PackSize", "HelmetDescription", "Counter", "Status", "SelectButton",
                    "Outfit0", "Outfit1", "Outfit2", "Theme0", "Theme1", "Theme2", "Coins", "Keys",
                    "VideoCoins", "VideoKeys", "GiftOffer", "CoinsVideoTitle", "KeysVideoTitle",
                    ("NotEnoughCurencyPopup", "Title"), ("NotEnoughCurencyPopup", "Text"), ("UpgradeRow", "Title")})
ATLAS_ICONS = {"coin", "key", "helmet", "pause", "settings", "sound_on", "sound_off", "back", "play", "dial"}


def picture(sprite_name, anchor, position, size, depth, color=None):
    """An icon of the UI atlas, or a standalone image of Sprites/ (scripts/make-shop-images.py)."""
    if sprite_name in ATLAS_ICONS:
        return ms.icon(sprite_name, anchor, position, size, depth, color)
    return {"type": "UISprite", "spriteName": sprite_name, "anchor": anchor, "position": position, "size": size,
            "color": color or PAL["white"], "depth": depth}


def icon(name, sprite_name, anchor, position, size, depth, color=None, active=None):
    return obj(name, [picture(sprite_name, anchor, position, size, depth, color)], active=active)


def header(title):
    """The page header: the title band, the back button; the coin box comes with the screen."""
    return [
        obj("Title", [label(title, "Top", [0, -60], [640, 80], 46, depth=5)]),
        obj("BackButton", [button("Back", "TopLeft", [130, -60], [180, 64], "red", 28, depth=5),
                           change_screen("BackToPrevious"), click()], [
            icon("BackIcon", "back", "TopLeft", [66, -60], [36, 36], 7)]),
    ]


# --- the upgrade shop
def upgrade_row():
    """One row, laid out from the list's top edge; the screen moves each row down to its place."""
    y = -56
    return obj("UpgradeRow", [{"type": "UpgradeHelper"}], [
        obj("Card", [sprite(PAL["card"], "Top", [0, y], [1000, 100], 1, "")]),
        obj("IconBack", [sprite(PAL["cardEdge"], "Top", [-440, y], [84, 84], 2, "")]),
        icon("Icon", "icon_jetpack", "Top", [-440, y], [68, 68], 3),
        obj("Title", [label("", "Top", [-200, y + 22], [380, 40], 30, align="Left", depth=3)]),
        obj("Description", [label("", "Top", [-200, y - 20], [380, 34], 22, PAL["soft"], "Left", 3, shadow=False)]),
        obj("Amount", [label("", "Top", [90, y], [200, 40], 24, PAL["soft"], "Left", 3, shadow=False)]),
        obj("Tiers", [{"type": "UITierHelper", "anchor": "Top", "position": [0, y - 24]}]),
        obj("Buy", [button("", "Top", [370, y], [220, 70], "green", 30, depth=3), to_screen("BuyUpgrade"), click()], [
            icon("Coin", "coin", "Top", [300, y], [40, 40], 5),
            obj("Price", [label("0", "Top", [400, y], [130, 60], 30, align="Left", depth=5)]),
        ]),
        obj("Complete", [label("MAXED", "Top", [370, y], [220, 70], 30, PAL["coin"], depth=3)], active=False),
    ])


def upgrades_shop():
    children = header("Upgrades") + [
        obj("Hint", [label("Longer power-ups and more helmets for every run.", "Top", [0, -150], [1000, 40], 24,
                           PAL["ink"], depth=5, shadow=False)]),
        obj("PacksButton", [button("Helmet packs", "TopRight", [-136, -130], [200, 56], "play", 24, PAL["ink"], depth=5),
                            change_screen("QueuePopup", "UpgradesUI_quick"), click()]),
        obj("List", [{"type": "UIScrollList", "anchor": "Center", "position": [0, -60], "size": [1020, 500],
                      "depth": 2}]),
    ]
    return obj("UpgradesUI_shop", [{"type": "UIPanel", "depth": 10},
                                   {"type": "UpgradeScreen",
                                    "dynamicallyLoadedElements": ["Prefabs/DynamicLoad/CoinboxQuick"]},
                                   back_key("BackToPrevious")], children)


# --- popups
def card(w, h, title, y=0, header_color="header"):
    return [
        obj("CardEdge", [sprite(PAL["cardEdge"], "Center", [0, y], [w + 16, h + 16], 1, "")]),
        obj("Card", [sprite(PAL["card"], "Center", [0, y], [w, h], 2, "")]),
        obj("Header", [sprite(PAL[header_color], "Center", [0, y + h / 2 - 40], [w, 80], 3, "")]),
        obj("Title", [label(title, "Center", [0, y + h / 2 - 40], [w - 60, 80], 40, depth=4)]),
    ]


def dim(name="Dim"):
    return obj(name, [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, ""), touchable=True)])


def not_enough():
    children = [dim()] + card(660, 420, "Not enough coins") + [
        icon("CoinIcon", "coin", "Center", [-84, 60], [64, 64], 5),
        icon("KeyIcon", "key", "Center", [-84, 60], [64, 64], 5, active=False),
        obj("Missing", [label("0", "Center", [54, 60], [200, 70], 52, PAL["coin"], "Left", 5)]),
        obj("Text", [label("", "Center", [0, -30], [600, 90], 26, PAL["soft"], depth=4)]),
        # Outside a run the notice leads on to the quick coin shop; the code centres OK when it does not.
        obj("Close", [button("OK", "Center", [-150, -140], [260, 76], "blue", 32, depth=5),
                      to_screen("Close"), click()]),
        obj("TopUp", [button("Top up", "Center", [150, -140], [260, 76], "green", 32, depth=5, default=True),
                      to_screen("TopUp"), click()]),
    ]
    return obj("NotEnoughCurencyPopup", [{"type": "UIPanel", "depth": 30}, {"type": "NotEnoughCurencyPopup"},
                                         back_key("NotEnoughCurrency")], children)


def free_reward():
    bg = card(560, 400, "Free Reward!", 0, "play") + [
        icon("Glow", "dial", "Center", [0, 40], [150, 150], 3, PAL["cardEdge"]),
        icon("CoinIcon", "coin", "Center", [0, 40], [110, 110], 4),
        icon("KeyIcon", "key", "Center", [0, 40], [110, 110], 4, active=False),
        obj("ShowRewardIcon", [sprite(PAL["clear"], "Center", [0, 40], [10, 10], 3, "")], [
            icon("RewardHeadstartIcons", "icon_headstart", "Center", [0, 40], [110, 110], 4),
            icon("RewardScoreboosterIcons", "icon_scorebooster", "Center", [0, 40], [110, 110], 4),
        ], active=False),
        obj("FreeMessageLabel", [label("", "Center", [0, -60], [500, 60], 36, PAL["coin"], depth=4)]),
        obj("getBtn", [button("Collect", "Center", [0, -140], [260, 76], "green", 34, depth=5, default=True),
                       to_screen("Get"), click()]),
        obj("closeBtn", [button("X", "Center", [250, 170], [60, 60], "red", 30, depth=6), to_screen("Close"),
                         click()]),
        icon("finger", "finger", "Center", [150, -170], [56, 56], 7),
    ]
    children = [obj("RewardMask", [dict(sprite(PAL["dim"], "Center", [0, 0], [4000, 4000], 0, ""),
                                        touchable=True)]),
                obj("RewardBG", children=bg, active=False)]
    return obj("GetFreeRewardPopup", [{"type": "UIPanel", "depth": 34},
                                      {"type": "GetFreeRewardPopup", "delayGiftClick": 0.5},
                                      {"type": "BackBtn", "screenChangeType": 4}], children)


def daily_cell(day, x):
    dark = PAL["ink"]
    return obj("Day%d" % day, [{"type": "DailyLandingHelp", "dayIndex": day,
                                "dayLblActive": dark, "rewardLblActive": dark,
                                "dayLblInactive": PAL["soft"], "rewardLblInactive": PAL["white"]}], [
        obj("backgroundActive", [sprite(PAL["play"], "Center", [x, 10], [118, 170], 4, "")], active=False),
        obj("backgroundInactive", [sprite(PAL["cardEdge"], "Center", [x, 10], [118, 170], 4, "")]),
        obj("dayLbl", [label("Day %d" % day, "Center", [x, 72], [110, 36], 22, depth=6, shadow=False)]),
        icon("CoinIcon", "coin", "Center", [x, 12], [58, 58], 6),
        icon("KeyIcon", "key", "Center", [x, 12], [58, 58], 6, active=False),
        icon("ChestIcon", "icon_chest", "Center", [x, 12], [64, 64], 6, active=False),
        obj("rewardLbl", [label("0", "Center", [x, -44], [110, 40], 28, depth=6, shadow=False)]),
        icon("checkMskSpr", "icon_check", "Center", [x + 40, -60], [40, 40], 7, active=False),
    ])


def daily_rewards():
    days = 7
    gap = 128
    children = [dim()] + card(1000, 440, "Daily Reward") + [
        obj("Subtitle", [label("Come back every day: the rewards grow with your streak.", "Center", [0, 118],
                               [900, 40], 24, PAL["soft"], depth=5, shadow=False)]),
    ]
    for d in range(1, days + 1):
        children.append(daily_cell(d, (d - (days + 1) / 2) * gap))
    children += [
        obj("receiveGo", [button("Collect", "Center", [0, -160], [280, 76], "green", 34, depth=5, default=True),
                          to_screen("Collect"), click()]),
        obj("waitTomorrowGo", children=[
            obj("Notice", [label("Come back tomorrow for the next one!", "Center", [-110, -160], [560, 60], 26,
                                 PAL["soft"], depth=5)]),
            obj("OK", [button("OK", "Center", [330, -160], [180, 70], "blue", 30, depth=5, default=True), to_screen("Close"),
                       click()]),
        ], active=False),
    ]
    return obj("DailyRewardsPopup", [{"type": "UIPanel", "depth": 30}, {"type": "DailyLandingPopup"},
                                     back_key("ClosePopup")], children)


# --- the character and helmet screens: a stage card on the left, the choices on the right
def stage(title_child, floor=True):
    return ([obj("Floor", [sprite(PAL["dim"], "Center", [-250, -178], [200, 26], 3, "")])] if floor else []) + [
        obj("StageEdge", [sprite(PAL["cardEdge"], "Center", [-250, -40], [536, 476], 1, "")]),
        obj("Stage", [sprite(PAL["card"], "Center", [-250, -40], [520, 460], 2, "")]),
        obj("Previous", [button("<", "Center", [-462, -20], [64, 96], "blue", 44, depth=6), to_screen("Previous"),
                         click()]),
        obj("Next", [button(">", "Center", [-38, -20], [64, 96], "blue", 44, depth=6), to_screen("Next"), click()]),
        obj(title_child, [label("", "Center", [-250, -214], [440, 50], 40, PAL["coin"], depth=5)]),
        obj("Counter", [label("1 / 1", "Center", [-250, -250], [200, 30], 22, PAL["soft"], depth=5, shadow=False)]),
    ]


def choices(caption, prefix, operation, names):
    out = [
        obj("ChoicesEdge", [sprite(PAL["cardEdge"], "Center", [300, -40], [576, 476], 1, "")]),
        obj("Choices", [sprite(PAL["card"], "Center", [300, -40], [560, 460], 2, "")]),
        obj("ChoicesTitle", [label(caption, "Center", [300, 150], [500, 44], 30, PAL["soft"], depth=5)]),
    ]
    for i, text in enumerate(names):
        y = 88 - i * 76
        out.append(obj("%s%d" % (prefix, i), [button(text, "Center", [300, y], [440, 64], "blue", 26, depth=5),
                                              to_screen(operation), click()], [
            icon("%s%dLock" % (prefix, i), "icon_lock", "Center", [118, y], [40, 40], 7),
            icon("%s%dCheck" % (prefix, i), "icon_check", "Center", [484, y], [40, 40], 7),
        ]))
    out += [
        obj("Status", [label("", "Center", [300, -136], [520, 40], 24, PAL["soft"], depth=5, shadow=False)]),
        obj("SelectButton", [button("", "Center", [300, -206], [360, 84], "play", 34, PAL["ink"], depth=5,
                                    default=True), to_screen("Select"), click()], [
            icon("SelectCoin", "coin", "Center", [232, -206], [48, 48], 7),
            icon("SelectKey", "key", "Center", [232, -206], [48, 48], 7),
            obj("SelectPrice", [label("", "Center", [352, -206], [160, 60], 36, PAL["ink"], "Left", 7, shadow=False)]),
        ]),
    ]
    return out


def model_frame(position, size):
    """Where the 3D model stands: it is fitted into this box and drawn just over it, under the labels."""
    return [obj("ModelFrame", [sprite(PAL["clear"], "Center", position, size, 3, "")])]


def character_screen():
    children = header("Characters") + stage("CharacterName") + model_frame([-250, -8], [380, 380]) + \
        choices("Outfits", "Outfit", "Outfit", ["Original", "Outfit", "Outfit"])
    return obj("CharacterScreen", [{"type": "UIPanel", "depth": 10},
                                   {"type": "CharacterScreen",
                                    "dynamicallyLoadedElements": ["Prefabs/DynamicLoad/CoinboxQuick"]},
                                   back_key("BackToPrevious")], children)


def helm_screen():
    x = -250
    helmet = model_frame([x, 46], [470, 330]) + [
        obj("HelmetDescription", [label("", "Center", [x, -150], [460, 40], 22, PAL["soft"], depth=5, shadow=False)]),
    ]
    children = header("Helmets") + stage("HelmetName", floor=False) + helmet + \
        choices("Helmet and themes", "Theme", "Theme", ["Helmet", "Theme", "Theme"])
    return obj("HelmScreen", [{"type": "UIPanel", "depth": 10},
                              {"type": "HelmScreen", "dynamicallyLoadedElements": ["Prefabs/DynamicLoad/CoinboxQuick"]},
                              back_key("BackToPrevious")], children)


def helmet_packs():
    """The helmet-pack offer: three packs side by side, the stock under them."""
    children = [dim()] + card(760, 420, "Helmet packs") + [
        obj("Stock", [label("", "Center", [0, -110], [400, 40], 26, PAL["soft"], depth=5, shadow=False)]),
        obj("Close", [button("Close", "Center", [0, -170], [220, 60], "red", 28, depth=5), change_screen("ClosePopup"),
                      click()]),
    ]
    for i, n in enumerate((1, 5, 10)):
        x = (i - 1) * 240
        children.append(obj("Pack%d" % n, [button("", "Center", [x, 20], [210, 170], "blue", 30, depth=4),
                                          {"type": "HelmetPackButton", "number": n}, click()], [
            icon("PackIcon", "icon_helmet", "Center", [x, 50], [80, 80], 6),
            obj("PackSize", [label("x%d" % n, "Center", [x + 62, 80], [70, 40], 30, PAL["coin"], depth=7)]),
            icon("PackCoin", "coin", "Center", [x - 52, -40], [36, 36], 6),
            obj("PackPrice", [label("0", "Center", [x + 34, -40], [110, 40], 28, align="Left", depth=6)]),
        ]))
    return obj("UpgradesUI_quick", [{"type": "UIPanel", "depth": 30}, {"type": "UIBaseScreen"},
                                    back_key("ClosePopup")], children)


COIN_OFFERS = [("Gift", "icon_gift", "Free gift", "GiftOffer", "Every three minutes", "play", PAL["ink"]),
               ("CoinsVideo", "coin", "500 coins", "VideoCoins", "Watch a video", "green", None),
               ("KeysVideo", "key", "5 keys", "VideoKeys", "Watch a video", "blue", None)]


def coin_offers(y, step, card_size, icon_size, title_size):
    """The three ways to top up at once, side by side around (0, y): the free gift and a video for coins
    or for keys (CoinsQuickShop writes the amounts and whether a video is ready)."""
    w, h = card_size
    children = []
    for i, (name, pic, title, btn, hint, face, ink) in enumerate(COIN_OFFERS):
        x = (i - 1) * step
        comps = [button(hint, "Center", [x, y - h // 2 - 45], [w - 10, 64], face, 24, ink, depth=5), click()]
        comps.insert(1, {"type": "FreeGiftButton"} if name == "Gift" else to_screen(name))
        children += [
            obj(name + "Card", [sprite(PAL["cardEdge"], "Center", [x, y], [w, h], 3, "")]),
            icon(name + "Icon", pic, "Center", [x, y + round(h * 0.21)], [icon_size, icon_size], 5),
            obj(name + "Title", [label(title, "Center", [x, y - round(h * 0.18)], [w - 20, 40], title_size, depth=5)]),
            obj(btn, comps),
        ]
    return children


def quick_coins():
    """The quick coin shop: what the player has, and the three offers."""
    children = [dim()] + card(900, 500, "Coin Shop") + [
        icon("HaveCoin", "coin", "Center", [-140, 142], [44, 44], 5),
        obj("Coins", [label("0", "Center", [-28, 142], [180, 44], 32, PAL["coin"], "Left", 5)]),
        icon("HaveKey", "key", "Center", [90, 142], [44, 44], 5),
        obj("Keys", [label("0", "Center", [202, 142], [180, 44], 32, PAL["white"], "Left", 5)]),
    ] + coin_offers(12, 280, (250, 190), 84, 28)
    children.append(obj("Close", [button("Close", "Center", [0, -204], [220, 56], "red", 26, depth=5, default=True),
                                  change_screen("ClosePopup"), click()]))
    return obj("CoinsUI_quick", [{"type": "UIPanel", "depth": 30}, {"type": "CoinsQuickShop"},
                                 back_key("ClosePopup")], children)


def coin_shop():
    """The coin shop page of the main menu: the same three offers, large, and where else coins come from."""
    children = header("Coin Shop") + [
        obj("Hint", [label("Top up now, or pick coins off the rails on every run.", "Top", [0, -150], [1000, 40], 26,
                           PAL["ink"], depth=5, shadow=False)]),
    ] + coin_offers(10, 330, (290, 250), 120, 32) + [
        obj("Tips", [label("Missions raise your score multiplier. The daily reward grows with your streak.",
                           "Bottom", [0, 60], [1100, 36], 22, PAL["ink"], depth=5, shadow=False)]),
    ]
    return obj("CoinsUI_shop", [{"type": "UIPanel", "depth": 10},
                                {"type": "CoinsQuickShop", "dynamicallyLoadedElements": ["Prefabs/DynamicLoad/CoinboxQuick"]},
                                back_key("BackToPrevious")], children)


def front_ui_extras():
    """The main menu's gift button, under the right-hand column."""
    return [obj("GiftButton", [button("Free gift!", "Right", [-150, -144], [240, 70], "play", 28, PAL["ink"], depth=5),
                               {"type": "FreeGiftButton"}, click()], [
        icon("GiftIcon", "icon_gift", "Right", [-238, -144], [46, 46], 7),
    ])]


def main():
    ms.write("Screens/UpgradeRow.json", ms.build("UpgradeRow", upgrade_row))
    ms.write("screens/UpgradesUI_shop.json", ms.build("UpgradesUI_shop", upgrades_shop))
    ms.write("popups/NotEnoughCurencyPopup.json", ms.build("NotEnoughCurencyPopup", not_enough))
    ms.write("popups/GetFreeRewardPopup.json", ms.build("GetFreeRewardPopup", free_reward))
    ms.write("popups/DailyRewardsPopup.json", ms.build("DailyRewardsPopup", daily_rewards))
    ms.write("screens/CharacterScreen.json", ms.build("CharacterScreen", character_screen))
    ms.write("popups/UpgradesUI_quick.json", ms.build("UpgradesUI_quick", helmet_packs))
    ms.write("screens/HelmScreen.json", ms.build("HelmScreen", helm_screen))
    ms.write("popups/CoinsUI_quick.json", ms.build("CoinsUI_quick", quick_coins))
    ms.write("screens/CoinsUI_shop.json", ms.build("CoinsUI_shop", coin_shop))


if __name__ == "__main__":
    main()
    if "--keys" in sys.argv:
        ms.append_keys()
