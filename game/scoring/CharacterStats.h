#pragma once
// Sits beside the character and turns what the character does or suffers (lane changes, jumps,
// rolls, obstacles passed, crashes, stumbles) into run statistics. The character only raises its
// events; this listener owns the mapping, so movement and collision code never touch the counters.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/TaskTarget.h"
#include "game/run/Character.h"

class CharacterStats : public engine::Component {
    ENGINE_COMPONENT(CharacterStats, engine::Component)
public:
    engine::Ref<::Character> character;

    // The bump mission a stumble against a collider of this name reports; none for the track's
    // edge ("side") and plain "collider" hits.
    static std::optional<TaskTarget> StumbleTarget(const std::string& colliderName);

    void HandleChangeTrack();
    void HandleJump();
    void HandleJumpOverTrain();
    void HandleRoll();
    void HandlePassedObstacle(Character::ObstacleType type);
    void HandleCriticalHit(Character::CriticalHitType type);
    void HandleStumble(const std::string& colliderName);

    void Start() override;
    void OnDestroy() override;

private:
    engine::EventHandle _track = 0, _jump = 0, _roll = 0, _passed = 0, _overTrain = 0, _critical = 0,
                        _stumble = 0;
};
