/*
 * Listens to the character's events and turns them into writes on the shared GameStats. Start
 * subscribes one handler per event and keeps the handles, which OnDestroy uses to unsubscribe.
 * Where a counter has a write hook, raising it also reports to the missions. Stumbles have no
 * counter here and go straight to TasksManager.
 */
#include "game/scoring/CharacterStats.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/data/TasksManager.h"
#include "game/scoring/GameStats.h"

ENGINE_REGISTER_COMPONENT(CharacterStats);

// Names are matched exactly, case included. The last return is a catch-all: an unlisted name, even
// an empty one, counts as a bump into a train, so a new kind of obstacle needs its own line here.
std::optional<TaskTarget> CharacterStats::StumbleTarget(const std::string& name) {
    if (name == "lightSignal") return TaskTarget::BumpLightSignal;
    if (name == "bush" || name == "powerbox") return TaskTarget::BumpBush;
    if (name == "side" || name == "collider") return std::nullopt;
    if (name == "blocker_jump" || name == "blocker_roll" || name == "blocker_standard")
        return TaskTarget::BumpBarrier;
    return TaskTarget::BumpTrain;
}

void CharacterStats::Start() {
    // A character set beforehand wins, then one among the parents, then the global instance. With
    // none of them nothing is subscribed.
    if (!character) character = gameObject().GetComponentInParent<Character>();
    if (!character) character = Character::Instance();
    Character* c = character.get();
    if (!c) return;
    _track = c->OnChangeTrack.Add([this](Character::OnChangeTrackDirection) { HandleChangeTrack(); });
    _jump = c->OnJump.Add([this] { HandleJump(); });
    _roll = c->OnRoll.Add([this] { HandleRoll(); });
    _passed = c->OnPassedObstacle.Add([this](Character::ObstacleType t) { HandlePassedObstacle(t); });
    _overTrain = c->OnJumpOverTrain.Add([this] { HandleJumpOverTrain(); });
    _critical = c->OnCriticalHit.Add([this](Character::CriticalHitType t) { HandleCriticalHit(t); });
    _stumble = c->OnStumble.Add([this](Character::StumbleType, Character::StumbleHorizontalHit,
                                       Character::StumbleVerticalHit,
                                       const std::string& name) { HandleStumble(name); });
}

// The subscribed lambdas capture this, so they have to be removed before the component goes away.
void CharacterStats::OnDestroy() {
    Character* c = character.get();
    if (!c) return;
    c->OnChangeTrack.Remove(_track);
    c->OnJump.Remove(_jump);
    c->OnRoll.Remove(_roll);
    c->OnPassedObstacle.Remove(_passed);
    c->OnJumpOverTrain.Remove(_overTrain);
    c->OnCriticalHit.Remove(_critical);
    c->OnStumble.Remove(_stumble);
}

void CharacterStats::HandleChangeTrack() { ++GameStats::Instance().trackChanges; }

void CharacterStats::HandleJump() { ++GameStats::Instance().jumps; }

void CharacterStats::HandleJumpOverTrain() { ++GameStats::Instance().jumpsOverTrains; }

void CharacterStats::HandleRoll() {
    GameStats& stats = GameStats::Instance();
    ++stats.rolls;
    // Lanes run from 0 on the left to 2 on the right, and a roll without a character counts for
    // the centre. Another index raises only the total.
    const int lane = character ? character->trackIndex : 1;
    switch (lane) {
        case 0: ++stats.rollsLeftTrack; break;
        case 1: ++stats.rollsCenterTrack; break;
        case 2: ++stats.rollsRightTrack; break;
        default: break;
    }
}

void CharacterStats::HandlePassedObstacle(Character::ObstacleType type) {
    GameStats& stats = GameStats::Instance();
    switch (type) {
        // A high barrier raises both counters, so it also advances the missions fed by
        // jumpBarrier.
        case Character::ObstacleType::JumpHighBarrier:
            ++stats.jumpBarrier;
            ++stats.jumpHighBarrier;
            break;
        case Character::ObstacleType::JumpTrain: ++stats.jumpsOverTrains; break;
        case Character::ObstacleType::RollBarrier: ++stats.dodgeBarrier; break;
        case Character::ObstacleType::JumpBarrier: ++stats.jumpBarrier; break;
        default: break;
    }
}

void CharacterStats::HandleCriticalHit(Character::CriticalHitType type) {
    GameStats& stats = GameStats::Instance();
    switch (type) {
        case Character::CriticalHitType::Train: ++stats.trainHit; break;
        case Character::CriticalHitType::Barrier: ++stats.barrierHit; break;
        // The hook of movingTrainHit reports CrashTrains itself; raising trainHit as well would
        // report one crash twice.
        case Character::CriticalHitType::MovingTrain: ++stats.movingTrainHit; break;
        case Character::CriticalHitType::FallIntoWater: ++stats.fallIntoWater; break;
        default: break;
    }
}

void CharacterStats::HandleStumble(const std::string& colliderName) {
    if (auto target = StumbleTarget(colliderName)) TasksManager::Instance().PlayerDidThis(*target, 1, -1);
}
