// The chasing guard: closing in on a stumble and dropping back, its look and sound over that
// timeline, mirroring the runner's jumps and rolls from where it runs, its clips and its catch.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "support/MissionRecorder.h"

using H = Character::StumbleHorizontalHit;
using V = Character::StumbleVerticalHit;

namespace {
constexpr float kFrame = 1.f / 60.f;
}

class Guard : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        EnterRun();
        PlaceAt(1, 100);
        guard->ShowEnemies(false);
    }
    void Stumble() {
        character->HandleStumble(Character::StumbleType::Normal, H::Center, V::Middle, "lightSignal");
    }
    void Wait(float seconds) {
        RunUntil(
            0, [] { return false; }, seconds);
    }
    bool ModelsShown() const {
        for (auto& r : guard->enemyRenderers)
            if (!r->gameObject().activeInHierarchy()) return false;
        return !guard->enemyRenderers.empty();
    }
    bool ModelsHidden() const {
        for (auto& r : guard->enemyRenderers)
            if (r->gameObject().activeInHierarchy()) return false;
        return true;
    }
    engine::AudioSource& Loop() const { return *guard->guardProximityLoop; }
};

// A stumble while the guard is far: over 0.7 s it eases from 50 to 10 and shows itself with its
// sound; when the stumble wears off (5 s) it eases back to 50 over 1.5 s, the sound fades over 3 s,
// and then it hides.
TEST_F(Guard, StumbleTimeline) {
    ASSERT_FLOAT_EQ(guard->distanceToCharacter, 50.f);
    Stumble();
    EXPECT_TRUE(ModelsShown());
    EXPECT_TRUE(Loop().isPlaying());

    struct Check {
        float at;  // seconds after the stumble
        float distance;
        float tolerance;
        bool shown;
        bool sounding;
    };
    // clang-format off
    const Check checks[] = {
        {0.35f, 30, 1.5f, true, true},      // half way, eased
        {0.75f, 10, 0.01f, true, true},     // close
        {4.9f, 10, 0.01f, true, true},      // still stumbling
        {5.0f + 0.75f, 30, 1.5f, true, true},   // half way back
        {5.0f + 1.6f, 50, 0.01f, true, true},   // far, the sound still fading
        {5.0f + 2.9f, 50, 0.01f, true, true},
        {5.0f + 3.1f, 50, 0.01f, false, false},  // faded out and hidden
    };
    // clang-format on
    float now = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << c.at << " s after the stumble");
        Wait(c.at - now);
        now = c.at;
        EXPECT_NEAR(guard->distanceToCharacter, c.distance, c.tolerance);
        EXPECT_NEAR(guard->transform().position().z, character->z - guard->distanceToCharacter, 0.01f);
        EXPECT_EQ(ModelsShown(), c.shown);
        EXPECT_EQ(ModelsHidden(), !c.shown);
        EXPECT_EQ(Loop().isPlaying(), c.sounding);
    }
}

// A second stumble while close starts no new approach; the run controller, not the guard, ends the run.
TEST_F(Guard, SecondStumbleWhileCloseStartsNoNewApproach) {
    Stumble();
    Wait(1.f);
    guard->distanceToCharacter = 12;  // would be restarted by a second approach
    Stumble();
    Wait(0.3f);
    EXPECT_FLOAT_EQ(guard->distanceToCharacter, 12.f);
    EXPECT_FALSE(guard->caught);
}

TEST_F(Guard, StaysOverADeadRunnerWhileDroppingBack) {
    Stumble();
    Wait(5.5f);
    ASSERT_FALSE(guard->closeToCharacter);
    game->isDead = true;
    Wait(3.5f);
    EXPECT_FLOAT_EQ(guard->distanceToCharacter, 50.f);
    EXPECT_TRUE(ModelsShown());
    EXPECT_FALSE(Loop().isPlaying());
}

// The guard jumps when it reaches the spot of the runner's jump: distance / speed later. A jump made
// with the guard right behind (at 10, not 10.5) counts for the missions.
TEST_F(Guard, MirrorsJumpsFromWhereItRuns) {
    struct Case {
        float distance;
        float delay;
        bool guardJumpReported;
    };
    const Case cases[] = {{10, 10.f / 110, true}, {50, 50.f / 110, false}, {10.5f, 10.5f / 110, false}};
    MissionRecorder tasks;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guard " << c.distance << " behind");
        PlaceAt(1, 100);
        RunUntil(
            110, [] { return false; }, 0.2f);
        guard->distanceToCharacter = c.distance;
        tasks.ClearRecord();
        character->Jump();
        EXPECT_EQ(tasks.Total(TaskTarget::GuardJump), c.guardJumpReported ? 1 : 0);
        const float start = engine::Time::time();
        ASSERT_TRUE(RunUntil(
            110, [&] { return guard->verticalSpeed > 30; }, 1.f));
        EXPECT_NEAR(engine::Time::time() - start, c.delay, 1.5f * kFrame);
        EXPECT_NEAR(guard->verticalSpeed, 0.7f * std::sqrt(8000.f), 200 * kFrame);
        // It rises and comes back to the ground it follows.
        const float groundY = guard->lastGroundedSmooth;
        float top = 0;
        RunUntil(
            110,
            [&] {
                top = std::max(top, guard->transform().position().y - groundY);
                return false;
            },
            1.f);
        EXPECT_NEAR(top, 0.49f * 20, 1.f);
        EXPECT_NEAR(guard->transform().position().y, guard->lastGroundedSmooth, 1e-4f);
    }
}

TEST_F(Guard, MirrorsRollsAndLaneChanges) {
    engine::Animation& anim = *guard->guardAnimation;
    guard->distanceToCharacter = 50;
    RunUntil(
        110, [] { return false; }, 0.2f);
    character->Roll();
    const float start = engine::Time::time();
    ASSERT_TRUE(RunUntil(
        110, [&] { return guard->verticalSpeed < -80; }, 1.f));
    EXPECT_NEAR(engine::Time::time() - start, 50.f / 110, 1.5f * kFrame);

    character->OnRollGuard.Invoke();  // rolling under a barrier: the guard's roll clip at once
    EXPECT_TRUE(anim.IsPlaying("Guard_roll"));

    world().random.Force(0);
    character->ChangeTrack(-1, 0.2f);
    EXPECT_TRUE(anim.IsPlaying("Guard_dodgeLeft"));

    // During the catch lane changes are ignored.
    guard->CatchPlayer(0);
    character->ChangeTrack(+1, 0.2f);
    EXPECT_FALSE(anim.IsPlaying("Guard_dodgeRight"));
}

// The catch plays the chosen set: the guard's clip, and the runner's clip announced with its offset
// (frames at 25 per second) and the wait before the revive screen. Without sets it is skipped.
TEST_F(Guard, CatchTable) {
    struct Case {
        const char* name;
        int debugSet;
        bool clearSets;
        std::string avatar;
        float time;
        float wait;
        bool caught;
    };
    // clang-format off
    const Case cases[] = {
        {"the debug set", 1, false, "caught_tackle", 8.f / 25, 3.0f, true},
        {"a debug set out of range draws one", 7, false, "caught_grab", 5.f / 25, 2.5f, true},
        {"no sets", -1, true, "", 0, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().log.Clear();
        guard->caught = false;
        guard->debugCatchAnimationToPlay = c.debugSet;
        if (c.clearSets) guard->caughtLeft.clear();
        world().random.Force(0);
        std::string avatar;
        float time = -1, wait = -1;
        const auto h = guard->OnCatchPlayer.Add([&](const std::string& a, float t, float w) {
            avatar = a;
            time = t;
            wait = w;
        });
        guard->CatchPlayer(0);
        guard->OnCatchPlayer.Remove(h);
        EXPECT_EQ(guard->caught, c.caught);
        EXPECT_EQ(avatar, c.avatar);
        if (c.caught) {
            EXPECT_FLOAT_EQ(time, c.time);
            EXPECT_FLOAT_EQ(wait, c.wait);
        } else {
            EXPECT_TRUE(world().log.Contains("no catch animation set"));
        }
    }
}

// A clip list left empty is skipped with a log line; what the clip goes with still happens.
TEST_F(Guard, EmptyClipListIsSkipped) {
    guard->defaultAnimations.jumpGuard.clear();
    guard->distanceToCharacter = 10;
    RunUntil(
        110, [] { return false; }, 0.2f);
    world().log.Clear();
    character->Jump();
    ASSERT_TRUE(RunUntil(
        110, [&] { return guard->verticalSpeed > 30; }, 0.5f));
    EXPECT_TRUE(world().log.Contains("clip list \"jumpGuard\" is empty"));
}

TEST_F(Guard, ProximityLoopPausesWithTheGame) {
    Stumble();
    Wait(1.f);
    ASSERT_TRUE(Loop().isPlaying());
    game->OnPauseChange.Invoke(true);
    EXPECT_FALSE(Loop().isPlaying());
    EXPECT_TRUE(guard->isPaused);
    game->OnPauseChange.Invoke(false);
    EXPECT_TRUE(Loop().isPlaying());
    EXPECT_FALSE(guard->isPaused);
}

// It follows the runner's lane with a short lag and never sinks below the ground it follows.
TEST_F(Guard, FollowsTheLaneWithALag) {
    character->ChangeTrack(+1, 0.2f);
    RunUntil(
        110, [] { return false; }, 0.2f);
    const float runnerX = character->transform().position().x;
    EXPECT_LT(guard->transform().position().x, runnerX);
    RunUntil(
        110, [] { return false; }, 0.6f);
    EXPECT_NEAR(guard->transform().position().x, character->transform().position().x, 0.1f);
    EXPECT_GE(guard->transform().position().y, guard->lastGroundedSmooth);
}
