#pragma once
// The jingle of an unlocked character or item: the music ducks under it and comes back.
#include "game/audio/SoundLoop.h"

class UnlockSound : public SoundLoop {
    ENGINE_COMPONENT(UnlockSound, SoundLoop)
public:
    float unlockSoundVolume = 1.f;
    float pauseTime = 3.f;
    float fadeUpTime = 4.f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
