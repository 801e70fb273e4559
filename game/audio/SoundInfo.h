#pragma once
// One voice of the sound manager's pool: its own object (named after the clip it last loaded, "empty"
// before the first) with one audio source. While a sound plays the voice is not `available`; it frees
// itself once the clip has had time to play out, and a voice marked `destroyAfterPlay` then leaves the
// pool and goes away. The manager chooses voices; the voice only plays what it is given.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class SoundManager;

class SoundInfo : public engine::Component {
    ENGINE_COMPONENT(SoundInfo, engine::Component)
public:
    SoundInfo() { _wantsUpdate = _wantsLateUpdate = false; }

    engine::Ref<SoundManager> _manager;
    std::string _name = "empty";
    engine::Ref<engine::AudioSource> audioSource;
    bool available = true;
    bool destroyAfterPlay = false;
    int rolloff = 0;  // kept for the data: this world mixes without distance

    // Takes clip `name` (when it is not the one already held) before a play.
    void Load(const std::string& name, std::shared_ptr<const engine::AudioClip> clip);
    // Plays the held clip at `position`, volume and pitch drawn from their ranges, cutting what it played.
    void Play(const engine::Vector3& position, int rolloffMode, float minVolume, float maxVolume,
              float minPitch, float maxPitch);

    void Awake() override;

private:
    engine::Sequence PlaySound();
    engine::SequenceHandle _playing = 0;
};
