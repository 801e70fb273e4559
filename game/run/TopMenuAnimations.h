#pragma once
// The character's idle life on the menu stage: a looping idle clip, with one of the "rummage" clips
// (looking around, checking the phone, ...) played now and then at random intervals. It is switched
// on when the menu stage is set up and off when a run's intro starts, and does nothing in between.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

class TopMenuAnimations : public engine::Component {
    ENGINE_COMPONENT(TopMenuAnimations, engine::Component)
public:
    std::string idleAnimation = "idle";
    std::vector<std::string> rummageAnimations{"idleLookAround", "idleStretch"};
    float minRummageDelay = 4;
    float maxRummageDelay = 9;

    void StartPlayIdleRummagesAnimation();
    void StopPlayIdleRummagesAnimation();
    bool isPlaying() const { return _playing; }

    void Load(const nlohmann::json& data) override;
    void Update() override;

private:
    engine::Animation* CharacterAnimation() const;
    void ScheduleNext();

    bool _playing = false;
    float _nextRummage = 0;
};
