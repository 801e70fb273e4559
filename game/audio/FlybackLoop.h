#pragma once
// The jetpack's engine: a loop at a new pitch each time it starts.
#include "game/audio/SoundLoop.h"

class FlybackLoop : public SoundLoop {
    ENGINE_COMPONENT(FlybackLoop, SoundLoop)
public:
    float flypackVolume = 0.4f;
    float flypackMinPitch = 0.8f;
    float flypackMaxPitch = 1.1f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
