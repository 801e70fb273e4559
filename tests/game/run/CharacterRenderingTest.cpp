// The runner's clips: which clip each event of the character plays, the roll that ends with its clip
// (or without one), and the slide of a runner hit by a train.
#include <gtest/gtest.h>

#include <functional>

#include "CharacterFixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "game/run/CharacterCamera.h"
#include "game/run/CharacterRendering.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"

using engine::Vector3;
using H = Character::StumbleHorizontalHit;
using V = Character::StumbleVerticalHit;
using T = Character::StumbleType;

class CharacterRenderingClips : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        EnterRun();
        PlaceAt(1, 100);
        rendering = CharacterRendering::Instance();
        anim = rendering ? rendering->characterAnimation.get() : nullptr;
    }
    CharacterRendering* rendering = nullptr;
    engine::Animation* anim = nullptr;
};

TEST_F(CharacterRenderingClips, EventToClipTable) {
    ASSERT_NE(anim, nullptr);
    struct Case {
        const char* name;
        std::function<void(Character&)> raise;
        const char* clip;  // expected playing afterwards; "" = nothing new
    };
    // clang-format off
    const Case cases[] = {
        {"jump", [](Character& c) { c.OnJump.Invoke(); }, "jump"},
        {"roll", [](Character& c) { c.OnRoll.Invoke(); }, "roll"},
        {"landing", [](Character& c) { c.OnLanding.Invoke(c.transform()); }, "run"},
        {"lane change left", [](Character& c) { c.OnChangeTrack.Invoke(Character::OnChangeTrackDirection::Left); },
         "dodgeLeft"},
        {"stumble on the left", [](Character& c) { c.OnStumble.Invoke(T::Normal, H::Left, V::Middle, "train"); },
         "stumble_left"},
        {"stumble at a right corner",
         [](Character& c) { c.OnStumble.Invoke(T::Normal, H::RightCorner, V::Middle, "barrier"); }, "stumble_right"},
        {"stumble head-on", [](Character& c) { c.OnStumble.Invoke(T::Normal, H::Center, V::Lower, "barrier"); },
         "stumble"},
        {"stumble in a bush", [](Character& c) { c.OnStumble.Invoke(T::Bush, H::Center, V::Lower, "bush"); },
         "stumble_bush"},
        {"hit by a train", [](Character& c) { c.OnHitByTrain.Invoke(); }, "hit_moving"},
        {"fall into water", [](Character& c) { c.OnFallIntoWater.Invoke(); }, "fall_water"},
        {"crash into a barrier", [](Character& c) { c.OnCriticalHit.Invoke(Character::CriticalHitType::Barrier); },
         "death"},
        {"helmet takes the hit", [](Character& c) { c.OnJumpIfHitByTrain.Invoke(); }, "jump"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->Stop();
        world().random.Force(0);  // the first clip of each list
        c.raise(*character);
        EXPECT_TRUE(anim->IsPlaying(c.clip));
        character->EndRoll();
    }
}

TEST_F(CharacterRenderingClips, NoDeathClipWhileTheHelmetHolds) {
    anim->Stop();
    character->immuneToCriticalHit = true;
    character->OnCriticalHit.Invoke(Character::CriticalHitType::Train);
    EXPECT_FALSE(anim->IsPlaying("death"));
    EXPECT_FALSE(anim->IsPlaying("death_back"));
}

TEST_F(CharacterRenderingClips, GuardsCatchPlaysTheRunnersClipAtItsOffset) {
    guard->debugCatchAnimationToPlay = 0;
    guard->CatchPlayer(0);
    ASSERT_TRUE(anim->IsPlaying("caught_grab"));
    EXPECT_FLOAT_EQ(anim->GetState("caught_grab")->time, 5.f / 25);
}

// Without a roll clip the roll still ends (after the fallback length), with a log line.
TEST_F(CharacterRenderingClips, RollWithoutAClipStillEnds) {
    rendering->rollClips.clear();
    world().log.Clear();
    character->Roll();
    EXPECT_TRUE(world().log.Contains("clip list \"rollClips\" is empty"));
    RunUntil(
        110, [] { return false; }, rendering->rollFallbackLength - 0.05f);
    EXPECT_TRUE(character->IsRolling());
    RunUntil(
        110, [] { return false; }, 0.1f);
    EXPECT_FALSE(character->IsRolling());
    EXPECT_FALSE(character->SqueezeCollider().Value());
}

// Hit by a moving train, the runner slides over 0.5 s towards the camera's x and 33 below its height.
TEST_F(CharacterRenderingClips, HitByATrainSlidesTowardsTheCamera) {
    engine::GameObject& rig = world().CreateObject("cameraRig");
    auto& cam = rig.AddComponent<CharacterCamera>();
    cam.position = Vector3(30, 50, 60);
    Step();
    driver->on = false;  // the crash ended the running state
    character->OnHitByTrain.Invoke();
    StepSeconds(0.6f);
    const Vector3 p = character->transform().position();
    EXPECT_NEAR(p.x, 30, 0.5f);
    EXPECT_NEAR(p.y, 50 - 33, 0.5f);
    EXPECT_NEAR(p.z, 100, 0.5f);
}
