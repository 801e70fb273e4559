// Stumbles over time: the decay, the second stumble that ends the run 0.2 s later, the start-of-run
// stumble, the flight states that ignore stumbles, and the revive.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/app/Layers.h"
#include "game/run/Flypack.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"

using engine::Vector3;
using H = Character::StumbleHorizontalHit;
using V = Character::StumbleVerticalHit;

namespace {
constexpr float kFrame = 1.f / 60.f;
}

class CharacterStumble : public CharacterFixture {
protected:
    void Stumble() {
        character->HandleStumble(Character::StumbleType::Normal, H::Center, V::Middle, "lightSignal");
    }
    void Wait(float seconds) {
        RunUntil(
            0, [] { return false; }, seconds);
    }
};

TEST_F(CharacterStumble, StumbleWearsOffAfterTheDecayTime) {
    auto& state = EnterRun();
    PlaceAt(1, 100);
    Stumble();
    EXPECT_TRUE(character->IsStumbling());
    EXPECT_TRUE(guard->closeToCharacter);
    Wait(4.9f);
    EXPECT_TRUE(character->IsStumbling());
    Wait(0.15f);
    EXPECT_FALSE(character->IsStumbling());
    EXPECT_FALSE(guard->closeToCharacter);  // dropping back
    EXPECT_EQ(state.criticalHits, 0);
}

// Whether a run survives a second stumble depends only on whether the first has worn off.
TEST_F(CharacterStumble, SecondStumbleTable) {
    struct Case {
        const char* name;
        float secondAfter;  // seconds after the first stumble
        bool ends;
    };
    // clang-format off
    const Case cases[] = {
        {"at once", 0, true},
        {"after 2 s", 2, true},
        {"just before it wears off", 4.9f, true},
        {"after it wore off", 5.2f, false},
    };
    // clang-format on
    auto& state = EnterRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(1, 100);
        state.criticalHits = 0;
        game->currentSpeed = 300;
        Stumble();
        Wait(c.secondAfter);
        Stumble();
        if (c.ends) {
            EXPECT_EQ(game->currentSpeed, game->speed.min);  // the stumble death slows down at once
        }
        Wait(0.2f - 2 * kFrame);
        EXPECT_EQ(state.criticalHits, 0);
        Wait(3 * kFrame);
        EXPECT_EQ(state.criticalHits, c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_TRUE(state.lastShake);
        }
    }
}

// One corner contact on a bounce-only solid while moving into it stumbles twice: fatal on its own.
TEST_F(CharacterStumble, OneCornerContactOnABounceSolidCanEndTheRun) {
    auto& state = EnterRun();
    PlaceAt(1, 100);
    character->ForceChangeTrack(+1, 1.f);
    Wait(0.2f);
    engine::GameObject& box = AddBox("barrier", character->transform().position() + Vector3(9.5f, 8, 3),
                                     Vector3(17, 16, 4), "HitBarrier", Layers::kHitBounceOnly);
    character->OnCharacterColliderEnter(*box.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(Count("stumble Normal Center Lower barrier"), 1);
    EXPECT_EQ(Count("stumble Normal LeftCorner Middle barrier"), 1);
    world().DestroyImmediate(box);
    Wait(0.25f);
    EXPECT_EQ(state.criticalHits, 1);
}

// Every run starts with the guard at the heels: the start stumble runs its timer without announcing
// a stumble, so a runner who ended the last run stumbling is not killed by the next start.
TEST_F(CharacterStumble, StartOfRunStumble) {
    auto& state = EnterRun();
    PlaceAt(1, 100);
    character->isStumbling = true;  // the last run ended in a stumble
    events.clear();
    character->Restart();
    EXPECT_TRUE(character->IsStumbling());
    EXPECT_EQ(Count("stumble Normal Center Middle lightSignal") + int(events.size()), 0);
    EXPECT_TRUE(guard->closeToCharacter);
    EXPECT_FLOAT_EQ(guard->distanceToCharacter, guard->distanceToCharacterMin);
    Wait(0.5f);
    EXPECT_EQ(state.criticalHits, 0);

    // A stumble in the first seconds of a run is the second one.
    Stumble();
    Wait(0.25f);
    EXPECT_EQ(state.criticalHits, 1);

    character->Restart();
    Wait(5.1f);
    EXPECT_FALSE(character->IsStumbling());
    EXPECT_FALSE(guard->closeToCharacter);
}

// The stumble's timer lives on the guard: the lane changes that stop the character's own
// sequences do not cancel it.
TEST_F(CharacterStumble, LaneChangesDoNotCancelTheDecay) {
    EnterRun();
    PlaceAt(1, 100);
    Stumble();
    for (int i = 0; i < 5; ++i) {
        character->ChangeTrack(i % 2 ? -1 : +1, 0.2f);
        Wait(0.5f);
    }
    Wait(2.6f);
    EXPECT_FALSE(character->IsStumbling());
}

// In the jetpack state stumble triggers change nothing and crashes do not end the run.
TEST_F(CharacterStumble, JetpackIgnoresStumbles) {
    EnterRun();
    auto& flypack = game->gameObject().AddComponent<Flypack>();
    game->flypack = &flypack;
    game->ChangeState(&flypack, engine::Sequence{});
    ASSERT_TRUE(game->IsInFlypackMode());
    PlaceAt(1, 100);
    Stumble();
    Stumble();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(character->IsStumbling());
    EXPECT_FALSE(guard->closeToCharacter);
    Wait(0.3f);
    EXPECT_FALSE(game->isDead);
}

TEST_F(CharacterStumble, ReviveEndsTheStumbleAndTheCharactersSequences) {
    EnterRun();
    PlaceAt(1, 100);
    Stumble();
    character->ChangeTrack(+1, 1.f);
    Wait(0.3f);
    ASSERT_EQ(character->trackMovement, 1);
    character->HandleRevive();
    EXPECT_FALSE(character->IsStumbling());
    EXPECT_FALSE(guard->closeToCharacter);
    const float position = character->trackIndexPosition;
    Wait(0.3f);
    EXPECT_FLOAT_EQ(character->trackIndexPosition, position);  // the lane change was stopped
}
