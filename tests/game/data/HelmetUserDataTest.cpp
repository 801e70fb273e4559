/*
 * Checks the record of which helmet themes a player owns, has switched on and has seen, first
 * through its setters and then through its saved text. Ownership is the condition for switching a
 * theme on, and it brings the seen mark with it. Text read back must be written out unchanged,
 * while damaged entries are dropped and an unknown helmet fails the load.
 */
#include <gtest/gtest.h>

#include "game/data/HelmetUserData.h"
#include "support/WorldFixture.h"

namespace {
using HT = Helmets::HelmType;
using ID = HelmetThemes::ThemeIdentifier;
}  // namespace

class HelmetUserDataTest : public WorldFixture {};

TEST_F(HelmetUserDataTest, OwningActivatingAndSeeingFollowTheirRules) {
    HelmetUserData data;
    data.SetThemeActive(HT::normal, ID::normalGold, true);
    EXPECT_FALSE(data.IsThemeActive(HT::normal, ID::normalGold)) << "a theme not owned cannot be switched on";
    EXPECT_TRUE(world().log.Contains("Activation aborted."));

    // Marking a theme as seen needs no ownership, which makes a theme that is seen and still
    // cannot be switched on.
    data.SetThemeSeen(HT::normal, ID::normalGold, true);
    data.SetThemeActive(HT::normal, ID::normalGold, true);
    EXPECT_FALSE(data.IsThemeActive(HT::normal, ID::normalGold)) << "seen is not owned";

    data.SetThemeOwned(HT::bouncer, ID::bouncerSpring);
    EXPECT_TRUE(data.IsThemeOwned(HT::bouncer, ID::bouncerSpring));
    EXPECT_TRUE(data.HasThemeBeenSeen(HT::bouncer, ID::bouncerSpring));
    EXPECT_FALSE(data.IsThemeActive(HT::bouncer, ID::bouncerSpring));
    data.SetThemeActive(HT::bouncer, ID::bouncerSpring, true);
    EXPECT_TRUE(data.IsThemeActive(HT::bouncer, ID::bouncerSpring));

    // The setters above changed the record, so the flag is cleared first; otherwise it could not
    // show that the invalid theme was ignored.
    data.ClearDirty();
    data.SetThemeOwned(HT::bouncer, ID::none);
    EXPECT_FALSE(data.IsDirty()) << "the invalid theme changes nothing";
    EXPECT_TRUE(world().log.Contains("Trying to acquire an invalid theme."));
}

TEST_F(HelmetUserDataTest, TheSavedTextRoundTripsAndBadEntriesAreSkippedOrFailTheLoad) {
    HelmetUserData data;
    data.SetThemeOwned(HT::hotrod, ID::hotrodChrome);
    data.SetThemeActive(HT::hotrod, ID::hotrodChrome, true);
    data.SetThemeSeen(HT::hotrod, ID::hotrodFlame, true);
    data.SetThemeOwned(HT::normal, ID::normalSparkle);
    const std::string text = data.UserDataToString();
    // The three flags are owned, active and seen. A comma parts the themes of a helmet and a
    // semicolon parts the helmets. The order does not follow the calls: normal comes before hotrod
    // although it was set last.
    EXPECT_EQ(text,
              "normal=normalSparkle#True:False:True;hotrod=hotrodFlame#False:False:True,"
              "hotrodChrome#True:True:True");
    HelmetUserData back;
    ASSERT_TRUE(back.FromString(text));
    EXPECT_EQ(back.UserDataToString(), text);

    // Helmet names are read in any case and written back in lower case. An entry with two flags is
    // dropped, as are the unknown themes a, b and c, without harm to the retro helmet after them.
    // Only the unknown helmet makes the load fail.
    struct Case {
        const char* text;
        bool loads;
        const char* kept;  // the text written back
    };
    // clang-format off
    const Case cases[] = {
        {"",                                                     true,  ""},
        {"NORMAL=normalSparkle#True:False:True",                 true,  "normal=normalSparkle#True:False:True"},
        {"normal=normalSparkle#True:False",                      true,  ""},
        {"normal=a#True:True:True,b#True:True:True,c#True:True:True;retro=retroWave#True:False:True",
                                                                 true,  "retro=retroWave#True:False:True"},
        {"spaceship=normalSparkle#True:False:True",              false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        HelmetUserData d;
        EXPECT_EQ(d.FromString(c.text), c.loads) << c.text;
        EXPECT_EQ(d.UserDataToString(), c.kept) << c.text;
    }
}
