#pragma once
// A trigger prop that plays an animation, a sound and an effect when the runner reaches its volume
// (a signal arm dropping, a bird flock rising).
#include <string>

#include "game/track/TriggerO.h"

class TriggerOAnimation : public TriggerO {
    ENGINE_COMPONENT(TriggerOAnimation, TriggerO)
public:
    std::string triggerClip;
    // The sound played on trigger (a clip name; empty for none) and its volume.
    std::string triggerAudio;
    float triggerAudioVolume = 1;

    void TriggerOnEnter(engine::Collider& collider) override;
    void Load(const nlohmann::json& data) override;
};
