#!/usr/bin/env python3
"""Writes the mission tables under assets/Text/Task: the template of every kind of mission the sets
use, the storyline sets (played once, in order, getting harder) and the repeatable sets (cycled for
ever after the storyline). Every set holds three missions of different kinds; only events the game
reports are used. Run from anywhere: python3 assets/Text/Task/_generator/make_tasks.py

The texts of the keys named here live in assets/Text/english_locale.txt ("TASK_<KIND>_DESC" and
friends); a kind added here needs its four texts there and its keys in game/text/LanguageKeys.inc."""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# kind: (reported target, one run, complete if less, complete if equal)
KINDS = {
    "EarnCoin": ("EarnCoin", False, False, False),
    "EarnCoinSingleRun": ("EarnCoin", True, False, False),
    "Score": ("Score", False, False, False),
    "ScoreSingleRun": ("Score", True, False, False),
    "Jump": ("Jump", False, False, False),
    "JumpSingleRun": ("Jump", True, False, False),
    "Roll": ("Roll", False, False, False),
    "RollSingleRun": ("Roll", True, False, False),
    "RollLeft": ("RollLeft", False, False, False),
    "RollCenter": ("RollCenter", False, False, False),
    "RollRight": ("RollRight", False, False, False),
    "JumpTrain": ("JumpTrain", False, False, False),
    "JumpTrainSingleRun": ("JumpTrain", True, False, False),
    "RollUnderBarriers": ("RollUnderBarriers", False, False, False),
    "JumpBarriers": ("JumpBarriers", False, False, False),
    "DodgeBarriers": ("DodgeBarriers", False, False, False),
    "DodgeBarriersSingleRun": ("DodgeBarriers", True, False, False),
    "CrashBarriers": ("CrashBarriers", False, False, False),
    "CrashTrains": ("CrashTrains", False, False, False),
    "DieToTrain": ("DieToTrain", False, False, False),
    "Jetpack": ("Jetpack", False, False, False),
    "JetpackSingleRun": ("Jetpack", True, False, False),
    "SuperSneakers": ("SuperSneakers", False, False, False),
    "SuperSneakersSingleRun": ("SuperSneakers", True, False, False),
    "Magnets": ("Magnets", False, False, False),
    "MagnetsSingleRun": ("Magnets", True, False, False),
    "Powerups": ("Powerups", False, False, False),
    "Letters": ("Letters", False, False, False),
    "Chestes": ("Chestes", False, False, False),
    "CoinsWithMagnet": ("CoinsWithMagnet", False, False, False),
    "CoinsWithJetpack": ("CoinsWithJetpack", False, False, False),
    "GuardJump": ("GuardJump", False, False, False),
    "Helmet": ("Helmet", False, False, False),
    "HelmetExpire": ("HelmetExpire", False, False, False),
    "BumpTrain": ("BumpTrain", False, False, False),
    "BumpTrainSingleRun": ("BumpTrain", True, False, False),
    "BumpBush": ("BumpBush", False, False, False),
    "BumpLightSignal": ("BumpLightSignal", False, False, False),
    "BumpBarrier": ("BumpBarrier", False, False, False),
    "TimeDeath": ("TimeDeath", True, True, False),
    "StayInOneLane": ("StayInOneLane", False, False, False),
    "LandOnTrainInRow": ("LandOnTrainInRow", False, False, False),
    "NoCoinsWithoutScore": ("NoCoinsWithoutScore", False, False, False),
    "NoJumpsWithoutScore": ("NoJumpsWithoutScore", False, False, False),
    "NoRollsWithoutScore": ("NoRollsWithoutScore", False, False, False),
    "NoPowerUpsWithoutScore": ("NoPowerUpsWithoutScore", False, False, False),
    "OneOfEachPowerup": ("OneOfEachPowerup", True, False, False),
    "DoubleMultiplierSingleRun": ("DoubleMultiplier", True, False, False),
    "PickupKeys": ("PickupKeys", False, False, False),
    "SpendCoin": ("SpendCoin", False, False, False),
    "BuyMysterybox": ("BuyMysterybox", False, False, False),
    "HaveUpgrades": ("HaveUpgrades", False, False, False),
    "EarnCoinWithoutTouchingGround": ("EarnCoinWithoutTouchingGround", False, False, False),
    "CollectCoinsLeftLane": ("CollectCoinsLeftLane", False, False, False),
    "CollectCoinsCenterLane": ("CollectCoinsCenterLane", False, False, False),
    "CollectCoinsRightLane": ("CollectCoinsRightLane", False, False, False),
    "PickUpPowerJumpers": ("PickUpPowerJumpers", False, False, False),
    "GetExactlyAmountOfCoins": ("GetExactlyAmountOfCoins", False, False, True),
    "DailyQuests": ("DailyQuests", False, False, False),
    "DailyQuestInRow": ("DailyQuestInRow", False, False, False),
}

STORYLINE = [
    [("EarnCoin", 50), ("Jump", 10), ("Roll", 5)],
    [("ScoreSingleRun", 2500), ("JumpTrain", 1), ("Jetpack", 1)],
    [("EarnCoinSingleRun", 100), ("RollUnderBarriers", 5), ("Magnets", 2)],
    [("Score", 10000), ("SuperSneakers", 2), ("BumpTrain", 3)],
    [("JumpSingleRun", 15), ("Powerups", 5), ("DodgeBarriers", 10)],
    [("EarnCoin", 500), ("RollLeft", 5), ("Helmet", 1)],
    [("ScoreSingleRun", 7500), ("JumpBarriers", 10), ("GuardJump", 3)],
    [("CoinsWithMagnet", 100), ("RollCenter", 10), ("TimeDeath", 20)],
    [("EarnCoinSingleRun", 250), ("Letters", 3), ("BumpBush", 2)],
    [("JetpackSingleRun", 2), ("RollRight", 10), ("CrashBarriers", 5)],
    [("Score", 50000), ("JumpTrainSingleRun", 3), ("Chestes", 1)],
    [("CoinsWithJetpack", 150), ("RollSingleRun", 15), ("LandOnTrainInRow", 3)],
    [("EarnCoin", 1500), ("MagnetsSingleRun", 2), ("BumpLightSignal", 2)],
    [("ScoreSingleRun", 15000), ("HelmetExpire", 2), ("CollectCoinsLeftLane", 100)],
    [("DodgeBarriersSingleRun", 20), ("SuperSneakersSingleRun", 2), ("DieToTrain", 3)],
    [("EarnCoinSingleRun", 400), ("StayInOneLane", 20), ("PickupKeys", 2)],
    [("NoCoinsWithoutScore", 2500), ("CollectCoinsRightLane", 150), ("OneOfEachPowerup", 4)],
    [("Score", 150000), ("BumpBarrier", 3), ("CrashTrains", 3)],
    [("EarnCoinWithoutTouchingGround", 50), ("JumpSingleRun", 40), ("DoubleMultiplierSingleRun", 2)],
    [("ScoreSingleRun", 25000), ("CollectCoinsCenterLane", 200), ("SpendCoin", 1000)],
    [("EarnCoin", 4000), ("NoJumpsWithoutScore", 2000), ("PickUpPowerJumpers", 3)],
    [("GetExactlyAmountOfCoins", 77), ("RollUnderBarriers", 40), ("Powerups", 25)],
    [("JumpTrainSingleRun", 6), ("NoRollsWithoutScore", 3000), ("BumpTrainSingleRun", 3)],
    [("EarnCoinSingleRun", 600), ("LandOnTrainInRow", 6), ("Chestes", 3)],
    [("ScoreSingleRun", 40000), ("NoPowerUpsWithoutScore", 5000), ("BuyMysterybox", 1)],
    [("Score", 400000), ("JetpackSingleRun", 3), ("TimeDeath", 15)],
    [("CoinsWithMagnet", 750), ("StayInOneLane", 45), ("HaveUpgrades", 1)],
    [("EarnCoin", 10000), ("DodgeBarriersSingleRun", 40), ("DailyQuests", 1)],
    [("ScoreSingleRun", 60000), ("EarnCoinWithoutTouchingGround", 150), ("GuardJump", 15)],
    [("EarnCoinSingleRun", 900), ("GetExactlyAmountOfCoins", 777), ("OneOfEachPowerup", 4)],
]

REPEATABLE = [
    [("EarnCoinSingleRun", 1000), ("JumpSingleRun", 60), ("Magnets", 5)],
    [("ScoreSingleRun", 80000), ("RollSingleRun", 50), ("CoinsWithJetpack", 400)],
    [("Score", 750000), ("DodgeBarriersSingleRun", 50), ("PickupKeys", 3)],
    [("EarnCoin", 15000), ("JumpTrainSingleRun", 8), ("HelmetExpire", 5)],
    [("CoinsWithMagnet", 1500), ("LandOnTrainInRow", 8), ("TimeDeath", 10)],
    [("ScoreSingleRun", 100000), ("SuperSneakersSingleRun", 3), ("CollectCoinsLeftLane", 400)],
    [("EarnCoinWithoutTouchingGround", 200), ("StayInOneLane", 60), ("Chestes", 4)],
    [("NoCoinsWithoutScore", 8000), ("CollectCoinsRightLane", 400), ("GuardJump", 20)],
    [("EarnCoinSingleRun", 1200), ("NoJumpsWithoutScore", 6000), ("OneOfEachPowerup", 4)],
    [("JetpackSingleRun", 4), ("GetExactlyAmountOfCoins", 500), ("DailyQuestInRow", 2)],
    [("Score", 1000000), ("NoRollsWithoutScore", 8000), ("BumpTrainSingleRun", 4)],
]


def key(kind, part):
    return "TASK_" + re.sub(r"(?<!^)(?=[A-Z])", "_", kind).upper() + "_" + part


def template(kind):
    target, single, less, equal = KINDS[kind]
    row = {
        "description": key(kind, "DESC"),
        "descriptionSingle": key(kind, "DESC_SINGLE"),
        "ultraShortDescription": key(kind, "SHORT"),
        "ultraShortDescriptionSingle": key(kind, "SHORT_SINGLE"),
        "taskTarget": target,
        "singleRun": single,
        "completeIfLess": less,
        "completeIfEqual": equal,
    }
    return json.dumps(row, separators=(",", ":"))


def sets(rows):
    out = []
    for s in rows:
        assert len(s) == 3 and len({k for k, _ in s}) == 3, s
        out.append(json.dumps([json.dumps({"type": k, "goal": g}, separators=(",", ":")) for k, g in s],
                              separators=(",", ":")))
    return out


def main():
    used = sorted({k for s in STORYLINE + REPEATABLE for k, _ in s})
    for k in used:
        assert k in KINDS, k
    templates = {k: template(k) for k in used}
    with open(os.path.join(OUT, "taskTemplates.txt"), "w") as f:
        json.dump(templates, f, indent=1)
        f.write("\n")
    for name, rows in (("storylineTasks", STORYLINE), ("repeatableTasks", REPEATABLE)):
        with open(os.path.join(OUT, name + ".txt"), "w") as f:
            json.dump(sets(rows), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
