#pragma once
// The coin magnet's hum: a loop at a new pitch each time it starts.
#include "game/audio/SoundLoop.h"

class MagnetLoop : public SoundLoop {
    ENGINE_COMPONENT(MagnetLoop, SoundLoop)
public:
    float magnetVolume = 0.4f;
    float magnetMinPitch = 0.8f;
    float magnetMaxPitch = 1.1f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
