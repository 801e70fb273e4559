#pragma once
// The revive jingle: the music ducks under it and comes back.
#include "game/audio/SoundLoop.h"

class ReviveLoop : public SoundLoop {
    ENGINE_COMPONENT(ReviveLoop, SoundLoop)
public:
    float reviveVolume = 1.f;
    float revivePauseTime = 1.f;
    float reviveFadeUpTime = 2.f;

    void Play() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
