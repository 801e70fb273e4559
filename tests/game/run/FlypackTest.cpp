// The jetpack and the headstart in the game scene: the flight's numbers at level speed 110, the coin
// trail, the other power-ups' timers, the turbo extension, refused and degenerate flights, the speed
// ramp moved at landing, and the three landing pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "game/data/Upgrades.h"
#include "game/pickups/AttachmentFixture.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/CoinMagnetAttachment.h"
#include "game/pickups/SuperShoes.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/track/Coin.h"
#include "game/track/IPickup.h"
#include "game/track/InAirCoinsManager.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"

namespace {

// Drives flights through the scene's Flypack. SetUp fixes the level speed and starts a run, Fly
// launches a flight and leaves the game one frame into it, and the tests then step time and
// compare the runner with the flight's own landing time, landing z and turbo count. The
// landing-pickup test needs no flight and calls the flypack directly. Distances are checked to
// within a frame or two of travel, since a step can overshoot the exact moment.
class FlypackTest : public AttachmentFixture {
protected:
    void SetUp() override {
        AttachmentFixture::SetUp();
        flypack = Flypack::Instance();
        ASSERT_NE(flypack, nullptr);
        // The expected numbers depend on this speed: at 110 the flight runs at 220, so its 1.5 s
        // rise covers 330 units.
        HoldLevelSpeed(110);
        KeepTheWayClear();
        StartRun();
    }
    // Starts a flight (jetpack or headstart) and runs its first step.
    void Fly(bool headstart) {
        // Taken before the launch, because the step at the end already moves the runner. The
        // length of the rise and the place of the first coin are measured from here.
        z0 = character->z;
        if (headstart)
            game->Megaheadstart();
        else
            game->StartFlypack();
        Step();
    }
    bool Flying() const { return game->IsInFlypackMode(); }
    // The game time at which the cruise reaches `ratio` (the cruise ends at the landing time).
    float CruiseTime(float ratio) const {
        // Counts back from the landing: with a 10 s cruise that lands at time 100, a ratio of 0.85
        // gives 100 - 0.15 x 10 = 98.5. It reads the live flight, so take the value before a turbo
        // press changes it.
        return flypack->LandingTime() - (1 - ratio) * flypack->ExtendedFlyDuration();
    }
    Flypack* flypack = nullptr;
    float z0 = 0;
};

TEST_F(FlypackTest, AJetpackAtLevelSpeed110) {
    character->isInsideSubway = true;  // taken in a subway: the rise breaks through its ceiling
    Fly(false);
    // Fly has already stepped one frame, so the flight began one frame before the current time.
    // The wait for the end of the rise is shortened by whatever has passed since then.
    const float flightStart = engine::Time::time() - headless().frameTime;
    ASSERT_TRUE(Flying());
    EXPECT_TRUE(flypack->isActive);
    EXPECT_FLOAT_EQ(flypack->FlypackSpeed(), 220);
    EXPECT_FLOAT_EQ(game->currentSpeed, 220);
    EXPECT_FALSE(character->characterController->detectCollisions);

    // The flight ends 50 x (speed / minimum speed) = 50 units before the landing piece.
    Track* track = Track::Instance();
    ASSERT_NE(track->jetpackLandingPiece.get(), nullptr);
    const float landingPiece = track->jetpackLandingPiece->transform().position().z;
    EXPECT_NEAR(flypack->LandingZ(), landingPiece - 50, 0.01f);

    EXPECT_TRUE(character->IsInsideSubway());
    // The subway flag must outlast the launch and drop once the runner's height passes this limit,
    // which is compared with y in spite of its name.
    ASSERT_TRUE(
        RunUntil([&] { return character->transform().position().y > flypack->hitCeilingZPosition; }, 1));
    EXPECT_FALSE(character->IsInsideSubway());

    // The rise: 1.5 s over 330 units up to the flight height.
    StepSeconds(flypack->flyAheadDuration - (engine::Time::time() - flightStart));
    // One frame of flight is 220 / 60, about 3.7 units, so the rise may end that far from the
    // exact 330.
    EXPECT_NEAR(character->z - z0, 330, 220.f / 60 + 0.1f);
    EXPECT_NEAR(character->transform().position().y, flypack->flyHeight, 0.5f);

    // The coin trail starts 200 units after the rise, one coin every 30 units at the flight height.
    InAirCoinsManager* trail = InAirCoinsManager::Instance();
    ASSERT_NE(trail, nullptr);
    ASSERT_GE(trail->coins.size(), 3u);
    const Coin* first = trail->coins[0].get();
    const Coin* second = trail->coins[1].get();
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->transform().position().z, z0 + 330 + flypack->coinOffset, 0.5f);
    EXPECT_NEAR(second->transform().position().z - first->transform().position().z, trail->coinDistance,
                0.01f);
    EXPECT_NEAR(first->transform().position().y, flypack->flyHeight, 0.5f);

    // Landing at the landing z (the flight is timed, so within two frames of flight), back in the
    // running state with collisions on.
    ASSERT_TRUE(RunUntil([&] { return !Flying(); }, 15));
    // Two frames of flight are about 7.3 units.
    EXPECT_NEAR(character->z, flypack->LandingZ(), 2 * 220.f / 60 + 0.1f);
    EXPECT_EQ(game->characterState.get(), game->running.get());
    EXPECT_FALSE(flypack->isActive);
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_TRUE(trail->coins.empty()) << "the trail is released";
}

TEST_F(FlypackTest, ShoesTimerStandsStillInFlightWhileTheMagnetRunsAndBothGoOnAfterLanding) {
    SuperShoes* shoes = attachments->SuperShoes();
    CoinMagnetAttachment* magnet = attachments->CoinMagnet();
    attachments->Add(*shoes);
    attachments->Add(*magnet);
    Step();
    Fly(false);
    EXPECT_TRUE(shoes->Paused());
    // Both timers are read after the flight's first step, when the shoes are already paused. Read
    // earlier, the shoes' value could still include a frame of running time and the exact
    // comparison below would not hold.
    const float shoesLeft = shoes->PowerupRecord()->timeLeft;
    const float magnetLeft = magnet->PowerupRecord()->timeLeft;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(shoes->PowerupRecord()->timeLeft, shoesLeft);
    EXPECT_NEAR(magnet->PowerupRecord()->timeLeft, magnetLeft - 1, 0.05f);
    EXPECT_TRUE(shoes->isActive) << "paused, not ended";

    ASSERT_TRUE(RunUntil([&] { return !Flying(); }, 15));
    EXPECT_FALSE(shoes->Paused());
    StepSeconds(0.5f);
    EXPECT_NEAR(shoes->PowerupRecord()->timeLeft, shoesLeft - 0.5f, 0.05f);
}

TEST_F(FlypackTest, TurboPressesBeforeNinetyPercentOfTheCruiseExtendTheFlight) {
    struct Case {
        float ratio;
        bool extends;
    } cases[] = {{0.85f, true}, {0.95f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ratio);
        // The second case starts where the first one ended, so the earlier flight has to be over
        // and the runner back on the ground before the next launch.
        ASSERT_TRUE(RunUntil([&] { return !Flying() && character->IsGrounded.Value(); }, 20));
        Fly(true);
        ASSERT_TRUE(Flying());
        ASSERT_TRUE(flypack->headStart);
        EXPECT_FLOAT_EQ(flypack->FlypackSpeed(), PlayerInfo::Instance().GetPowerupSpeed(PropType::headstart));
        const float landingZ = flypack->LandingZ();
        const float pressAt = CruiseTime(k.ratio);
        ASSERT_TRUE(RunUntil([&] { return engine::Time::time() >= pressAt; }, 10));
        // The same call that launches a headstart counts as a turbo press while one is flying. The
        // step after it lets the flight take the press in.
        game->Megaheadstart();
        Step();
        // The first case leaves the count at 1, so the 0 expected in the second also shows that a
        // new flight does not inherit the presses of the last one.
        EXPECT_EQ(flypack->TurboHeadstart(), k.extends ? 1 : 0);
        if (k.extends) {
            EXPECT_GT(flypack->LandingZ(), landingZ) << "the cruise restarts over new headstart pieces";
            EXPECT_FLOAT_EQ(flypack->FlypackSpeed(),
                            PlayerInfo::Instance().GetPowerupSpeed(PropType::turboHeadstart1));
            // The climb to the first turbo height at changeHeightSpeed.
            const float y = character->transform().position().y;
            StepSeconds(0.1f);
            EXPECT_NEAR(character->transform().position().y - y, flypack->changeHeightSpeed * 0.1f, 1.f);
            // The climb has to stop at the turbo height and not run past it, hence the much
            // tighter tolerance than during the climb.
            StepSeconds(0.5f);
            EXPECT_NEAR(character->transform().position().y, flypack->TurboHeadstart1FlyHeight, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(flypack->LandingZ(), landingZ);
        }
    }
}

TEST_F(FlypackTest, LandingMovesTheSpeedRampForwardByTheLandSpeedShare) {
    Fly(true);
    const float ramp = game->speed.rampUpDuration;
    float before = game->internalStartTime;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Sampled for as long as the flight lasts, so `before` ends up as the value from the
            // last flying frame and the difference below holds the landing's shift alone.
            if (Flying()) before = game->internalStartTime;
            return !Flying();
        },
        10));
    // An earlier start time means a run that is further along its ramp. With a ramp of 200 s, a
    // share of 0.1 would move the start back by 20 s.
    EXPECT_NEAR(before - game->internalStartTime,
                ramp * PlayerInfo::Instance().GetPowerupLandSpeed(PropType::headstart), 0.01f);
}

TEST_F(FlypackTest, FlightsThatCannotBeFlownAreRefusedAndANoLengthCruiseLandsAtOnce) {
    Upgrade& headstart = Upgrades::Instance().upgrades[PropType::headstart];
    // The upgrade is edited in place in the shared table, so a copy is kept and put back before
    // the jetpack part of the test.
    const Upgrade saved = headstart;
    struct Case {
        const char* name;
        float speed;
        std::vector<float> durations;
    } cases[] = {
        {"no speed", 0, {5}},
        {"shorter than the rise", 600, {1.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        headstart.speed = k.speed;
        headstart.durations = k.durations;
        // Cleared for each case, so that the refusal found below belongs to this launch and not to
        // the one before.
        world().log.Clear();
        const std::size_t entries = GameStats::Instance().GetActivePowerups().size();
        Fly(true);
        Step();
        EXPECT_FALSE(Flying());
        EXPECT_FALSE(flypack->isActive);
        EXPECT_EQ(game->characterState.get(), game->running.get());
        EXPECT_TRUE(character->characterController->detectCollisions);
        EXPECT_EQ(GameStats::Instance().GetActivePowerups().size(), entries) << "nothing registered";
        EXPECT_TRUE(world().log.Contains("Headstart refused"));
    }
    headstart = saved;

    // A landing piece nearer than the stop distance leaves no cruise: the jetpack lands after the rise.
    flypack->stopBeforeLandingChunkDistance = 1e6f;
    Fly(false);
    EXPECT_LT(flypack->ExtendedFlyDuration(), 0.f);
    ASSERT_TRUE(RunUntil([&] { return !Flying(); }, flypack->flyAheadDuration + 0.2f));
    EXPECT_TRUE(std::isfinite(character->transform().position().y));
}

TEST_F(FlypackTest, LeavingMidFlightGivesTheRunnerItsCollisionsBack) {
    SuperShoes* shoes = attachments->SuperShoes();
    attachments->Add(*shoes);
    Step();
    Fly(false);
    StepSeconds(0.5f);
    // Collisions must be off at this point, or finding them on after the menu would prove nothing.
    ASSERT_FALSE(character->characterController->detectCollisions);
    BackToMenu();
    EXPECT_FALSE(flypack->isActive);
    EXPECT_FALSE(flypack->CanActivateLongHeadstart());
    EXPECT_TRUE(character->characterController->detectCollisions);
    EXPECT_TRUE(character->characterCollider->enabled());
    EXPECT_FALSE(attachments->IsActive(*shoes)) << "unpaused, the shoes ended with the others at the menu";
    EXPECT_TRUE(InAirCoinsManager::Instance()->coins.empty());
}

TEST_F(FlypackTest, LandingPickupsOfferADifferentPickupInEachLane) {
    // The flight's state is set by hand, as PlacePickups chooses height and distance from the
    // turbo count. Both fields are put back at the end.
    flypack->headStart = true;
    struct Case {
        int turbo;
        float dz, height;
    } cases[] = {
        {0, -30, flypack->flyHeight - 5},
        {1, -75, flypack->TurboHeadstart1FlyHeight - 5},
        {2, -70, flypack->TurboHeadstart2FlyHeight - 5},
    };
    const float z = 5000;
    for (const Case& k : cases) {
        flypack->turboHeadstart = k.turbo;
        // Ten placements for each turbo count, since a single one could come out with three
        // different pickups by chance.
        for (int draw = 0; draw < 10; ++draw) {
            SCOPED_TRACE(testing::Message() << "turbo " << k.turbo << ", draw " << draw);
            flypack->PlacePickups(z);
            std::set<std::string> offered;
            for (int lane = 0; lane < 3; ++lane) {
                engine::GameObject* group = flypack->TurboHeadstartPickups()[lane].get();
                ASSERT_NE(group, nullptr);
                EXPECT_TRUE(group->activeSelf());
                // Lanes 0, 1 and 2 lie at x = -20, 0 and 20.
                EXPECT_NEAR(group->transform().position().x, 20.f * lane - 20.f, 0.01f);
                EXPECT_NEAR(group->transform().position().y, k.height, 0.01f);
                EXPECT_NEAR(group->transform().position().z, z + k.dz, 0.01f);
                int shown = 0;
                // Inactive children are included and then filtered by their own active flag, so
                // the count is of the pickups switched on in this group.
                for (IPickup* p : group->GetComponentsInChildren<IPickup>(true))
                    if (p->gameObject().activeSelf()) {
                        ++shown;
                        offered.insert(p->gameObject().name);
                    }
                EXPECT_EQ(shown, 1);
            }
            // The set drops repeated names: two lanes showing the same pickup would leave it with
            // two entries.
            EXPECT_EQ(offered.size(), 3u);
        }
    }
    flypack->turboHeadstart = 0;
    flypack->headStart = false;
}

}  // namespace
