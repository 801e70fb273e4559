#pragma once
// The background music: one looping track that plays for the whole game and only changes its volume
// and its low-pass effect. In a run it is clear at `ingameMusicVolume`; on the menu (after the first
// run has started) it is muffled at `menuMusicVolume`. The first Play() after start-up leaves the
// music running, so the intro does not restart a track already heard on the menu. A jingle ducks the
// music with MusicFader; one fader runs at a time.
#include "game/audio/SoundLoop.h"

class IngameLoop : public SoundLoop {
    ENGINE_COMPONENT(IngameLoop, SoundLoop)
public:
    IngameLoop() { clip = "ingame"; }

    float menuMusicVolume = 0.3f;
    float ingameMusicVolume = 0.3f;
    float fadeDownTime = 0.5f;
    bool hasPlayedIntro = false;
    float lowPassCutoff = 700.f;  // Hz of the muffled menu music

    // Clear music at the run's volume; restarts the track except on the first call.
    void Play() override;
    // Muffled music at the menu's volume (once a run has started); the music never stops.
    void Stop() override;
    // Ducks the music: down to silence over `fadeDownTime`, `pauseTime` seconds of silence, then up
    // to `ingameMusicVolume` over `fadeupTime`.
    engine::Sequence MusicFader(float fadeupTime, float pauseTime);
    // Starts MusicFader, ending the one that was running.
    void StartMusicFader(float fadeupTime, float pauseTime);
    bool muffled() const;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;

private:
    void SetVolume(float volume);
    void SetMuffled(bool on);
    engine::SequenceHandle _fader = 0;
};
