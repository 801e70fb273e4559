// The pogo stick in the game scene: the arc and its hang time, the hand-over to the running state,
// chained jumps, the down swipe, the coin rows, the landing pickup and its clean-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "game/pickups/AttachmentFixture.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/run/SpringJump.h"
#include "game/track/Coin.h"
#include "game/track/IPickup.h"
#include "game/track/SpringJumpCoinsManager.h"

namespace {

// The events list records the pogo stick's three callbacks in the order they fire, so a test can
// check both counts and order. It is filled from SetUp on and not cleared within a test, so counts
// cover every jump the test makes.
class SpringJumpTest : public AttachmentFixture {
protected:
    void SetUp() override {
        AttachmentFixture::SetUp();
        pogo = SpringJump::Instance();
        ASSERT_NE(pogo, nullptr);
        // The callbacks are hooked up before the run starts, so no jump can begin unrecorded.
        pogo->OnStart.Add([this] { events.push_back("start"); });
        pogo->OnHangtime.Add([this] { events.push_back("hangtime"); });
        pogo->OnStop.Add([this] { events.push_back("stop"); });
        HoldLevelSpeed(110);
        KeepTheWayClear();
        StartRun();
    }
    // z0 is taken before the jump starts because Progress() and the expected coin and end
    // positions are measured from the take-off point. The single step then gives the new state one
    // frame before the caller checks it.
    void Jump(bool willShowPickup = true) {
        z0 = character->z;
        game->StartSpringJump(willShowPickup);
        Step();
    }
    bool Jumping() const { return game->IsInSpringJumpMode(); }
    // Share of the jump's length covered: 0 at take-off, 1 at the planned landing, above 1 past
    // it. It holds only after Jump() has set z0; a test that starts the stick through a pickup has
    // to use EndZ() instead.
    float Progress() const { return (character->z - z0) / pogo->jumpDistance; }
    int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
    SpringJump* pogo = nullptr;
    float z0 = 0;
    std::vector<std::string> events;
};

TEST_F(SpringJumpTest, OneArcWithItsHangTimeThenTheRunningStateTakesOver) {
    Jump();
    ASSERT_TRUE(Jumping());
    EXPECT_TRUE(pogo->isActive);
    EXPECT_FALSE(character->characterController->detectCollisions);
    EXPECT_FLOAT_EQ(pogo->EndZ(), z0 + pogo->jumpDistance);

    // -1 means the hang time has not been seen yet, so only the first frame after the event sets
    // the value.
    float top = 0, hangtimeAt = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            top = std::max(top, character->transform().position().y);
            if (hangtimeAt < 0 && Count("hangtime") == 1) hangtimeAt = Progress();
            return !Jumping();
        },
        10));
    EXPECT_EQ(Count("hangtime"), 1);
    EXPECT_NEAR(hangtimeAt, pogo->hangtimePosition, 0.02f);
    EXPECT_NEAR(top, pogo->jumpHeight, 1.f);
    // The landing is noticed on a frame boundary, so the runner may overshoot by one frame of
    // travel: 110 / 60 is about 1.83 units, plus 0.1 for rounding.
    EXPECT_NEAR(character->z, z0 + pogo->jumpDistance, 110.f / 60 + 0.1f);

    EXPECT_EQ(game->characterState.get(), game->running.get());
    EXPECT_TRUE(game->running->transitionFromPogostick);
    EXPECT_FALSE(pogo->isActive);
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_GT(character->verticalSpeed, 0.f) << "the last hop of the stick";
    EXPECT_EQ(events, (std::vector<std::string>{"start", "hangtime", "stop"}));
}

TEST_F(SpringJumpTest, APickupChainsTheGrantedJumpsAndStopsOnlyAfterTheLast) {
    // Level 2 gives three jumps in all: one is left once the second has started, and none after
    // the third.
    game->springLevel = 2;
    pogo->startRowPosition = 0;  // rows at sections 1..4 of every jump
    pogo->endRowPosition = 5;
    game->PickupPogostick(true);
    Step();
    ASSERT_TRUE(Jumping());
    // Read during the first jump, because EndZ() moves on to the new jump when the next one
    // starts.
    const float firstEnd = pogo->EndZ();
    ASSERT_TRUE(RunUntil([&] { return Count("start") == 2; }, 12)) << "landing starts the next jump";
    EXPECT_EQ(Count("stop"), 0);
    EXPECT_EQ(game->springJumpsLeft, 1);
    // The first jump's clean-up would release the second's coin rows 100 units after its end.
    ASSERT_TRUE(RunUntil([&] { return character->z > firstEnd + 150; }, 5));
    // Four rows of three coins make 12. It is a lower bound, so coins left over from the first
    // jump do not fail the test.
    EXPECT_GE(SpringJumpCoinsManager::Instance()->coins.size(), 12u) << "the second jump keeps its rows";
    ASSERT_TRUE(RunUntil([&] { return Count("stop") == 1; }, 25));
    EXPECT_EQ(Count("start"), 3);
    EXPECT_EQ(game->springJumpsLeft, 0);
}

TEST_F(SpringJumpTest, ADownSwipeEndsTheJumpInARoll) {
    Jump();
    ASSERT_TRUE(RunUntil([&] { return Progress() >= 0.3f; }, 5));
    headless().Swipe({640, 500}, {640, 200});  // downwards: y grows upwards on the screen
    ASSERT_TRUE(RunUntil([&] { return !Jumping(); }, 1));
    // Ending below 0.4 shows that the swipe cut the jump short, since a normal landing comes at
    // about 1.
    EXPECT_LT(Progress(), 0.4f);
    EXPECT_TRUE(character->IsRolling());
    EXPECT_EQ(game->characterState.get(), game->running.get());
    EXPECT_TRUE(game->running->transitionFromPogostick);
    EXPECT_TRUE(character->characterController->detectCollisions);
}

TEST_F(SpringJumpTest, CoinRowsLieStrictlyBetweenTheStartAndEndSections) {
    struct Case {
        int start, end;
        // Both bounds are excluded: 1..1 leaves no section, 0..5 leaves 1 to 4, and 2..4 leaves
        // only 3.
        std::vector<int> sections;
    } cases[] = {{1, 1, {}}, {0, 5, {1, 2, 3, 4}}, {2, 4, {3}}};
    SpringJumpCoinsManager* coins = SpringJumpCoinsManager::Instance();
    ASSERT_NE(coins, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << ".." << k.end);
        // From the second case on, this waits out the previous jump and its last hop. The coins
        // are released only then, so the count below covers the new jump alone.
        ASSERT_TRUE(RunUntil([&] { return !Jumping() && character->IsGrounded.Value(); }, 12));
        coins->ReleaseCoins();
        pogo->startRowPosition = k.start;
        pogo->endRowPosition = k.end;
        Jump();
        ASSERT_EQ(coins->coins.size(), 3 * k.sections.size());
        const float section = pogo->jumpDistance / float(pogo->rows);
        for (std::size_t r = 0; r < k.sections.size(); ++r) {
            // Coins are stored row by row, three to a row, so index 3 * r is the first coin of row
            // r.
            const Coin* coin = coins->coins[3 * r].get();
            ASSERT_NE(coin, nullptr);
            // The same ratio gives the distance along the jump and the point on the height curve,
            // which puts the row on the runner's arc.
            const float ratio = float(k.sections[r]) / float(pogo->rows);
            EXPECT_NEAR(coin->transform().position().z, z0 + k.sections[r] * section, 0.5f);
            EXPECT_NEAR(coin->transform().position().y,
                        pogo->jumpCurve.curve.Evaluate(ratio) * pogo->jumpHeight, 0.5f);
        }
    }
}

TEST_F(SpringJumpTest, TheLandingPickupWaitsBeyondTheEndAndIsClearedAfterIt) {
    engine::GameObject* group = pogo->LandingGroup();
    ASSERT_NE(group, nullptr);
    Jump(false);
    EXPECT_FALSE(group->activeSelf()) << "a pickup that says so shows no landing pickup";
    ASSERT_TRUE(RunUntil([&] { return !Jumping() && character->IsGrounded.Value(); }, 10));

    Jump();
    ASSERT_TRUE(group->activeSelf());
    const engine::Vector3 p = group->transform().position();
    EXPECT_TRUE(p.x == -20 || p.x == 0 || p.x == 20);
    EXPECT_NEAR(p.z, pogo->EndZ() + 20, 0.01f);
    // Inactive pickups are searched too, and exactly one of them may be switched on.
    int shown = 0;
    for (IPickup* pickup : group->GetComponentsInChildren<IPickup>(true))
        shown += pickup->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    const float end = pogo->EndZ();
    ASSERT_TRUE(RunUntil([&] { return !group->activeSelf(); }, 12));
    EXPECT_GE(character->z, end + 100);
    // The group itself is off by now, so this checks each pickup's own flag, which must be on
    // again after all but one were hidden.
    for (IPickup* pickup : group->GetComponentsInChildren<IPickup>(true))
        EXPECT_TRUE(pickup->gameObject().activeSelf()) << "every pickup is ready for the next use";
}

TEST_F(SpringJumpTest, ANewJumpCancelsTheLastJumpsCleanup) {
    pogo->startRowPosition = 0;
    pogo->endRowPosition = 5;
    Jump();
    const float firstEnd = pogo->EndZ();
    ASSERT_TRUE(RunUntil([&] { return !Jumping(); }, 10));
    ASSERT_TRUE(pogo->CleanupPending());
    Jump();  // another pogo stick, before the first clean-up has run
    // Counted after the second jump has laid its rows; the first jump's clean-up, due 100 units
    // past its end, would lower it before the check at 150.
    const std::size_t rows = SpringJumpCoinsManager::Instance()->coins.size();
    ASSERT_TRUE(RunUntil([&] { return character->z > firstEnd + 150; }, 3));
    EXPECT_GE(SpringJumpCoinsManager::Instance()->coins.size(), rows) << "the second jump keeps its rows";
    EXPECT_TRUE(pogo->LandingGroup()->activeSelf()) << "and its landing pickup";
}

TEST_F(SpringJumpTest, TheMenuMidJumpRestoresTheRunnerAndCancelsTheCleanup) {
    Jump();
    StepSeconds(1);
    // The clean-up is already pending in mid-jump, so leaving for the menu has to cancel it as
    // well as end the jump.
    ASSERT_TRUE(pogo->CleanupPending());
    BackToMenu();
    EXPECT_FALSE(pogo->isActive);
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_FALSE(pogo->CleanupPending());
    EXPECT_FALSE(pogo->LandingGroup()->activeSelf());
    EXPECT_EQ(Count("stop"), 1);
}

}  // namespace
