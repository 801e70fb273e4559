#pragma once

#include <vector>

#include "engine/audio/mixer/Mixer.h"

namespace engine {
struct AudioClip;
class AudioSource;
class AudioSystem;
}  // namespace engine

namespace engine::audio {

// Keeps the mixer's voices in step with the world's AudioSources once a
// frame: a source that started (or restarted, or changed clip) gets a voice,
// volume, pitch and loop follow the source, a stopped, disabled or vanished source
// loses its voice, a finished one-shot clip stops its source, queued
// one-shots are started and the listener volume becomes the master volume.
// The sources stay the game's single truth; the mixer only mirrors them, and
// owns their play position while it does.
class SourceMixer {
public:
    explicit SourceMixer(Mixer& mixer) : _mixer(mixer) {}
    ~SourceMixer();

    void Sync(AudioSystem& audio);
    // Silences every voice started through this object.
    void Release(AudioSystem& audio);

private:
    struct Link {
        AudioSource* source = nullptr;
        const AudioClip* clip = nullptr;
        Mixer::VoiceId voice = 0;
        float time = 0;  // what Sync last wrote to the source
    };
    static bool Listed(const AudioSystem& audio, const AudioSource* source);
    Link* Find(AudioSource* source);
    void Start(Link& link, AudioSource& source);

    Mixer& _mixer;
    std::vector<Link> _links;
};

}  // namespace engine::audio
