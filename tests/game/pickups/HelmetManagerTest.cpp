/*
 * Checks what the helmet manager answers about owning, showing and equipping helmets. The tests
 * write unlocks to the PlayerInfo profile and read their effect back through HelmetManager, both
 * singletons working on the world that WorldFixture sets up. Three states are kept apart: owned,
 * equipped and merely displayed, and a change to the displayed one must not leak into the equipped
 * one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/HelmetThemes.h"
#include "game/pickups/HelmetManager.h"
#include "game/profile/PlayerInfo.h"
#include "support/WorldFixture.h"

namespace {
using HT = Helmets::HelmType;
}

class HelmetManagerTest : public WorldFixture {};

TEST_F(HelmetManagerTest, AvailabilityFollowsTheUnlockRuleAndTheProfile) {
    HelmetManager& m = HelmetManager::Instance();
    // clang-format off
    const struct { HT helm; bool active; bool unlocked; } cases[] = {
        {HT::normal,  true,  true},   // always unlocked, with no entry in the profile
        {HT::shiny,   true,  false},  // free, but still to be taken
        {HT::bouncer, true,  false},
        {HT::daisy,   false, false},  // hidden until it is won
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(m.isHelmActive(c.helm), c.active) << Helmets::ToString(c.helm);
        EXPECT_EQ(m.isHelmetUnlocked(c.helm), c.unlocked) << Helmets::ToString(c.helm);
    }
    // Bouncer was reported locked in the loop just above, so the manager has to follow the profile
    // as it is now and not an answer kept from the first question.
    PlayerInfo::Instance().UnlockHelmet(HT::bouncer);
    EXPECT_TRUE(m.isHelmetUnlocked(HT::bouncer));
}

TEST_F(HelmetManagerTest, TheDisplayedHelmetPreviewsItsSwitchedOnThemes) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.UnlockTheme(HT::skater, HelmetThemes::ThemeIdentifier::skaterPro);
    HelmetManager& m = HelmetManager::Instance();
    m.SetCustomSetEquipped(HT::skater, 1, true);
    m.SetCustomSetEquipped(HT::skater, 0, true);  // not owned: refused
    std::vector<HT> shown;
    m.OnDisplayedHelmetChange.Add([&](HT h) { shown.push_back(h); });

    m.ChangedDisplayedHelmet(HT::skater);
    EXPECT_EQ(m.CurrentlyDisplayedHelmet(), HT::skater);
    EXPECT_FALSE(m.ShouldCustomSetBeDisplayed(0));
    EXPECT_TRUE(m.ShouldCustomSetBeDisplayed(1));
    m.DisplayCustomSet(0, true);
    EXPECT_TRUE(m.ShouldCustomSetBeDisplayed(0));
    EXPECT_FALSE(m.IsCustomSetEquippedForHelm(HT::skater, 0)) << "a preview switches nothing on";

    m.ChangedDisplayedHelmet(HT::glider);
    // Slot 1 was shown because it is equipped for skater, slot 0 only through the preview.
    // Changing the displayed helmet must drop both.
    EXPECT_FALSE(m.ShouldCustomSetBeDisplayed(0));
    EXPECT_FALSE(m.ShouldCustomSetBeDisplayed(1));
    // One call for each change of helmet, in order; previewing a set in between adds none.
    EXPECT_EQ(shown, (std::vector<HT>{HT::skater, HT::glider}));
    EXPECT_EQ(m.CurrentlyEquippedHelmet(), HT::normal) << "showing a helmet does not equip it";
}
