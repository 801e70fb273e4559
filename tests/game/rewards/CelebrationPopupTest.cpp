// The celebration in the real scene: boxes wait for a tap to open and a tap to continue, the back key
// opens, fast-forwards and continues, a mega jackpot counts up at once, an unlock opens by itself, and
// the time scale from before the popup comes back when it closes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/CommandLine.h"
#include "game/app/Layers.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/ui/CelebrationPopup.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"
#include "support/Rewards.h"

namespace {

class CelebrationPopupTest : public GameSceneFixture {
protected:
    void BootOptions(CommandLine& options) override { options.skipTutorial = false; }
    // Rewards have to be queued before this call. The popup check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value, so callers that need the pointer check it
    // themselves.
    CelebrationPopup* Open() {
        ui->QueueChest();
        EXPECT_EQ(ui->GetCurrentPopupName(), "CelebrationPopup");
        return ui->GetScreenFromCache("CelebrationPopup")->gameObject().GetComponent<CelebrationPopup>();
    }
    // The key press is only acted on in a frame, so one step follows it. Tap() on the popup acts
    // directly and takes no step.
    void Back() {
        headless().TapKey(engine::Key::Escape);
        Step();
    }
    // Tests the condition before every frame and once more after the last one, so a condition that
    // already holds costs no frame. With frames = 10 there are at most 10 steps and 11 checks. The
    // limit turns a popup that never gets there into a failure instead of an endless loop.
    template <typename F>
    bool RunUntil(F done, int frames = 1200) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

TEST_F(CelebrationPopupTest, EachBoxWaitsForItsTapsAndTheBackKeyDrivesThemToo) {
    RewardManager& rewards = RewardManager::Instance();
    // Three boxes worth 100 + 200 + 300 = 600 coins, the sum checked against the balance at the
    // end.
    for (int amount : {100, 200, 300}) {
        CelebrationReward r = RewardOf(CelebrationRewardOrigin::Chest, CelebrationRewardType::coins, amount);
        rewards.AddRewardToUnlock(r, true);
    }
    rewards.canShowMultipleQueuedCelebrations = true;  // as over the game-over screen
    const int coins = PlayerInfo::Instance().amountOfCoins();
    // Different from the 1 the popup runs at, so that restoring the old scale can be told apart
    // from simply leaving it at 1.
    world().clock.timeScale = 0.5f;
    CelebrationPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(world().clock.timeScale, 1.f);
    EXPECT_EQ(popup->numberOfRewards(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(RunUntil([&] { return popup->openEnabled(); }));
        EXPECT_EQ(popup->currentReward(), i);
        EXPECT_EQ(popup->promptText(), "Tap to open");
        StepSeconds(2);
        EXPECT_TRUE(popup->openEnabled()) << "a box waits to be opened";
        // The rounds split the input between them: box 0 is opened and continued by taps, box 1 by
        // the back key alone, and box 2 is opened by a tap, then fast-forwarded and continued by
        // the back key.
        if (i == 1) {
            Back();  // the back key opens it
        } else {
            popup->Tap();
        }
        EXPECT_FALSE(popup->openEnabled());
        // The reveal accepts a fast-forward only from this point on, so the back key of the last
        // round has to wait for it.
        ASSERT_TRUE(RunUntil([&] { return popup->maySetTimeScale(); }));
        if (i == 2) {
            Back();  // during the reveal: fast-forward
            EXPECT_EQ(world().clock.timeScale, 4.f);
        }
        ASSERT_TRUE(RunUntil([&] { return popup->isWaitingForInput(); }));
        EXPECT_EQ(world().clock.timeScale, 1.f) << "the continue prompt ends the fast-forward";
        EXPECT_EQ(popup->promptText(), "Tap to continue");
        // Each reward leaves the queue when its label appears, before the player continues: 2, 1
        // and then 0 are left.
        EXPECT_EQ(rewards.rewardsToUnlockCount(), 2 - i) << "paid once its label is up";
        StepSeconds(1);
        EXPECT_TRUE(popup->isWaitingForInput());
        if (i == 0)
            popup->Tap();
        else
            Back();  // the back key ends the wait
        // Gives the popup a frame to leave the waiting state. Without it the next round could
        // still see the prompt of this box.
        Step();
    }
    // The short limit of 10 frames requires the popup to close right after the last tap and not
    // after some further animation.
    ASSERT_TRUE(RunUntil([&] { return ui->GetCurrentPopupName() != "CelebrationPopup"; }, 10));
    EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), coins + 600);
    EXPECT_EQ(world().clock.timeScale, 0.5f) << "the time scale from before the popup";
    // Nothing in the test resets the flag, so the celebration itself has to drop it once it is
    // over.
    EXPECT_FALSE(rewards.canShowMultipleQueuedCelebrations);
}

TEST_F(CelebrationPopupTest, AMegaJackpotCountsUpAtOnceAndABigOneTakesItsTime) {
    RewardManager& rewards = RewardManager::Instance();
    struct Case {
        CelebrationRewardOrigin origin;
        int amount;
        const char* label;
        float shownAfterHalfASecond;  // share of the amount shown just after the count-up starts
    };
    // clang-format off
    const Case cases[] = {
        {CelebrationRewardOrigin::SuperChest, 400000, "400,000 coins", 1.f},
        {CelebrationRewardOrigin::Chest,      120000, "120,000 coins", 0.f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        CelebrationReward r = RewardOf(c.origin, CelebrationRewardType::coins, c.amount);
        rewards.AddRewardToUnlock(r, true);
        CelebrationPopup* popup = Open();
        ASSERT_TRUE(RunUntil([&] { return popup->openEnabled(); }));
        popup->Tap();
        // The label text turns non-empty when the reveal reaches it, which is the fixed point the
        // timing below is counted from.
        ASSERT_TRUE(RunUntil([&] { return !popup->prizeText().empty(); }));
        // The sum is 1.3 seconds and ends 0.1 seconds into the count-up. By then the mega jackpot
        // must show its full amount, while the 120000 must still be within 5 percent of zero, that
        // is at most about 6000 coins.
        StepSeconds(0.2f + 0.5f + 0.5f + 0.1f);  // the label fades in, its wait, the count-up's own wait
        // Both sides are converted to float before dividing, because an integer division would
        // turn any partial count into 0.
        EXPECT_NEAR(float(popup->shownCoins()) / float(c.amount), c.shownAfterHalfASecond, 0.05f);
        ASSERT_TRUE(RunUntil([&] { return popup->isWaitingForInput(); }));
        EXPECT_EQ(popup->prizeText(), c.label);
        // However fast the count-up ran, it has to end on the exact amount by the time the
        // continue prompt is shown.
        EXPECT_EQ(popup->shownCoins(), c.amount);
        popup->Tap();
        ASSERT_TRUE(RunUntil([&] { return ui->GetCurrentPopupName() != "CelebrationPopup"; }, 10));
    }
}

TEST_F(CelebrationPopupTest, EveryKindOfRewardHasItsPresentationAndOnlyMysteryBoxesCountAsOpened) {
    RewardManager& rewards = RewardManager::Instance();
    struct Case {
        CelebrationRewardOrigin origin;
        CelebrationRewardType type;
        int amount, rank, score;
        bool tapToOpen;
        const char *label, *subLabel;
        // Only the row with the Chest origin has 1 here. The super and mini boxes are tapped open
        // the same way but do not count.
        int boxesOpened;  // what the lifetime count of mystery boxes grows by
    };
    using O = CelebrationRewardOrigin;
    using T = CelebrationRewardType;
    // clang-format off
    const Case cases[] = {
        {O::Chest,        T::keys,      3, 1, 0,     true,  "3 keys",                         "",       1},
        {O::SuperChest,   T::keys,      2, 1, 0,     true,  "2 keys",                         "",       0},
        {O::ChestMini,    T::keys,      1, 1, 0,     true,  "1 key",                          "",       0},
        {O::NewHighScore, T::highscore, 0, 1, 12345, false, "New high score!",                "12,345", 0},
        {O::Award,        T::trophy,    1, 1, 0,     false, "Award won!",                     "",       0},
        {O::Award,        T::medal,     2, 1, 0,     false, "Award won!",                     "x 2",    0},
        {O::TopRun,       T::topRun,    0, 2, 8800,  true,  "No. 2 of the week's top runs",   "8,800",  0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CelebrationReward r = RewardOf(c.origin, c.type, c.amount);
        r.rank = c.rank;
        r.score = c.score;
        rewards.AddRewardToUnlock(r, true);
        // The rows share one profile, so the count carries over and only its growth during this
        // row is compared.
        const int opened = PlayerInfo::Instance().stats()[Stat::ChestesOpened];
        CelebrationPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        if (c.tapToOpen) {
            ASSERT_TRUE(RunUntil([&] { return popup->openEnabled(); }));
            StepSeconds(1);
            EXPECT_TRUE(popup->prizeText().empty()) << "nothing is named before the box opens";
            popup->Tap();
        } else {
            // A reward without a box must never offer the opening tap, so the test goes straight
            // on to the continue prompt.
            EXPECT_FALSE(popup->openEnabled()) << "nothing to tap open";
        }
        ASSERT_TRUE(RunUntil([&] { return popup->isWaitingForInput(); }));
        EXPECT_EQ(popup->prizeText(), c.label);
        EXPECT_EQ(popup->prizeSubText(), c.subLabel);
        EXPECT_EQ(PlayerInfo::Instance().stats()[Stat::ChestesOpened], opened + c.boxesOpened);
        EXPECT_EQ(rewards.rewardsToUnlockCount(), 0);
        popup->Tap();
        ASSERT_TRUE(RunUntil([&] { return ui->GetCurrentPopupName() != "CelebrationPopup"; }, 10));
    }
    // The test never saves the profile itself, so a clean profile here means that the payout wrote
    // the raised count along with it.
    EXPECT_FALSE(PlayerInfo::Instance().dirty()) << "the count is saved with the payout";
    ExpectNoErrors();
}

TEST_F(CelebrationPopupTest, AnUnlockOpensByItselfShowingItsModelAndItsName) {
    struct Case {
        bool character;
        const char* name;  // what the label says was unlocked
    };
    // clang-format off
    const Case cases[] = {
        {true,  "Nova unlocked!"},        // the name from the language file, not the table's "nova"
        {false, "Super Jump unlocked!"},  // a helmet's ability by its own name
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlocks are shown by these calls directly, without a queued reward, which is why this
        // test does not use Open().
        if (c.character)
            ui->ShowUnlockAnimationForCharacter(6, 0);
        else
            ui->ShowUnlockAnimationForHelmet(Helmets::HelmType::bouncer, Helmet::HelmAbility::Jumper);
        // An ASSERT, so that the component is not looked up and used when the popup did not come
        // up.
        ASSERT_EQ(ui->GetCurrentPopupName(), "CelebrationPopup");
        auto* popup =
            ui->GetScreenFromCache("CelebrationPopup")->gameObject().GetComponent<CelebrationPopup>();
        EXPECT_FALSE(popup->openEnabled()) << "nothing to tap open";
        ASSERT_TRUE(RunUntil([&] { return popup->isWaitingForInput(); }));
        EXPECT_EQ(popup->prizeText(), c.name);
        ASSERT_NE(popup->prizeModel(), nullptr);
        const auto meshes = popup->prizeModel()->GetComponentsInChildren<engine::MeshRenderer>();
        // More than two meshes are required, so a model that came out empty or as a single simple
        // shape would fail.
        EXPECT_GT(meshes.size(), 2u) << "the model itself, not a stand-in";
        for (const engine::MeshRenderer* m : meshes)
            EXPECT_EQ(m->gameObject().layer, Layers::kCELEBRATION) << "drawn by the popup's own camera";
        popup->Tap();
        ASSERT_TRUE(RunUntil([&] { return ui->GetCurrentPopupName() != "CelebrationPopup"; }, 10));
        // The popup stays in the screen cache after closing, so the pointer can still be asked. It
        // must have let go of the model by then, or the next unlock would find the old one.
        EXPECT_EQ(popup->prizeModel(), nullptr);
        EXPECT_EQ(RewardManager::Instance().rewardsToUnlockCount(), 0);
    }
    ExpectNoErrors();
}

}  // namespace
