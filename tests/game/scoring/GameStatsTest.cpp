// Run statistics: the score multiplier and score table, the counters' mission reports, the one-of-each
// power-up mission, and the power-up timers.
#include <limits>
#include <optional>

#include "game/profile/PlayerInfo.h"
#include "game/scoring/CharacterStats.h"
#include "game/scoring/GameStats.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {

// Both accessors return process-wide singletons, so values written by one table row are still
// there for the next. That is why the looped tests call Reset(), ClearPowerups() or ClearRecord()
// before they measure anything.
class GameStatsTest : public WorldFixture {
protected:
    GameStats& stats() { return GameStats::Instance(); }
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    // The recorder is built on the first call and then kept for the rest of the test. It cannot
    // hold reports made before it exists, so tests call ClearRecord() ahead of the action they
    // measure, which both creates it and empties it.
    MissionRecorder& missions() {
        if (!_missions) _missions.emplace();
        return *_missions;
    }
    // The reports made since the record was last cleared, under one target.
    std::vector<int> ReportsOf(TaskTarget t) {
        // Order is kept, so a caller can compare the whole sequence of magnitudes and not just
        // their sum.
        std::vector<int> out;
        for (const auto& r : missions().reports)
            if (r.target == t) out.push_back(r.magnitude);
        return out;
    }

private:
    std::optional<MissionRecorder> _missions;
};

TEST_F(GameStatsTest, ScoreGrowsByGainedMetresTimesTheMultiplier) {
    struct Case {
        int taskSet;
        bool booster, dayEvent, doubled;
        int expectedMultiplier;
    };
    // Booster and day event together add 10 to the base before doubling: (1 + 10) * 2 = 22 for set
    // -1, and (30 + 10) * 2 = 80 for set 40, whose base is 30.
    const Case cases[] = {
        {-1, false, false, false, 1},  {-1, false, false, true, 2}, {-1, true, true, true, 22},
        {40, false, false, false, 30}, {40, true, true, true, 80},  {4, true, false, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.taskSet << " booster " << c.booster << " day "
                                        << c.dayEvent << " doubled " << c.doubled);
        // The expected totals count from zero, while the previous row left 12 metres and a score
        // behind.
        stats().Reset();
        profile().InitCurrentTaskSet(c.taskSet, 3, true);
        stats().SetScoreBoosterActivated(c.booster);
        stats().SetCharacterDayEventActivated(c.dayEvent);
        profile().SetDoubleScore(c.doubled);
        // Every expectation below scales with this multiplier, so a wrong one ends the test here
        // instead of failing them all.
        ASSERT_EQ(profile().scoreMultiplier(), c.expectedMultiplier);
        missions().ClearRecord();
        int scoreEvents = 0;
        // The handler holds a reference to a counter local to this iteration. It has to be removed
        // before the iteration ends, or the next row's score change would write to a dead
        // variable.
        auto h = stats().OnScoreChanged.Add([&] { ++scoreEvents; });
        stats().meters = 10;
        stats().CalculateScore();
        stats().CalculateScore();  // metres unchanged: nothing more
        // Only the two new metres are paid. At multiplier 22 the calls add 220, 0 and 44, which
        // makes 264 = 12 * 22.
        stats().meters = 12;
        stats().CalculateScore();
        stats().OnScoreChanged.Remove(h);
        EXPECT_EQ(int(stats().score), 12 * c.expectedMultiplier);
        // Three calls give two events, because a call that gains nothing stays silent.
        EXPECT_EQ(scoreEvents, 2);
        EXPECT_EQ(ReportsOf(TaskTarget::Score),
                  (std::vector<int>{10 * c.expectedMultiplier, 2 * c.expectedMultiplier}));
        // No power-up is active here, so each gain also counts for the mission that forbids them.
        EXPECT_EQ(ReportsOf(TaskTarget::NoPowerUpsWithoutScore).size(), 2u);
        EXPECT_EQ(ReportsOf(TaskTarget::ScoreWithScorebooster).size(), c.booster ? 2u : 0u);
    }
}

TEST_F(GameStatsTest, ScoreIsMaskedNeverNegativeAndAnOverflowStoresZero) {
    stats().score = 1234;
    EXPECT_EQ(int(stats().score), 1234);
    // The score is a wrapper: reading it as an int decodes it, while storedBits() shows what is
    // really held.
    EXPECT_NE(stats().score.storedBits(), 1234) << "the clear value must not sit in memory";
    // A negative write is stored as 0, not rejected, so the earlier 1234 is gone.
    stats().score = -5;
    EXPECT_EQ(int(stats().score), 0);

    // The sum is formed in 64 bits: 2^31 - 10 plus 20 metres overflows and stores 0 (it must not wrap
    // to a negative 32-bit value first).
    stats().Reset();
    // The start is 10 below the largest int, so 20 metres pass the limit by 10 even at multiplier
    // 1.
    stats().score = std::numeric_limits<int>::max() - 10;
    stats().meters = 20;
    stats().CalculateScore();
    EXPECT_EQ(int(stats().score), 0);

    // Set 40 gives multiplier 30, and a coin is worth twice the multiplier: 100 * 60 = 6000.
    // Unlike the score, a conversion that is too large stops at the largest int instead of
    // becoming 0.
    profile().InitCurrentTaskSet(40, 3, true);
    EXPECT_EQ(GameStats::CoinToScoreConversion(100), 6000);
    EXPECT_EQ(GameStats::CoinToScoreConversion(std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
}

TEST_F(GameStatsTest, EachCounterReportsToItsMissions) {
    // Each row makes one write and lists the targets it must report to, in order, and those it
    // must remove. Empty lists mean the write has to be silent.
    struct Case {
        const char* name;
        std::function<void(GameStats&)> write;
        std::vector<TaskTarget> reports;
        std::vector<TaskTarget> removals;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"coin", [](GameStats& s) { s.coins += 1; }, {TaskTarget::EarnCoin}, {TaskTarget::NoCoinsWithoutScore}},
        {"jump", [](GameStats& s) { ++s.jumps; }, {TaskTarget::Jump}, {TaskTarget::NoJumpsWithoutScore}},
        {"roll", [](GameStats& s) { ++s.rolls; }, {TaskTarget::Roll}, {TaskTarget::NoRollsWithoutScore}},
        {"roll under", [](GameStats& s) { ++s.dodgeBarrier; }, {TaskTarget::RollUnderBarriers, TaskTarget::DodgeBarriers}, {}},
        {"barrier jumped", [](GameStats& s) { ++s.jumpBarrier; }, {TaskTarget::JumpBarriers, TaskTarget::DodgeBarriers}, {}},
        {"moving train", [](GameStats& s) { ++s.movingTrainHit; }, {TaskTarget::DieToTrain, TaskTarget::CrashTrains}, {}},
        {"pogo", [](GameStats& s) { ++s.powerJumperPickups; }, {TaskTarget::PickUpPowerJumpers, TaskTarget::PickUpPowerJumpersSingleRun}, {}},
        {"power-up", [](GameStats& s) { ++s.pickedUpPowerups; }, {TaskTarget::Powerups}, {TaskTarget::NoPowerUpsWithoutScore}},
        {"jetpack coin", [](GameStats& s) { ++s.coinsWithFlypack; }, {TaskTarget::CoinsWithJetpack}, {}},
        {"jetpack coin, quiet", [](GameStats& s) { s.SetAllCoinsInFlypack(3); }, {}, {}},
        {"high barrier", [](GameStats& s) { ++s.jumpHighBarrier; }, {}, {}},
        {"super box", [](GameStats& s) { ++s.superChestPickups; }, {}, {}},
        {"zero write", [](GameStats& s) { s.trainHit = 0; }, {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missions().ClearRecord();
        // The lambda touches nothing but the counter, so any report must come out of the write
        // itself. Counters are not reset between rows, since only the reports of this one write
        // are compared.
        c.write(stats());
        std::vector<TaskTarget> reported;
        for (const auto& r : missions().reports) reported.push_back(r.target);
        EXPECT_EQ(reported, c.reports);
        EXPECT_EQ(missions().removals, c.removals);
    }
    // The single write to pickedUpPowerups in the table also reached the profile. The pogo and
    // super box rows added nothing to this statistic.
    EXPECT_EQ(profile().stats()[Stat::PickupPowerup], 1);

    profile().SetHasDoubleCoins(true);
    missions().ClearRecord();
    // A coin was already counted above, so a magnitude of 2 shows that the report carries the
    // change and not the total. The double-coins flag does not scale it again.
    stats().coins += 2;
    ASSERT_EQ(missions().reports.size(), 1u);
    EXPECT_EQ(missions().reports[0].magnitude, 2);
}

TEST_F(GameStatsTest, EachPowerUpCountsOnceARunForTheOneOfEachMission) {
    MissionRecorder::InstallFirstSet(
        {{TaskType::OneOfEachPowerup, 4}, {TaskType::Jump, 10}, {TaskType::Roll, 5}});
    // The first run of a fresh process counts like any other.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Reset() starts a new run and must forget which kinds were already counted. Otherwise the
        // second pass would report none for the one-of-each mission.
        stats().Reset();
        missions().ClearRecord();
        ++stats().flypackPickups;
        // The repeated jetpack counts for its own mission but not as another kind: three pickups
        // give 2 of 2 kinds, 2 jetpacks and 1 magnet.
        ++stats().flypackPickups;
        ++stats().coinMagnetsPickups;
        EXPECT_EQ(missions().Total(TaskTarget::OneOfEachPowerup), 2);
        EXPECT_EQ(missions().Total(TaskTarget::Jetpack), 2);
        EXPECT_EQ(missions().Total(TaskTarget::Magnets), 1);
    }
}

TEST_F(GameStatsTest, RegisteringAPowerUpAgainRestartsItsTimer) {
    auto first = stats().RegisterPowerup(PropType::supershoes);
    EXPECT_FLOAT_EQ(first->timeLeft, 10.f);  // tier 0 of the upgrade table
    stats().UpdatePowerupTimes(4);
    missions().ClearRecord();
    // The active list swaps the old record for a new one with a full timer, so there is one entry
    // at 10 s rather than two entries or the remaining 6 s.
    auto second = stats().RegisterPowerup(PropType::supershoes);
    ASSERT_EQ(stats().GetActivePowerups().size(), 1u);
    EXPECT_EQ(stats().GetActivePowerups()[0], second);
    EXPECT_FLOAT_EQ(second->timeLeft, 10.f);
    EXPECT_EQ(ReportsOf(TaskTarget::ActivePowerups), std::vector<int>{1});
    EXPECT_EQ(int(stats().score), 60);  // 30 per power-up pickup at multiplier 1

    auto headstart = stats().RegisterPowerup(PropType::headstart);
    EXPECT_FLOAT_EQ(headstart->timeLeft, 0.f);
    EXPECT_EQ(int(stats().score), 60);  // headstarts give no pickup score

    // The first record, still held by its caller, is left alone; once let go it serves again, whole.
    EXPECT_NE(second, first);
    EXPECT_EQ(first->type, PropType::supershoes);
    EXPECT_FLOAT_EQ(first->timeLeft, 6.f);
    // Kept only to compare addresses later; it owns nothing and is not read through.
    const ActiveProp* letGo = first.get();
    // The active list already dropped this record for the second one, so this was the last handle
    // and the record becomes free for reuse.
    first.reset();
    auto magnet = stats().RegisterPowerup(PropType::coinmagnet);
    EXPECT_EQ(magnet.get(), letGo);
    EXPECT_EQ(magnet->type, PropType::coinmagnet);
    EXPECT_FLOAT_EQ(magnet->timeLeft, 10.f);
    EXPECT_EQ(second->type, PropType::supershoes) << "a record still held is never reused";
}

TEST_F(GameStatsTest, PowerUpTimersFreezeAndExpireByTheirRules) {
    using RS = GameStats::RunState;
    // timeLeftAfter is compared only when stays is true; a record that goes is checked just for a
    // time below zero.
    struct Case {
        const char* name;
        PropType type;
        float timeLeft;
        RS run;
        bool paused;
        float dt;
        bool stays;
        float timeLeftAfter;
        bool cooldownEnded;
    };
    // These states are filled by position, so reordering the fields of RunState would change what
    // the rows test without a compile error.
    const RS ground{};
    const RS jetpack{true, false, false, false, 1};
    const RS pogo{false, true, false, false, 1};
    const RS jumperHelmet{false, false, true, true, 1};
    const RS helmetDelay1{false, false, false, false, 1};
    // Time keeps running below zero, and that is how a helmet's cooldown is measured: at -2 s it
    // is still waiting, while -5.5 - 0.6 = -6.1 s is past the end. A jetpack at 0.5 - 1 = -0.5 s
    // is kept only while the flight lasts.
    const Case cases[] = {
        {"runs down", PropType::supershoes, 10, ground, false, 1, true, 9, false},
        {"paused at death", PropType::coinmagnet, 10, ground, true, 1, true, 10, false},
        {"shoes frozen in the jetpack", PropType::supershoes, 10, jetpack, false, 1, true, 10, false},
        {"helmet frozen on the pogo", PropType::helmet, 10, pogo, false, 1, true, 10, false},
        {"magnet runs in the jetpack", PropType::coinmagnet, 10, jetpack, false, 1, true, 9, false},
        {"shoes frozen by a jumper helmet", PropType::supershoes, 10, jumperHelmet, false, 1, true, 10,
         false},
        {"expired jetpack stays while flying", PropType::flypack, 0.5f, jetpack, false, 1, true, -0.5f,
         false},
        {"expired jetpack goes after landing", PropType::flypack, 0.5f, ground, false, 1, false, 0, false},
        {"expired magnet goes", PropType::coinmagnet, 0.5f, ground, false, 1, false, 0, false},
        {"crashed helmet waits for its cooldown", PropType::helmet, -1, helmetDelay1, false, 1, true, -2,
         false},
        {"crashed helmet ends its cooldown", PropType::helmet, -5.5f, helmetDelay1, false, 0.6f, false, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats().ClearPowerups();
        auto prop = stats().RegisterPowerup(c.type);
        // The returned record is the one in the active list, so writing here sets the timer that
        // the update will run down.
        prop->timeLeft = c.timeLeft;
        bool cooldownEnded = false;
        // The state is captured by value because this source stays installed after the iteration
        // is over.
        stats().runStateSource = [run = c.run] { return run; };
        stats().endHelmetCooldown = [&] { cooldownEnded = true; };
        stats().PAUSEPOWERUPS = c.paused;
        stats().UpdatePowerupTimes(c.dt);
        // Cleared at once, or the timers of the following rows would stay frozen.
        stats().PAUSEPOWERUPS = false;
        EXPECT_EQ(stats().GetActivePowerups().size(), c.stays ? 1u : 0u);
        if (c.stays) {
            EXPECT_NEAR(prop->timeLeft, c.timeLeftAfter, 1e-4f);
        } else {
            EXPECT_LT(prop->timeLeft, 0.f);  // a dropped record stays valid for whoever holds it
        }
        EXPECT_EQ(cooldownEnded, c.cooldownEnded);
        // The callback refers to this iteration's local flag, so it must not outlive it.
        stats().endHelmetCooldown = nullptr;
    }
}

TEST_F(GameStatsTest, OnlyAHelmetLeftStillCountsAsNoPowerUps) {
    stats().RegisterPowerup(PropType::helmet);
    // Drops what registering the helmet itself reported, leaving only the score gain to be seen.
    missions().ClearRecord();
    stats().meters = 5;
    stats().CalculateScore();
    EXPECT_EQ(ReportsOf(TaskTarget::NoPowerUpsWithoutScore), std::vector<int>{5});
    stats().RegisterPowerup(PropType::coinmagnet);
    missions().ClearRecord();
    // One more metre does raise the score, so an empty list means the magnet blocked the report
    // and not that there was nothing to report.
    stats().meters = 6;
    stats().CalculateScore();
    EXPECT_TRUE(ReportsOf(TaskTarget::NoPowerUpsWithoutScore).empty());
}

TEST(CharacterStatsTest, StumbleNamesChooseTheBumpMission) {
    struct Case {
        const char* name;
        std::optional<TaskTarget> target;
    };
    // "side" and "collider" choose no mission, and names without a rule fall through to the train,
    // the empty name included. "collider stumble" lands there too, so "collider" is matched as a
    // whole name and not as a prefix.
    const Case cases[] = {
        {"lightSignal", TaskTarget::BumpLightSignal},
        {"bush", TaskTarget::BumpBush},
        {"powerbox", TaskTarget::BumpBush},
        {"side", std::nullopt},
        {"collider", std::nullopt},
        {"blocker_jump", TaskTarget::BumpBarrier},
        {"blocker_roll", TaskTarget::BumpBarrier},
        {"blocker_standard", TaskTarget::BumpBarrier},
        {"collider stumble", TaskTarget::BumpTrain},
        {"", TaskTarget::BumpTrain},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterStats::StumbleTarget(c.name), c.target) << c.name;
}

}  // namespace
