#pragma once
// A runner on flat ground in a headless world, without a track: the character and the guard are
// built from their templates (the nested power-up and statistics templates left out, so only this
// subsystem is under test), and the run controller is switched off, so a test sets the speed itself
// and a small driver does what the running state does each frame (gravity, forward motion, the stored
// jump). Every event of the character is written to `events` as a short text.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/run/Character.h"
#include "game/run/CharacterState.h"
#include "support/WorldFixture.h"

class FollowingGuard;
class Game;

// The running state's per-frame steps, without its camera and track work (and its ground
// classification of the air, when the test adds a running state).
class RunDriver : public engine::Component {
    ENGINE_COMPONENT(RunDriver, engine::Component)
public:
    bool on = false;
    void Update() override;
};

// A movement state that only records the critical hits it is given.
class RecordingState : public CharacterState {
    ENGINE_COMPONENT(RecordingState, CharacterState)
public:
    int criticalHits = 0;
    bool lastShake = false;
    void HandleCriticalHit(bool isShake) override {
        ++criticalHits;
        lastShake = isShake;
    }
};

class CharacterFixture : public WorldFixture {
protected:
    void SetUp() override;

    // A box collider object at a world centre with a world size.
    engine::GameObject& AddBox(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                               const std::string& tag = "Untagged", int layer = 0, bool trigger = false);
    // Puts the runner on the ground in `lane` at distance `z`, with no stumble running.
    void PlaceAt(int lane, float z);
    // Runs with the driver at `speed` until the condition holds; false after maxSeconds.
    bool RunUntil(float speed, const std::function<bool()>& condition, float maxSeconds);
    // Makes a recording state the active one, in a run.
    RecordingState& EnterRun();
    int Count(const std::string& event) const;

    Character* character = nullptr;
    FollowingGuard* guard = nullptr;
    Game* game = nullptr;
    RunDriver* driver = nullptr;
    std::vector<std::string> events;
};

const char* Name(Character::StumbleType v);
const char* Name(Character::StumbleHorizontalHit v);
const char* Name(Character::StumbleVerticalHit v);
const char* Name(Character::CriticalHitType v);
const char* Name(Character::ObstacleType v);
