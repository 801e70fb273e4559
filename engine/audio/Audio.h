#pragma once
// Audio as the game sees it: clips (mono float samples), sources on objects (clip, volume, pitch,
// loop, spatial blend, play / stop / is-playing) and a listener master volume. The world's
// AudioSystem keeps the clips, the live sources and a record of what was started, which is all the
// headless back end needs; the SDL back end mixes the live sources into the sound card.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

class AudioSource;

class AudioSystem {
public:
    float masterVolume = 1.f;  // the listener volume
    bool muted = false;

    // Clips by name: loaded on first use through the loader (a back end or the synth installs one).
    std::shared_ptr<const AudioClip> GetClip(const std::string& name);
    void AddClip(std::shared_ptr<const AudioClip> clip);
    // A name the loader can make: its entry is made now, so that its first play in a run does not
    // reach the heap (the clip itself is still loaded when first asked for).
    void Expect(const std::string& name);
    std::function<std::shared_ptr<const AudioClip>(const std::string&)> loader;

    struct PlayRecord {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        std::uint64_t frame;
    };
    // Every start of a source, for tests and the trace: the latest keepRecords at most, in room taken
    // once at the first play, so a long session's memory does not creep up as the record fills.
    std::vector<PlayRecord> played;
    std::size_t keepRecords = 1024;

    const std::vector<AudioSource*>& sources() const { return _sources; }
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void NotePlay(const AudioSource& s, std::uint64_t frame);

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        bool asked = false;  // loaded, or found missing (a miss is remembered: one warning a name)
    };
    std::map<std::string, Entry> _clips;
    std::vector<AudioSource*> _sources;
};

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    AudioSource() {
        _wantsUpdate = true;
        _wantsLateUpdate = false;
    }
    std::string clipName;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0.f;
    // The low-pass effect: when on, the mixer takes the highs off above the cutoff (muffled sound).
    bool lowPassEnabled = false;
    float lowPassCutoff = 800.f;  // Hz

    void Play();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.f);
    void Stop();
    bool isPlaying() const { return _playing; }
    // Playback position in seconds (advanced by the mixer or, headless, by real time).
    float time = 0;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One-shots started on this source, for the mixer to pick up.
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float pitch;
        float time = 0;
    };
    std::vector<OneShot>& oneShots() { return _oneShots; }
    bool mixerOwned = false;  // set by a mixer that advances `time` itself

private:
    bool _playing = false;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
