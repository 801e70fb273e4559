// The slide-in notices on the scene's real panels: their timing on real time, the multipliers and the
// super chest of the set notices, the daily word, and the kinds that have no panel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/data/Characters.h"
#include "game/data/DailyWord.h"
#include "game/data/TasksData.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/Stat.h"
#include "game/profile/Statistics.h"
#include "game/text/Strings.h"
#include "game/ui/UISlideInBundlesPack.h"
#include "game/ui/UISlideInTaskHelper.h"
#include "game/ui/UISlideInTaskSetHelper.h"
#include "game/ui/UISliderInController.h"
#include "support/WorldFixture.h"

// Puts the slide-in panels into a test world without running a game. Tests queue notices on the
// controller, step the clock and read the panels' labels.
class SlideInTest : public WorldFixture {
protected:
    // The language and the characters are loaded before the prefab is created, and the assertions
    // stop a test early if one of them is absent.
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(Strings::Instance().SetLanguage("english"));
        ASSERT_TRUE(Characters::Instance().LoadFile());
        TasksData::Instance().EnsureLoaded();
        // Gives the storyline ten sets with no missions in them. These tests need the number of
        // sets, which decides where the multiplier ends and the super chest begins.
        TasksData::Instance().singleuseTasks.resize(kStorySets);
        ASSERT_NE(world().Instantiate("Prefabs/SlideIns/SlideIns", nullptr), nullptr);
        slider = UISliderInController::Instance();
        ASSERT_NE(slider, nullptr);
        Step(3);  // the panels are woken once and hidden again
        sets = slider->taskSetHelperSlide.get();
        ASSERT_NE(sets, nullptr);
        ASSERT_FALSE(sets->gameObject().activeSelf());
    }

    // A missing label reads as "?", so it cannot be mistaken for a label that is there but empty.
    static std::string Text(const engine::Ref<engine::ui::UILabel>& label) {
        return label ? label->text : "?";
    }
    // Asks for the state in the hierarchy, so a label counts as hidden when its panel is hidden,
    // even if the label itself is active.
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    // Sets reached: the multiplier is one more.
    static void ReachSet(int set) { PlayerInfo::Instance().InitCurrentTaskSet(set, 3, true); }

    static constexpr int kStorySets = 10;
    UISliderInController* slider = nullptr;
    UISlideInTaskSetHelper* sets = nullptr;
};

TEST_F(SlideInTest, ThreeMissionNoticesTakeTurnsOnRealTimeWhileTheRunIsFrozen) {
    // Freezes game time before anything is queued, so the notices can move on real time alone.
    engine::Time::SetTimeScale(0);
    UISlideInTaskHelper* panel = slider->taskHelperSlide.get();
    ASSERT_NE(panel, nullptr);
    for (const char* m : {"Jump 5 times", "Roll 5 times", "Collect 100 coins"})
        slider->QueueSlideIn(SlideIn(SlideInType::Task, m));

    // When each notice begins (real seconds) and what it shows.
    std::vector<std::pair<float, std::string>> starts{{0.f, Text(panel->line1)}};
    // Two notices wait at this point, as the first went on screen as soon as it was queued. This
    // is also why starts already holds one entry at 0 s.
    std::size_t waiting = slider->slideInsWaiting();
    const double gameTime = world().clock.time;
    // Starts far above any real position, so the first visible frame replaces it.
    float lowest = 1e9f;
    const double t0 = world().clock.unscaledTime;
    // Three notices at 4 s each end at 12 s; the extra second leaves room to see that the panel is
    // gone.
    while (world().clock.unscaledTime - t0 < 13.f) {
        Step();
        // A drop in the number waiting marks the moment a notice goes on screen, and its time and
        // text are noted in that same frame.
        if (slider->slideInsWaiting() < waiting) {
            waiting = slider->slideInsWaiting();
            starts.emplace_back(world().clock.unscaledTime - t0, Text(panel->line1));
        }
        if (Shown(panel)) lowest = std::min(lowest, panel->card()->position.y);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].second, "Jump 5 times");
    EXPECT_EQ(starts[1].second, "Roll 5 times");
    EXPECT_EQ(starts[2].second, "Collect 100 coins");
    // 3 s shown, the next 1 s after the slide-out began.
    EXPECT_NEAR(starts[1].first, 4.f, 0.05f);
    EXPECT_NEAR(starts[2].first, 8.f, 0.05f);
    EXPECT_NEAR(lowest, -115.f, 0.5f) << "the card reached its place on screen while the game was frozen";
    EXPECT_FALSE(Shown(panel)) << "the last notice has gone by 12 s";
    EXPECT_FALSE(slider->slideInActive());
    // An exact comparison of floating-point times works here, because with a time scale of 0
    // nothing is added to the game time.
    EXPECT_EQ(world().clock.time, gameTime) << "no game time passed";
}

TEST_F(SlideInTest, ALongQueueOfNoticesKeepsItsOrderTextsAndSetCount) {
    UISlideInTaskHelper* panel = slider->taskHelperSlide.get();
    ASSERT_NE(panel, nullptr);
    slider->QueueSlideIn(SlideInType::Task, "On screen");
    // Nine more wait behind it (more than the list first has room for), two of them sets, one text
    // longer than a notice text's room.
    const std::string longText(150, 'w');
    std::vector<std::string> texts;
    // Positions 3 and 7 become set notices, which leaves seven mission texts. Their lengths grow
    // with i, from no dots at 0 to 72 dots at 8, so short and long strings are moved through the
    // queue together.
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 7) {
            slider->QueueSlideIn(SlideIn(SlideInType::TaskSet));
            continue;
        }
        texts.push_back(i == 5 ? longText
                               : "Mission " + std::to_string(i) + std::string(std::size_t(i * 9), '.'));
        slider->QueueSlideIn(SlideIn(SlideInType::Task, texts.back()));
    }
    // The notice on screen is not part of the count, so nine wait and not ten.
    EXPECT_EQ(slider->slideInsWaiting(), 9u);
    EXPECT_EQ(slider->NumberOfTaskSetSlideIns(), 2);
    EXPECT_EQ(Text(panel->line1), "On screen");

    std::vector<std::string> shown;
    std::size_t waiting = slider->slideInsWaiting();
    // Nine notices starting 4 s apart need 36 s, and the loop allows 38 s at 60 frames a second.
    // It stops sooner when none is waiting.
    for (int frame = 0; frame < 60 * 38 && waiting > 0; ++frame) {
        Step();
        if (slider->slideInsWaiting() < waiting) {
            waiting = slider->slideInsWaiting();
            // A set notice uses another panel and leaves the mission panel's old text in place.
            // Comparing with the last entry keeps that text from being listed twice.
            if (shown.empty() || shown.back() != Text(panel->line1)) shown.push_back(Text(panel->line1));
            // With four left, positions 0 to 4 have been shown, the set at 3 among them. The one
            // at 7 is still waiting, so the count must be 1.
            if (waiting == 4) EXPECT_EQ(slider->NumberOfTaskSetSlideIns(), 1);
        }
    }
    EXPECT_EQ(waiting, 0u);
    EXPECT_EQ(shown, texts) << "each mission notice in its turn, with its own text";
}

TEST_F(SlideInTest, SetsCompletedTogetherShowConsecutiveMultipliersAndThenTheSuperChest) {
    ReachSet(2);  // x3
    // A mission notice is on screen while two sets complete: x3 -> x5.
    slider->QueueSlideIn(SlideIn(SlideInType::Task, "Jump 5 times"));
    // The multiplier is raised before each notice is queued, as when a set is completed. By the
    // time the first set notice appears the multiplier is already x5, yet that notice has to say
    // x4, since one more set waits behind it.
    ReachSet(3);
    slider->QueueSlideIn(SlideIn(SlideInType::TaskSet));
    ReachSet(4);
    slider->QueueSlideIn(SlideIn(SlideInType::TaskSet));
    EXPECT_EQ(slider->NumberOfTaskSetSlideIns(), 2);

    std::vector<std::string> shown;
    // 14 s cover the mission notice and both set notices, which take about 4 s each.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        Step();
        // Adds the reward text when it differs from the last one seen, so a notice that stays for
        // many frames gives one entry.
        if (Shown(sets) && (shown.empty() || shown.back() != Text(sets->lineReward)))
            shown.push_back(Text(sets->lineReward));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"x4", "x5"}));
    EXPECT_EQ(Text(sets->lineRewardShadow), "x5");
    EXPECT_EQ(Text(sets->line1), UISlideInTaskSetHelper::kSetText);

    // One set at a time up to the last storyline set: the multiplier climbs to its end, x11.
    for (int set = 5; set <= kStorySets; ++set) {
        // Slightly longer than the 4 s a notice takes, so the panel is free and the next notice
        // appears at once.
        StepSeconds(4.1f);
        ReachSet(set);
        // Keeps the sum of completed sets one ahead of the set number, so at set 10 it is 11. The
        // next completion below makes it 12.
        PlayerInfo::Instance().SetTaskCompletedSum(set + 1);
        slider->QueueSlideIn(SlideIn(SlideInType::TaskSet));
        Step();
        ASSERT_TRUE(Shown(sets->lineReward.get())) << "set " << set;
        EXPECT_EQ(Text(sets->lineReward), "x" + std::to_string(set + 1));
    }
    // A set completed after the storyline shows the super chest instead of a multiplier.
    StepSeconds(4.1f);
    // The current set stays at the end of the storyline and the sum alone goes up. That is the
    // case in which the multiplier has nothing left to gain.
    PlayerInfo::Instance().SetTaskCompletedSum(kStorySets + 2);
    slider->QueueSlideIn(SlideIn(SlideInType::TaskSet));
    Step();
    ASSERT_TRUE(Shown(sets));
    EXPECT_TRUE(Shown(sets->superChest.get()));
    EXPECT_FALSE(Shown(sets->lineReward.get()));
    EXPECT_FALSE(Shown(sets->lineRewardShadow.get()));
    // The chest's place is measured from the card, because both move together while the panel
    // slides in.
    EXPECT_NEAR(sets->superChest->position.x - sets->card()->position.x, -52.f, 0.01f);
}

TEST_F(SlideInTest, TheDailyWordShowsItsAmountOrTheChest) {
    // The amount is stored on the panel before the notice is queued, so it must be ready without
    // making the panel visible.
    sets->NewKeyAmount(5);
    EXPECT_FALSE(sets->gameObject().activeSelf()) << "setting the amount leaves the panel hidden";
    slider->QueueSlideIn(SlideIn(SlideInType::LettersCompleteCoins));
    Step();
    ASSERT_TRUE(Shown(sets));
    EXPECT_EQ(Text(sets->line1), UISlideInTaskSetHelper::kDailyText);
    EXPECT_TRUE(Shown(sets->coinLabel.get()));
    EXPECT_EQ(Text(sets->coinLabel), "5");
    EXPECT_EQ(sets->coinIcon->spriteName, "diamond");
    EXPECT_FALSE(Shown(sets->superChest.get()));
    EXPECT_FALSE(Shown(sets->lineReward.get()));

    StepSeconds(4.1f);
    // Keys and coins share one label, and the icon tells them apart, so setting a coin amount has
    // to change the icon too.
    sets->NewCoinAmount(250);
    EXPECT_EQ(sets->coinIcon->spriteName, "coins2");
    slider->QueueSlideIn(SlideIn(SlideInType::LettersCompleteChest));
    Step();
    ASSERT_TRUE(Shown(sets));
    EXPECT_TRUE(Shown(sets->superChest.get()));
    // An amount of 250 was set just before, but the chest kind of notice has to hide it.
    EXPECT_FALSE(Shown(sets->coinLabel.get()));
    // The daily word places the chest 58 to the left of the card, while a completed set uses 52,
    // so the panel has to set the position for each kind.
    EXPECT_NEAR(sets->superChest->position.x - sets->card()->position.x, -58.f, 0.01f);
}

TEST_F(SlideInTest, ACompletedDailyWordShowsItsRewardAsItIsPaid) {
    ASSERT_TRUE(DailyWord::Instance().LoadFile());
    PlayerInfo& profile = PlayerInfo::Instance();
    // The shipped table pays 250 coins on a streak's first day and a mystery box on its fourth.
    const int day = engine::DateTime::FromWallTime(world().clock.UtcNow()).DayOfYear();
    // The number is the length of the streak before today: 0 makes this the first day, and 3 makes
    // it the fourth.
    for (int inRowBefore : {0, 3}) {
        SCOPED_TRACE(inRowBefore);
        // Both passes spell the same word, so it is emptied first and then set again to be
        // collected anew.
        profile.InitDailyWord("", 60);
        profile.InitDailyWord("RUN", 60);
        // A streak goes on when the last payout was the day before, so the second pass uses
        // yesterday. The first pass has no earlier payout and uses 0.
        profile.SetDailyWordLastPayoutDayOfYear(inRowBefore ? day - 1 : 0);
        profile.SetDailyWordInRow(inRowBefore);
        // The last letter completes the word and pays it. No notice is queued by the test itself,
        // so what appears next comes from the payout.
        for (char c : std::string("RUN")) profile.PickedupLetter(char16_t(c));
        Step();
        ASSERT_TRUE(Shown(sets));
        EXPECT_EQ(Text(sets->line1), UISlideInTaskSetHelper::kDailyText);
        if (inRowBefore == 0) {
            EXPECT_TRUE(Shown(sets->coinLabel.get()));
            EXPECT_EQ(Text(sets->coinLabel), "250");
            EXPECT_EQ(sets->coinIcon->spriteName, "coins2");
        } else {
            EXPECT_TRUE(Shown(sets->superChest.get()));
            EXPECT_FALSE(Shown(sets->coinLabel.get()));
        }
        // Lets the first notice leave, so the second pass cannot read its panel by mistake.
        StepSeconds(4.1f);
    }
}

TEST_F(SlideInTest, AKindWithoutAPanelIsSkippedAndTheNextNoticeShows) {
    // clang-format off
    struct Case { SlideIn notice; const char* named; };
    const Case cases[] = {
        {SlideIn(SlideInType::Letters), "Letters"},
        {SlideIn(SlideInType::ItemHunt), "ItemHunt"},
        {SlideIn(SlideInType::Unlock, "Mira"), "Unlock"},  // its panel is taken away below
    };
    // clang-format on
    slider->unlockSlide = nullptr;
    for (const Case& c : cases) {
        // Cleared for each case, so a name found afterwards comes from this notice and not from an
        // earlier one.
        world().log.Clear();
        slider->QueueSlideIn(c.notice);
        // A notice that cannot be shown must not keep the controller busy, or the queue behind it
        // would never move.
        EXPECT_FALSE(slider->slideInActive()) << c.named;
        EXPECT_TRUE(world().log.Contains(c.named)) << c.named << " is named in the warning";
        slider->QueueSlideIn(SlideIn(SlideInType::Task, "Next"));
        EXPECT_TRUE(slider->slideInActive()) << "after " << c.named;
        StepSeconds(4.1f);
    }
}

TEST_F(SlideInTest, ABundlePackNamesItsPackOrLeavesTheLabels) {
    // Both the pack's name and its icon are read from this panel.
    UISlideInBundlesPack* panel = slider->bundlesPackSlide.get();
    ASSERT_NE(panel, nullptr);
    // clang-format off
    struct Case { const char* payload; std::string name; const char* icon; };
    // The order of the cases matters. The last two payloads name no pack that has a text of its
    // own here, so the panel keeps what the pack5 case left on it.
    const Case cases[] = {
        {"pack3", Strings::Instance().Get(LanguageKey::BUNDLES_PACK_3), "icon_pack3"},
        {"pack5", Strings::Instance().Get(LanguageKey::BUNDLES_PACK_5), "icon_pack5"},
        {"pack6", Strings::Instance().Get(LanguageKey::BUNDLES_PACK_5), "icon_pack5"},  // unchanged
        {"starter", Strings::Instance().Get(LanguageKey::BUNDLES_PACK_5), "icon_pack5"},
    };
    // clang-format on
    for (const Case& c : cases) {
        slider->QueueSlideIn(SlideIn(SlideInType::BundlesPack, c.payload));
        Step();
        EXPECT_TRUE(Shown(panel)) << c.payload;
        EXPECT_EQ(Text(panel->_packNameLabel), c.name) << c.payload;
        EXPECT_EQ(panel->_iconPack->spriteName, c.icon) << c.payload;
        StepSeconds(4.1f);
    }
}

TEST_F(SlideInTest, CompletingACharactersSymbolsCountsOneOwnedCharacter) {
    const int nova = int(Characters::CharacterType::nova);
    // The price of this character is the number of symbols it takes, so it is read from the data
    // and not written into the test.
    const int price = Characters::Instance().Find(Characters::CharacterType::nova)->Price;
    int counted = 0;
    // Adds 1 for this character and 0 for any other, so an event for the wrong one would leave the
    // count at 0.
    slider->OnCharacterCollected.Add([&](int c) { counted += c == nova; });
    PlayerInfo& profile = PlayerInfo::Instance();
    const int owned = profile.stats()[Stat::OwnCharacters];
    // One symbol short of the price must not count yet; the single symbol after it is the one that
    // completes the character.
    profile.CollectSymbol(nova, price - 1);
    EXPECT_EQ(counted, 0);
    profile.CollectSymbol(nova, 1);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(profile.stats()[Stat::OwnCharacters], owned + 1);
    // Collecting may go on past the price, but the statistic has to stay where completion left it.
    profile.CollectSymbol(nova, 1);
    EXPECT_EQ(profile.stats()[Stat::OwnCharacters], owned + 1) << "a symbol past the price counts nothing";
    EXPECT_FALSE(slider->slideInActive()) << "no notice is queued for it";
}

// Missions completed for real (in a run and on the menu) drive the mission and set notices.
class MissionNoticeTest : public WorldFixture {
protected:
    // Loads small mission data of its own in place of the game's, so that a test can finish a set
    // with three simple steps. The data is in place before the panels are created.
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(Strings::Instance().SetLanguage("english"));
        ASSERT_TRUE(Characters::Instance().LoadFile());
        // Every set: two rolls and a jump, each once; kStory storyline sets, then two repeatable ones.
        const nlohmann::json templates = {
            {"Jump", Template("Jump", "TASK_JUMP_SHORT_SINGLE")},
            {"Roll", Template("Roll", "TASK_ROLL_SHORT_SINGLE")},
        };
        // A set is turned into text here because LoadTexts takes texts. Each set is then placed as
        // a string inside another JSON array, so the JSON is packed twice.
        const std::string set = nlohmann::json::array({Task("Roll"), Task("Roll"), Task("Jump")}).dump();
        ASSERT_TRUE(TasksData::Instance().LoadTexts(
            templates.dump(), nlohmann::json(std::vector<std::string>(kStory, set)).dump(),
            nlohmann::json::array({set, set}).dump()));
        ASSERT_NE(world().Instantiate("Prefabs/SlideIns/SlideIns", nullptr), nullptr);
        slider = UISliderInController::Instance();
        ASSERT_NE(slider, nullptr);
        Step(3);
    }
    // Gives the template as a JSON text of its own. The ordered type keeps the keys as written
    // here, where the plain one would sort them by name.
    static std::string Template(const char* target, const char* shortSingle) {
        return nlohmann::ordered_json{{"ultraShortDescriptionSingle", shortSingle}, {"taskTarget", target}}
            .dump();
    }
    // A goal of 1 lets one roll or one jump complete the mission.
    static std::string Task(const char* type) {
        return nlohmann::ordered_json{{"type", type}, {"goal", 1}}.dump();
    }
    // Completes the current set with its jump (the rolls are done already).
    static void CompleteSetWithAJump() {
        // Missions 0 and 1 are the two rolls and mission 2 is the jump. The rolls' progress is set
        // directly, so the jump reported last is what completes both its mission and the set.
        PlayerInfo::Instance().SetCurrentTaskProgress(0, 1);
        PlayerInfo::Instance().SetCurrentTaskProgress(1, 1);
        TasksManager::Instance().PlayerDidThis(TaskTarget::Jump);
    }
    // What the notices show, one entry per notice, while `seconds` of real time pass.
    std::vector<std::string> Watch(float seconds) {
        std::vector<std::string> seen;
        const engine::GameObject* last = nullptr;
        std::string lastText;
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            Step();
            UISlideInTaskHelper* task = slider->taskHelperSlide.get();
            UISlideInTaskSetHelper* set = slider->taskSetHelperSlide.get();
            // At most one panel is taken per frame, the mission panel first, and null means that
            // nothing is on screen.
            const engine::GameObject* on = task->gameObject().activeSelf()  ? &task->gameObject()
                                           : set->gameObject().activeSelf() ? &set->gameObject()
                                                                            : nullptr;
            if (!on) {
                // Forgets the last panel when the screen is empty, so the same notice coming back
                // after a gap counts as a new one.
                last = nullptr;
                continue;
            }
            // A set notice with its chest visible is listed as the chest, since the reward label
            // is not what the player sees then.
            const std::string text = on == &task->gameObject() ? "mission: " + task->line1->text
                                     : set->superChest->gameObject().activeSelf()
                                         ? std::string("set: chest")
                                         : "set: " + set->lineReward->text;
            // A new entry needs another panel or another text. Two notices that follow each other
            // on one panel are told apart by their text alone.
            if (on != last || text != lastText) seen.push_back(text);
            last = on;
            lastText = text;
        }
        return seen;
    }

    // As many storyline sets as the highest multiplier, so the end of the storyline and the cap
    // are reached close together.
    static constexpr int kStory = PlayerInfo::kHighestRawMultiplier;
    UISliderInController* slider = nullptr;
};

TEST_F(MissionNoticeTest, SetsCompletedInARunAndOnTheMenuShowTheirMultipliersThenTheSuperChest) {
    TasksManager& tasks = TasksManager::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    tasks.SetCurrentTaskSet(2);  // x3
    tasks.SetInRun(true);
    // Both sets are completed before a single frame passes, so all four notices queue up at once.
    CompleteSetWithAJump();
    CompleteSetWithAJump();
    // The multiplier goes from 3 to 5 straight away, while the notices below still have to show x4
    // and then x5 in turn.
    EXPECT_EQ(profile.rawMultiplier(), 5);
    // Four notices at 4 s each take 16 s, so 20 s show them all and would also reveal one too
    // many.
    EXPECT_EQ(Watch(20),
              (std::vector<std::string>{"mission: A jump", "set: x4", "mission: A jump", "set: x5"}));
    tasks.SetInRun(false);

    // On the menu, near the end of the storyline (as many sets as the multiplier's cap): the set
    // before the last and the last one show x30, the first repeatable set its super chest.
    tasks.SetCurrentTaskSet(kStory - 2);
    // The sum of completed sets is one more than the set number just given, as it would be had the
    // sets been played in order.
    profile.SetTaskCompletedSum(kStory - 1);
    const std::vector<std::string> expected[] = {
        {"mission: A jump", "set: x30"}, {"mission: A jump", "set: x30"}, {"mission: A jump", "set: chest"}};
    // Each round brings a mission notice and a set notice, about 8 s together, so 10 s let both
    // pass before the next set is completed. The first set reaches x30, the second stays there at
    // the cap, and the third falls after the storyline.
    for (const auto& shown : expected) {
        CompleteSetWithAJump();
        EXPECT_EQ(Watch(10), shown) << "set " << profile.taskCompletedSum() - 1;
    }
    // Three sets from kStory - 2 lead to kStory + 1, so the set number goes on rising after the
    // multiplier has stopped.
    EXPECT_EQ(tasks.currentTaskSet(), kStory + 1);
}
