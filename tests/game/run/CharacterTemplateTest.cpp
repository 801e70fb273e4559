// The authored runner and guard: they load cleanly, carry the parts the code looks for, name only
// clips that exist, and have shapes that keep the roll and the contacts working.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/app/Layers.h"
#include "game/run/Character.h"
#include "game/run/CharacterRendering.h"
#include "game/run/FollowingGuard.h"
#include "game/track/OnTriggerObject.h"
#include "support/WorldFixture.h"

class CharacterTemplates : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::audio::SoundLibrary::Install(world());
        runner = world().Instantiate("Prefabs/Character");
        guardObject = world().Instantiate("Prefabs/Guard");
        ASSERT_NE(runner, nullptr);
        ASSERT_NE(guardObject, nullptr);
        character = runner->GetComponent<Character>();
        guard = guardObject->GetComponent<FollowingGuard>();
        ASSERT_NE(character, nullptr);
        ASSERT_NE(guard, nullptr);
        character->Initialize();
        Step();
    }
    engine::GameObject* runner = nullptr;
    engine::GameObject* guardObject = nullptr;
    Character* character = nullptr;
    FollowingGuard* guard = nullptr;
};

TEST_F(CharacterTemplates, LoadWithoutComplaintAndCarryTheirParts) {
    for (const auto& e : world().log.Entries()) ADD_FAILURE() << "logged: " << e.message;
    EXPECT_EQ(runner->tag, "Player");
    EXPECT_EQ(runner->layer, Layers::kCharacter);
    ASSERT_TRUE(character->characterController);
    ASSERT_TRUE(character->characterCollider);
    EXPECT_TRUE(character->characterCollider->isTrigger);
    EXPECT_TRUE(character->characterColliderTrigger);
    EXPECT_TRUE(character->characterModel);
    EXPECT_TRUE(character->characterRendering);
    EXPECT_TRUE(character->helmetCrashParticleSystem);
    EXPECT_TRUE(character->CharacterPickupParticleSystem);
    EXPECT_NE(runner->GetComponent<engine::Rigidbody>(),
              nullptr);  // one body: its parts never touch each other
    EXPECT_TRUE(guard->guardAnimation);
    EXPECT_TRUE(guard->guardProximityLoop);
    EXPECT_EQ(guard->enemies.size(), 2u);
    EXPECT_FALSE(guard->enemyRenderers.empty());
    ASSERT_TRUE(guard->guardProximityLoop->loop);
    guard->guardProximityLoop->Play();
    EXPECT_TRUE(guard->guardProximityLoop->isPlaying());  // the clip exists
}

TEST_F(CharacterTemplates, EveryNamedClipExists) {
    const CharacterRendering& r = *character->characterRendering;
    engine::Animation& runnerClips = *r.characterAnimation;
    // clang-format off
    std::vector<std::pair<const char*, const std::vector<std::string>*>> runnerLists = {
        {"jumpClips", &r.jumpClips},           {"rollClips", &r.rollClips},
        {"dodgeLeftClips", &r.dodgeLeftClips}, {"dodgeRightClips", &r.dodgeRightClips},
        {"stumbleClips", &r.stumbleClips},     {"stumbleLeftClips", &r.stumbleLeftClips},
        {"stumbleRightClips", &r.stumbleRightClips}, {"stumbleBushClips", &r.stumbleBushClips},
        {"hitByTrainClips", &r.hitByTrainClips}, {"fallIntoWaterClips", &r.fallIntoWaterClips},
        {"deathClips", &r.deathClips},
    };
    // clang-format on
    for (auto& [name, list] : runnerLists) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(list->empty());
        for (const auto& clip : *list) EXPECT_TRUE(runnerClips.HasClip(clip)) << clip;
    }
    // Clips other parts of the run play on the runner by name.
    for (const char* clip : {"run", "introRun", "stumble", "idle", "idleLookAround", "idleStretch"})
        EXPECT_TRUE(runnerClips.HasClip(clip)) << clip;

    const auto& d = guard->defaultAnimations;
    engine::Animation& guardClips = *guard->guardAnimation;
    // clang-format off
    std::vector<std::pair<const char*, const std::vector<std::string>*>> guardLists = {
        {"introGuard", &d.introGuard},         {"runGuard", &d.runGuard},
        {"jumpGuard", &d.jumpGuard},           {"dodgeLeftGuard", &d.dodgeLeftGuard},
        {"dodgeRigthGuard", &d.dodgeRigthGuard}, {"rollGuard", &d.rollGuard},
        {"catchupGuard", &d.catchupGuard},
    };
    // clang-format on
    for (auto& [name, list] : guardLists) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(list->empty());
        for (const auto& clip : *list) EXPECT_TRUE(guardClips.HasClip(clip)) << clip;
    }
    for (const char* clip : {"Guard_Run", "Guard_death_moving", "FallIntoWater"})
        EXPECT_TRUE(guardClips.HasClip(clip)) << clip;
    ASSERT_FALSE(guard->caughtLeft.empty());
    for (const auto& set : guard->caughtLeft) {
        EXPECT_TRUE(runnerClips.HasClip(set.avatar)) << set.avatar;
        EXPECT_TRUE(guardClips.HasClip(set.guard)) << set.guard;
    }
}

// The shapes the movement and the contact sorting rely on.
TEST_F(CharacterTemplates, ShapesFitTheRollAndTheContacts) {
    const engine::CharacterController& cc = *character->characterController;
    const engine::CapsuleCollider& capsule = *character->characterCollider;
    // The trigger reaches further than the mover, so it touches a solid before the mover stops at it.
    EXPECT_GT(capsule.radius, cc.radius);
    EXPECT_GE(capsule.height, cc.height);
    // Squeezed to height 4 the mover must not reach below the feet (it would start inside the ground
    // and drop through it): its width 2r has to fit the 4 units.
    EXPECT_LE(2 * cc.radius, 4.f);
    character->SqueezeCollider().Add(this);
    const engine::Bounds squeezed = character->characterController->bounds();
    EXPECT_NEAR(squeezed.min.y, runner->transform().position().y, 1e-3f);
    EXPECT_LE(character->characterCollider->bounds().max.y - runner->transform().position().y, 8.f);
    character->SqueezeCollider().Remove(this);
    EXPECT_FLOAT_EQ(character->characterController->height, cc.height);
}

// A bad curve key costs that key only: the authored tuning after it still loads, and the authored
// tangents are honoured (the shoes' rise is the authored one, not a smoothed copy).
class CharacterFields : public WorldFixture {};

TEST_F(CharacterFields, ABadCurveKeyLosesNothingElse) {
    const nlohmann::json description = {{"name", "Runner"},
                                        {"components",
                                         {{{"type", "Character"},
                                           {"glideVerticalSpeed", {{0, 0, 1, 1}, {"bad"}, {1, 1, 1, 1}}},
                                           {"superSneakersJumpCurve", {{0, 0, 0, 0}, {1, 1, 4, 4}}},
                                           {"jumpHeightNormal", 33}}}}};
    engine::GameObject* runner = world().InstantiateJson(description, nullptr, "Prefabs/TestRunner");
    ASSERT_NE(runner, nullptr);
    const Character& c = *runner->GetComponent<Character>();
    EXPECT_EQ(c.jumpHeightNormal, 33);
    EXPECT_EQ(c.glideVerticalSpeed.length(), 2);
    EXPECT_NEAR(c.glideVerticalSpeed.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(c.superSneakersJumpCurve.Evaluate(0.5f), 0, 1e-5f);
    ASSERT_EQ(world().log.Count(engine::Log::Level::Warning), 1);
    EXPECT_TRUE(
        world().log.Contains("Template \"Prefabs/TestRunner\", object \"Runner\", component Character, field "
                             "\"glideVerticalSpeed\": curve key 1"));
}
