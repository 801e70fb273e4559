// The runner's own movement: lane changes (queue, reversal, the edges), jumps (heights, timing, late,
// stored and refused ones), the roll and its squeezed collider, and moves at a standstill.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "CharacterFixture.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/pickups/Helmet.h"
#include "game/run/CharacterRendering.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "support/MissionRecorder.h"

using engine::Vector3;

namespace {

constexpr float kFrame = 1.f / 60.f;

std::vector<std::string> Only(const std::vector<std::string>& events,
                              std::initializer_list<const char*> prefixes) {
    std::vector<std::string> out;
    for (const auto& e : events)
        for (const char* p : prefixes)
            if (e.rfind(p, 0) == 0) {
                out.push_back(e);
                break;
            }
    return out;
}

}  // namespace

class CharacterMovement : public CharacterFixture {};

// Swipes at given times, then enough time for everything to settle. One lane takes 0.2 s.
TEST_F(CharacterMovement, LaneChangeScripts) {
    struct Swipe {
        float at;
        int movement;
    };
    struct Case {
        const char* name;
        int startLane;
        std::vector<Swipe> swipes;
        int endLane;
        int endMovement;  // trackMovement once it has settled
        std::vector<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"one right from the middle", 1, {{0, +1}}, 2, 0, {"changeTrack Right"}},
        {"second quick right is queued, then bumps the edge", 1, {{0, +1}, {0.05f, +1}}, 2, +1,
         {"changeTrack Right", "stumble Side Right Middle side"}},
        {"left at the left edge", 0, {{0, -1}}, 0, -1, {"stumble Side Left Middle side"}},
        {"after the edge bump the same direction is only queued", 1, {{0, +1}, {0.05f, +1}, {0.4f, +1}}, 2, +1,
         {"changeTrack Right", "stumble Side Right Middle side"}},
        {"after the edge bump the other direction moves", 2, {{0, +1}, {0.1f, -1}}, 1, 0,
         {"stumble Side Right Middle side", "changeTrack Left"}},
        {"reversal midway returns to the start lane", 1, {{0, +1}, {0.1f, -1}}, 1, 0,
         {"changeTrack Right", "changeTrack Left"}},
        {"two lanes left in a row", 2, {{0, -1}, {0.05f, -1}}, 0, 0, {"changeTrack Left", "changeTrack Left"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(c.startLane, 100);
        std::size_t next = 0;
        float t = 0;
        RunUntil(
            150,
            [&] {
                t += kFrame;
                while (next < c.swipes.size() && c.swipes[next].at <= t)
                    character->ChangeTrack(c.swipes[next++].movement, 30.f / 150.f);
                return false;
            },
            1.0f);
        EXPECT_EQ(character->trackIndex, c.endLane);
        EXPECT_EQ(character->trackMovement, c.endMovement);
        EXPECT_FLOAT_EQ(character->trackIndexPosition, float(c.endLane));
        EXPECT_NEAR(character->transform().position().x, -20 + 20.f * c.endLane, 0.01f);
        EXPECT_EQ(Only(events, {"changeTrack", "stumble"}), c.expected);
    }
}

// Turning back at position 1.4 takes only the 0.4 of a lane still between the runner and lane 1.
TEST_F(CharacterMovement, ReversalTakesTheFractionAlreadyCovered) {
    PlaceAt(1, 100);
    const float duration = 1.0f;
    character->ChangeTrack(+1, duration);
    ASSERT_TRUE(RunUntil(
        150, [&] { return character->trackIndexPosition >= 1.4f; }, 1.f));
    const float reversedAt = character->trackIndexPosition;
    const float start = engine::Time::time();
    character->ChangeTrack(-1, duration);
    ASSERT_TRUE(RunUntil(
        150, [&] { return character->trackMovement == 0; }, 1.f));
    EXPECT_NEAR(engine::Time::time() - start, (reversedAt - 1) * duration, 1.5f * kFrame);
    EXPECT_EQ(character->trackIndex, 1);
    EXPECT_EQ(character->trackIndexTarget, 1);
    EXPECT_FLOAT_EQ(character->characterRotation, 0.f);
}

// A full jump on flat ground at speed 110: apex 20 after sqrt(8000)/200 s, landing after twice that,
// covering JumpLength(110, 20) along the track.
TEST_F(CharacterMovement, JumpHeightAndTimingOnFlatGround) {
    PlaceAt(1, 100);
    RunUntil(
        110, [] { return false; }, 0.1f);
    ASSERT_TRUE(character->characterController->isGrounded());
    const float groundY = character->transform().position().y;
    const float startZ = character->z;
    const float start = engine::Time::time();
    character->Jump();
    EXPECT_NEAR(character->verticalSpeed, std::sqrt(8000.f), 1e-3f);

    float apex = 0, apexTime = 0;
    ASSERT_TRUE(RunUntil(
        110,
        [&] {
            const float h = character->transform().position().y - groundY;
            if (h > apex) {
                apex = h;
                apexTime = engine::Time::time() - start;
            }
            return Count("landing") == 1;
        },
        2.f));
    const float landTime = engine::Time::time() - start;
    EXPECT_NEAR(apex, 20.f, 1.f);
    EXPECT_NEAR(apexTime, std::sqrt(8000.f) / 200.f, 2 * kFrame);
    EXPECT_NEAR(landTime, 2 * std::sqrt(8000.f) / 200.f, 3 * kFrame);
    EXPECT_NEAR(character->z - startZ, character->JumpLength(110, 20), 110 * 3 * kFrame);
    EXPECT_FALSE(character->isJumping);
    EXPECT_TRUE(character->IsGrounded.Value());
    EXPECT_EQ(Count("jump"), 1);
}

// Up swipes in the air after a jump: while rising nothing happens (a rising runner does not jump
// again); once falling the jump is stored and performed on landing.
TEST_F(CharacterMovement, UpSwipesInTheAirAfterAJump) {
    struct Case {
        const char* name;
        float requestAfter;  // seconds after the take-off
        bool stored;
        int jumpsAfterLanding;
    };
    // clang-format off
    const Case cases[] = {
        {"rising", 0.1f, false, 1},
        {"just past the apex", 0.5f, true, 2},
        {"falling fast", 0.8f, true, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(1, 100);
        RunUntil(
            110, [] { return false; }, 0.1f);
        character->Jump();
        const float start = engine::Time::time();
        RunUntil(
            110, [&] { return engine::Time::time() - start >= c.requestAfter; }, 2.f);
        const float speedBefore = character->verticalSpeed;
        character->Jump();
        EXPECT_EQ(character->inAirJump, c.stored);
        EXPECT_FLOAT_EQ(character->verticalSpeed, speedBefore);
        EXPECT_EQ(Count("jump"), 1);
        ASSERT_TRUE(RunUntil(
            110, [&] { return Count("landing") >= 1; }, 2.f));
        Step();
        EXPECT_EQ(Count("jump"), c.jumpsAfterLanding);
        EXPECT_FALSE(character->inAirJump);
    }
}

// Running off a raised platform: shortly after the edge the jump is still allowed (late jump); a
// little later, falling faster than 30 units per second, it is kept for the landing.
TEST_F(CharacterMovement, JumpAfterRunningOffALedge) {
    struct Case {
        const char* name;
        float after;  // seconds after leaving the platform
        bool jumpsAtOnce;
    };
    const Case cases[] = {{"0.1 s after the edge", 0.1f, true}, {"0.25 s after the edge", 0.25f, false}};
    AddBox("platform", Vector3(0, 15, 100), Vector3(200, 30, 60), "Ground");  // top at 30, ends at z 130
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(1, 100);
        character->transform().SetPosition(Vector3(0, 31, 100));
        character->characterController->Move(Vector3(0, -2, 0));
        ASSERT_TRUE(character->characterController->isGrounded());
        ASSERT_TRUE(RunUntil(
            110, [&] { return !character->characterController->isGrounded(); }, 1.f));
        const float left = engine::Time::time();
        RunUntil(
            110, [&] { return engine::Time::time() - left >= c.after; }, 1.f);
        character->Jump();
        EXPECT_EQ(Count("jump"), c.jumpsAtOnce ? 1 : 0);
        EXPECT_EQ(character->inAirJump, !c.jumpsAtOnce);
        if (c.jumpsAtOnce) {
            EXPECT_GT(character->verticalSpeed, 80.f);
        }
        ASSERT_TRUE(RunUntil(
            110, [&] { return Count("landing") >= 1; }, 3.f));
        Step();
        EXPECT_EQ(Count("jump"), 1);
    }
}

// The double-jump helmet allows one extra jump in the air, once per flight.
TEST_F(CharacterMovement, DoubleJumpHelmetGivesOneExtraJumpInTheAir) {
    engine::GameObject* holder = world().InstantiateJson(nlohmann::json::parse(R"({
        "name": "helmetHolder",
        "components": [{"type": "Helmet", "HelmetSelector": [
            {"helmType": "normal", "customSets": [{"ability": "DoubleJump"}]}]}]})"));
    Helmet* helmet = holder->GetComponent<Helmet>();
    ASSERT_NE(helmet, nullptr);
    helmet->SetupAbilitys(nullptr);
    ASSERT_TRUE(helmet->IsDoubleJump());
    helmet->isActive = true;
    character->helmet = helmet;

    PlaceAt(1, 100);
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->Jump();
    RunUntil(
        110, [] { return false; }, 0.2f);
    character->Jump();  // rising: the helmet's extra jump
    EXPECT_EQ(Count("jump"), 2);
    EXPECT_NEAR(character->verticalSpeed, std::sqrt(8000.f), 1e-3f);
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->Jump();  // still rising: nothing left
    EXPECT_EQ(Count("jump"), 2);
    ASSERT_TRUE(RunUntil(
        110, [&] { return Count("landing") >= 1; }, 3.f));
    Step();
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->Jump();
    RunUntil(
        110, [] { return false; }, 0.2f);
    character->Jump();  // a new flight: the extra jump is back
    EXPECT_EQ(Count("jump"), 4);
}

TEST_F(CharacterMovement, NoJumpInsideAnUnderpassAndRestartForgetsIt) {
    PlaceAt(1, 100);
    EnterRun();
    engine::GameObject& underpass =
        AddBox("underpass", Vector3(0, 10, 100), Vector3(60, 20, 40), "Underpass", 0, true);
    character->OnCharacterColliderEnter(*underpass.GetComponent<engine::BoxCollider>());
    ASSERT_TRUE(character->IsInsideUnderpass());
    character->Jump();
    EXPECT_EQ(Count("jump"), 0);

    // The run ends inside the underpass; the next one empties the set, so it must clear the flag too.
    character->Restart();
    EXPECT_FALSE(character->IsInsideUnderpass());
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->Jump();
    EXPECT_EQ(Count("jump"), 1);
}

// A roll squeezes both shapes until the rendering ends it after the roll clip; a jump's clip
// replacing the roll clip ends it at once.
TEST_F(CharacterMovement, RollSqueezesUntilTheRollClipEnds) {
    PlaceAt(1, 100);
    RunUntil(
        110, [] { return false; }, 0.1f);
    auto* cc = character->characterController.get();
    auto* capsule = character->characterCollider.get();
    const float standingHeight = cc->height;

    character->Roll();
    EXPECT_TRUE(character->IsRolling());
    EXPECT_TRUE(character->SqueezeCollider().Value());
    EXPECT_FLOAT_EQ(cc->height, 4.f);
    EXPECT_FLOAT_EQ(capsule->height, 4.f);
    EXPECT_FLOAT_EQ(capsule->center.y, 4.f);
    character->Roll();  // a second roll while rolling is ignored
    EXPECT_EQ(Count("roll"), 1);

    const float start = engine::Time::time();
    ASSERT_TRUE(RunUntil(
        110, [&] { return !character->IsRolling(); }, 2.f));
    EXPECT_NEAR(engine::Time::time() - start, 0.6f, 2 * kFrame);  // the authored roll clip's length
    EXPECT_FALSE(character->SqueezeCollider().Value());
    EXPECT_FLOAT_EQ(cc->height, standingHeight);
    EXPECT_TRUE(cc->isGrounded());

    character->Roll();
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->Jump();
    ASSERT_TRUE(RunUntil(
        110, [&] { return !character->IsRolling(); }, 0.2f));
}

// A roll in the air drives the runner down as fast as a jump rises (250 after a flight).
TEST_F(CharacterMovement, RollInTheAirDropsFast) {
    PlaceAt(1, 100);
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->Jump();
    RunUntil(
        110, [] { return false; }, 0.2f);
    character->Roll();
    EXPECT_NEAR(character->verticalSpeed, -std::sqrt(8000.f), 1e-3f);
    ASSERT_TRUE(RunUntil(
        110, [&] { return Count("landing") == 1; }, 1.f));
    EXPECT_TRUE(character->IsRolling());  // the landing does not cut the roll short
}

// At a standstill nothing divides by the speed: the moves still complete and stay finite.
TEST_F(CharacterMovement, MovesAtAStandstillStayFinite) {
    PlaceAt(1, 100);
    RunUntil(
        0, [] { return false; }, 0.1f);

    character->ChangeTrack(+1, 30.f / 0.f);  // the running state's length / speed at speed 0
    RunUntil(
        0, [] { return false; }, 0.1f);
    EXPECT_EQ(character->trackIndex, 2);
    EXPECT_TRUE(std::isfinite(character->x));

    character->SetIsJumpingHigher(true);
    character->Jump();
    ASSERT_TRUE(character->superShoesJump.has_value());
    RunUntil(
        0, [] { return false; }, 0.5f);
    EXPECT_TRUE(engine::IsFinite(character->transform().position()));
    EXPECT_EQ(character->JumpLength(0, 20), 0.f);

    int telehelmEnds = 0;
    character->OnTelehelmEnd.Add([&](float d, float) {
        ++telehelmEnds;
        EXPECT_TRUE(std::isfinite(d));
    });
    character->StartSequence(character->Telehelm(Vector3(20, 0, 1)));
    RunUntil(
        0, [] { return false; }, 0.1f);
    EXPECT_EQ(telehelmEnds, 1);

    EXPECT_EQ(guard->DelayToCharacter(), 0.f);
}

// The high jump rises along the authored curve to 40 above the take-off over half the z distance
// of a ballistic jump of that height, then falls under gravity.
TEST_F(CharacterMovement, SuperShoesJumpRisesAlongTheCurve) {
    PlaceAt(1, 100);
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->SetIsJumpingHigher(true);
    const float startY = character->transform().position().y;
    const float startZ = character->z;
    character->Jump();
    const float rise = character->superShoesJump->z_length;
    EXPECT_NEAR(rise, 0.5f * 2 * 110 * std::sqrt(2 * 40 * 200.f) / 200.f, 1e-3f);
    float top = 0;
    RunUntil(
        110,
        [&] {
            top = std::max(top, character->transform().position().y - startY);
            return character->z >= startZ + rise;
        },
        3.f);
    EXPECT_NEAR(top, 40.f, 1.5f);
    RunUntil(
        110, [] { return false; }, 0.1f);
    EXPECT_FALSE(character->superShoesJump.has_value());
    EXPECT_LT(character->verticalSpeed, 0.f);
}

// The lane change tells the missions how long the runner stayed in its lane, then resets that streak.
TEST_F(CharacterMovement, LaneChangeReportsTheTimeInOneLane) {
    PlaceAt(1, 100);
    MissionRecorder tasks;
    RunUntil(
        110, [] { return false; }, 2.5f);
    character->ChangeTrack(+1, 0.2f);
    EXPECT_EQ(tasks.Total(TaskTarget::StayInOneLane), 2);
    ASSERT_EQ(tasks.removals.size(), 1u);
    EXPECT_EQ(tasks.removals[0], TaskTarget::StayInOneLane);
}

// A jump from the ground that passed over a train is announced once the runner is back on the
// ground (the running state has classified the landing by then).
TEST_F(CharacterMovement, JumpOverATrainIsAnnouncedBackOnTheGround) {
    auto& run = game->gameObject().AddComponent<Running>();
    character->running = &run;
    struct Case {
        const char* name;
        const char* tagBelow;
        int announced;
    };
    const Case cases[] = {{"over a train", "HitTrain", 1},
                          {"over a moving train", "HitMovingTrain", 1},
                          {"over a low wall", "Untagged", 0}};
    float z = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A flat, 1-high solid in the middle of the jump's path, never touched.
        AddBox("below", Vector3(0, 0.5f, z + 50), Vector3(17, 1, 40), c.tagBelow, 8);
        PlaceAt(1, z);
        run.currentRunPosition = Running::RunPositions::ground;
        int announced = 0;
        const auto h = character->OnJumpOverTrain.Add([&] { ++announced; });
        RunUntil(
            110, [] { return false; }, 0.05f);
        character->Jump();
        ASSERT_TRUE(RunUntil(
            110, [&] { return Count("landing") == 1; }, 2.f));
        RunUntil(
            110, [] { return false; }, 0.1f);
        EXPECT_EQ(announced, c.announced);
        EXPECT_FALSE(character->startedJumpFromGround);
        character->OnJumpOverTrain.Remove(h);
        z += 400;
    }
}

// A high jump stopped by a solid (the runner pressed against it, z no longer advancing) ends there
// and the runner falls, instead of hanging on the curve for ever.
TEST_F(CharacterMovement, SuperShoesJumpBlockedByASolidEnds) {
    AddBox("wall", Vector3(0, 50, 160), Vector3(17, 100, 4), "HitBarrier", 8);
    PlaceAt(1, 100);
    RunUntil(
        110, [] { return false; }, 0.1f);
    character->SetIsJumpingHigher(true);
    character->Jump();
    ASSERT_TRUE(character->superShoesJump.has_value());
    ASSERT_TRUE(RunUntil(
        110, [&] { return !character->superShoesJump.has_value(); }, 1.f));
    EXPECT_LT(character->z, 158.f);  // stopped at the wall
    ASSERT_TRUE(RunUntil(
        110, [&] { return character->characterController->isGrounded(); }, 2.f));
    EXPECT_NEAR(character->transform().position().y, 0, 0.05f);
}
