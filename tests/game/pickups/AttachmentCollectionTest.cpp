// The attachment collection's life cycle, with a fake attachment that writes down every call, and the
// timed attachments' shared end: the power-down sound only when the time ran out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/pickups/CharacterAttachment.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/CoinMagnetAttachment.h"
#include "game/pickups/ScoreMultiplierAttachment.h"
#include "game/pickups/SuperShoes.h"
#include "game/profile/PlayerInfo.h"
#include "game/scoring/GameStats.h"
#include "support/WorldFixture.h"

namespace {

// Runs `steps` frames of work after its start, then ends; every call lands in `log`. Each sequence
// is numbered, so a test sees which run of it did what.
class FakeAttachment : public CharacterAttachment {
    // The component macro takes the class and its base; AddComponent in Make creates the fake
    // through the object like a real attachment.
    ENGINE_COMPONENT(FakeAttachment, CharacterAttachment)
public:
    int steps = 3;
    bool pausesInFlight = false;
    bool restartable = true;
    std::vector<std::string> log;

    engine::Sequence Sequence() override {
        // The number is kept in a local, so a sequence that was replaced would still log under its
        // own run number and not under the newer one.
        const int run = ++runs;
        log.push_back("start" + std::to_string(run));
        // The flag is read again after each frame's wait, so a halt skips the remaining steps and
        // falls through to the end entry. With steps at 2 a full run logs start1, step1, step1,
        // end1.
        for (int i = 0; i < steps && stop == StopFlag::None; ++i) {
            log.push_back("step" + std::to_string(run));
            co_await engine::NextFrame();
        }
        log.push_back("end" + std::to_string(run));
    }
    void Pause() override {
        log.push_back("pause");
        // The base call does the actual pausing; the override only adds the log entry, and leaving
        // the call out would keep the attachment running.
        CharacterAttachment::Pause();
    }
    void Resume() override {
        log.push_back("resume");
        CharacterAttachment::Resume();
    }
    // Unlike Pause and Resume this does not call the base, so a refresh leaves just its log entry.
    void Refresh() override { log.push_back("refresh"); }
    bool ShouldPauseInFlypack() const override { return pausesInFlight; }
    bool CanRestart() const override { return restartable; }

private:
    int runs = 0;
};

class AttachmentCollectionTest : public WorldFixture {
protected:
    // The world creates the object and the component; the test only borrows the reference, which
    // is good until the object is destroyed.
    FakeAttachment& Make(const std::string& name) {
        return world().CreateObject(name).AddComponent<FakeAttachment>();
    }
    CharacterAttachmentCollection collection;
};

using Log = std::vector<std::string>;

TEST_F(AttachmentCollectionTest, AnAttachmentRunsOneStepPerUpdateAndLeavesWhenItsSequenceEnds) {
    FakeAttachment& a = Make("a");
    a.steps = 2;
    EXPECT_FALSE(collection.IsActive(a));
    collection.Add(a);
    EXPECT_TRUE(collection.IsActive(a));
    EXPECT_TRUE(a.log.empty()) << "nothing runs before the first Update";

    collection.Update();
    EXPECT_EQ(a.log, (Log{"start1", "step1"}));
    // The second step is logged here. The loop has used up both steps, but the code after the wait
    // runs one Update later, so the attachment is still active.
    collection.Update();
    EXPECT_EQ(a.log.back(), "step1");
    EXPECT_TRUE(collection.IsActive(a));
    collection.Update();  // the end step runs, and the attachment leaves in the same Update
    EXPECT_EQ(a.log.back(), "end1");
    EXPECT_FALSE(collection.IsActive(a));
    collection.Update();
    // The four entries are start1, two times step1, and end1.
    EXPECT_EQ(a.log.size(), 4u) << "an inactive attachment is not advanced";
}

TEST_F(AttachmentCollectionTest, ReAddingRestartsWithoutTheOldEndStep) {
    FakeAttachment& a = Make("a");
    FakeAttachment& b = Make("b");
    collection.Add(a);
    collection.Add(b);
    collection.Update();
    // Add calls Refresh at once, and the next Update starts run 2. The first run still had steps
    // left and is dropped where it waited, which is why no end1 appears in the log.
    collection.Add(a);  // a second pickup of the same kind
    collection.Update();
    EXPECT_EQ(a.log, (Log{"start1", "step1", "refresh", "start2", "step2"}));
    EXPECT_EQ(collection.ActiveCount(), 2u) << "it keeps its one place in the list";

    // The flag is cleared while run 2 is still going, so the last Add has a running sequence to
    // leave alone: step2 follows without a second refresh or a start3.
    a.restartable = false;  // an attachment that refuses a restart is left alone
    collection.Add(a);
    collection.Update();
    EXPECT_EQ(a.log.back(), "step2");
    EXPECT_EQ(std::count(a.log.begin(), a.log.end(), "refresh"), 1);
}

TEST_F(AttachmentCollectionTest, FlightPausesOnlyThoseThatAskAndAPausedOneIsNeitherAdvancedNorRemoved) {
    FakeAttachment& shoes = Make("shoes");
    FakeAttachment& magnet = Make("magnet");
    shoes.pausesInFlight = true;
    // One step means two updates from start to end, so the three updates below are more than the
    // magnet needs.
    shoes.steps = magnet.steps = 1;
    collection.Add(shoes);
    collection.Add(magnet);
    // The pause comes before the first Update, so the shoes have not started yet and their log
    // holds the pause alone.
    collection.PauseInFlypackMode();
    for (int i = 0; i < 3; ++i) collection.Update();
    EXPECT_EQ(shoes.log, (Log{"pause"}));
    EXPECT_TRUE(collection.IsActive(shoes));
    EXPECT_FALSE(collection.IsActive(magnet)) << "the magnet kept running and ended";

    collection.ResumeAll();
    // The first update after the resume starts the shoes and logs step1, the second logs end1.
    // Being paused used up none of their steps.
    collection.Update();
    collection.Update();
    EXPECT_EQ(shoes.log, (Log{"pause", "resume", "start1", "step1", "end1"}));
    EXPECT_FALSE(collection.IsActive(shoes));
}

TEST_F(AttachmentCollectionTest, HaltsSetTheStopFlagAndOneUpdateEndsEveryUnpausedAttachment) {
    struct Case {
        const char* name;
        // A pointer to the member function lets both halts run through the same checks; they
        // differ in the flag they leave on the attachment.
        void (CharacterAttachmentCollection::*halt)();
        CharacterAttachment::StopFlag flag;
    } cases[] = {
        {"run start", &CharacterAttachmentCollection::HaltAll, CharacterAttachment::StopFlag::Halt},
        {"back to the menu", &CharacterAttachmentCollection::HaltAllQuietly,
         CharacterAttachment::StopFlag::HaltQuietly},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case has its own collection, so what one halt leaves behind cannot affect the next
        // case.
        CharacterAttachmentCollection attachments;
        FakeAttachment& a = Make("a");
        FakeAttachment& idle = Make("idle");
        // With 100 steps and two updates the sequence cannot run out by itself, so the end entry
        // must come from the stop flag.
        a.steps = 100;
        attachments.Add(a);
        attachments.Update();
        (attachments.*k.halt)();
        // The halt only sets the flag. The attachment stays in the list until the next Update lets
        // its sequence see the flag and finish.
        EXPECT_EQ(a.Stop(), k.flag);
        EXPECT_EQ(idle.Stop(), CharacterAttachment::StopFlag::None) << "only active attachments are told";
        attachments.Update();
        EXPECT_EQ(a.log.back(), "end1");
        EXPECT_EQ(attachments.ActiveCount(), 0u);
    }
}

TEST_F(AttachmentCollectionTest, ADestroyedAttachmentIsDroppedAtTheNextUpdate) {
    FakeAttachment& a = Make("a");
    collection.Add(a);
    collection.Update();
    // The reference a is dead from here on, so the rest of the test asks only the collection.
    world().DestroyImmediate(a.gameObject());
    collection.Update();
    EXPECT_EQ(collection.ActiveCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Timed attachments without a character: the record, the stop flag and the power-down sound.

class TimedAttachmentTest : public WorldFixture {
protected:
    template <typename T>
    T& Make() {
        return world().CreateObject("powerups").AddComponent<T>();
    }
    // One frame of the run: the clock, then the attachments step, then the timers count down by `dt`
    // (the run controller's order).
    void Frame(float dt) {
        // The order matters: attachments see the time left before this frame's dt is taken off. A
        // timer that reaches zero here is noticed by its attachment one Frame later.
        Step();
        collection.Update();
        GameStats::Instance().UpdatePowerupTimes(dt);
    }
    // The count keeps growing over the run, so tests compare it with a value read beforehand.
    int PowerDowns() const { return CharacterAttachmentAudio::Instance().Count("powerdown"); }
    CharacterAttachmentCollection collection;
};

TEST_F(TimedAttachmentTest, PowerDownSoundOnlyWhenTheTimeRanOut) {
    struct Case {
        const char* name;
        void (CharacterAttachmentCollection::*halt)();  // null: let it run out
        int powerDowns;
    } cases[] = {
        {"runs out", nullptr, 1},
        {"halted at a run start", &CharacterAttachmentCollection::HaltAll, 0},
        {"halted quietly at the menu", &CharacterAttachmentCollection::HaltAllQuietly, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CharacterAttachmentCollection attachments;
        auto& magnet = Make<CoinMagnetAttachment>();
        const int before = PowerDowns();
        attachments.Add(magnet);
        // Add alone starts nothing; the first Update starts the sequence, which makes the magnet
        // active and gives it a power-up record.
        attachments.Update();
        ASSERT_TRUE(magnet.IsActive());
        ASSERT_NE(magnet.PowerupRecord(), nullptr);
        EXPECT_GT(magnet.PowerupRecord()->timeLeft, 0.f);
        if (k.halt) {
            (attachments.*k.halt)();
        } else {
            // Takes off slightly more than the time left, so the timer is certainly past its end
            // whatever duration the magnet has.
            GameStats::Instance().UpdatePowerupTimes(magnet.PowerupRecord()->timeLeft + 0.01f);
        }
        attachments.Update();
        EXPECT_FALSE(magnet.IsActive());
        EXPECT_FALSE(attachments.IsActive(magnet));
        EXPECT_EQ(PowerDowns() - before, k.powerDowns);
        // The on and off counts must match after each case, so an end that skipped switching the
        // loop off would show up here.
        EXPECT_EQ(CharacterAttachmentAudio::Instance().Count("magnet:off"),
                  CharacterAttachmentAudio::Instance().Count("magnet:on"))
            << "the magnet loop is always switched off again";
    }
}

TEST_F(TimedAttachmentTest, SecondMultiplierClearsAndSetsTheFlagInOneFrameAndRestartsTheTimer) {
    auto& multiplier = Make<ScoreMultiplierAttachment>();
    PlayerInfo& profile = PlayerInfo::Instance();
    std::vector<int> multipliers;
    profile.onScoreMultiplierChanged.Add([&] { multipliers.push_back(profile.scoreMultiplier()); });
    // The profile may already have a multiplier of its own, so the expected values are relative to
    // this one and not fixed numbers.
    const int base = profile.scoreMultiplier();

    collection.Add(multiplier);
    // A frame of length zero starts the attachment without taking time off its timer, so the value
    // read next is the full duration.
    Frame(0);
    const float full = multiplier.PowerupRecord()->timeLeft;
    ASSERT_GT(full, 1.f);
    EXPECT_TRUE(profile.doubleScore());
    EXPECT_EQ(profile.scoreMultiplier(), base * 2);
    Frame(1);
    // Frame(1) lowers the timer after the attachment has stepped, so the ratio is one frame
    // behind. This zero frame lets it see full - 1; with a duration of 10 the ratio would be 0.9.
    Frame(0);
    EXPECT_NEAR(multiplier.ratio, (full - 1) / full, 1e-4f);

    // Drops the changes from the first pickup so that the list shows just the second one: back to
    // base, then doubled again.
    multipliers.clear();
    collection.Add(multiplier);  // cleared at once, set again by the new start within the same frame
    EXPECT_FALSE(profile.doubleScore());
    Frame(0);
    EXPECT_TRUE(profile.doubleScore());
    EXPECT_EQ(multipliers, (std::vector<int>{base, base * 2}));
    EXPECT_FLOAT_EQ(multiplier.PowerupRecord()->timeLeft, full) << "the timer restarts at the full duration";
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups, 2) << "both pickups count";
    // The second pickup renews the existing record instead of adding another, although the pickup
    // counter went up by two.
    EXPECT_EQ(GameStats::Instance().GetActivePowerups().size(), 1u);

    // The first frame runs the timer out after the attachment has stepped; the second lets the
    // attachment notice and undo the doubling.
    Frame(full + 0.1f);
    Frame(0);
    EXPECT_FALSE(profile.doubleScore());
    EXPECT_EQ(profile.scoreMultiplier(), base);
}

TEST_F(TimedAttachmentTest, SuperShoesCollectedWhilePausedWaitForTheResume) {
    auto& shoes = Make<SuperShoes>();
    // The pause is set before the shoes are added, and Add does not lift it: two frames pass
    // without a start or a record.
    shoes.Pause();  // a jumper helmet wears its own shoes
    collection.Add(shoes);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_FALSE(shoes.isActive);
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups, 0) << "nothing started, nothing registered";

    collection.ResumeAll();
    Frame(0.5f);
    EXPECT_TRUE(shoes.isActive);
    Frame(0.5f);
    // The first frame after the resume starts the shoes, and this later one gives the count time
    // to grow above zero.
    EXPECT_GT(shoes.timeActiveInARow, 0.f);
    shoes.Pause();
    const float inARow = shoes.timeActiveInARow;
    Frame(0.5f);
    EXPECT_FLOAT_EQ(shoes.timeActiveInARow, inARow) << "paused shoes neither step nor count";
}

}  // namespace
