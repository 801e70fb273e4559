#pragma once
// The mystery box showing its reward: the music ducks under it and comes back.
#include "game/audio/SoundLoop.h"

class ChestShowSound : public SoundLoop {
    ENGINE_COMPONENT(ChestShowSound, SoundLoop)
public:
    float chestRewardVolume = 1.f;
    float pauseTime = 3.f;
    float fadeUpTime = 4.f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
