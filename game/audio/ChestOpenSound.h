#pragma once
// The mystery box opening: the music ducks under it and comes back.
#include "game/audio/SoundLoop.h"

class ChestOpenSound : public SoundLoop {
    ENGINE_COMPONENT(ChestOpenSound, SoundLoop)
public:
    float chestVolume = 1.f;
    float pauseTime = 3.f;
    float fadeUpTime = 4.f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
