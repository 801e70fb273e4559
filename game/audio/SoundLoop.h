#pragma once
// A sound the manager selects by LoopType and starts or stops as one: the power-up loops, the jingles
// that duck the music, and the music itself. Each lives on its own child object of the manager with
// its own audio source (the clip is authored as "clip"); the helpers below are the two ways the loops
// play, so each loop component is only its authored fields and its choice of helper.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundLoop : public engine::Component {
    ENGINE_COMPONENT(SoundLoop, engine::Component)
public:
    SoundLoop() { _wantsUpdate = _wantsLateUpdate = false; }

    virtual void Play() = 0;
    // Stops the source if it is playing.
    virtual void Stop();

    std::string clip;
    engine::AudioSource* source() const { return _source.get(); }

    void Load(const nlohmann::json& data) override;

protected:
    // Finds or adds the source on this object and sets it up (the clip loads on first play).
    void SetUpSource(bool looping, float spatialBlend);
    // A looping sound at `volume` with a new pitch drawn from [minPitch, maxPitch].
    void PlayLooping(float volume, float minPitch, float maxPitch);
    // A one-shot at `volume` that ducks the music: silent for `pauseTime`, back over `fadeUpTime`.
    void PlayJingle(float volume, float fadeUpTime, float pauseTime);

    // The source, holding the clip named by `clip` (which may have been set after it was made).
    engine::AudioSource* Prepared();

private:
    engine::Ref<engine::AudioSource> _source;
};
