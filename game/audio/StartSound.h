#pragma once
// The jingle of a run's start: the music ducks under it and comes back.
#include "game/audio/SoundLoop.h"

class StartSound : public SoundLoop {
    ENGINE_COMPONENT(StartSound, SoundLoop)
public:
    float startVolume = 1.f;
    float startPuseTime = 1.f;
    float startFadeUpTime = 2.f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
