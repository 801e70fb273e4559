#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

// The software mixer of the windowed back end: a fixed set of voices, each
// playing one clip's mono samples at its own volume and pitch, optionally
// looping, summed under a master volume. It is pulled from the main thread
// (the back end asks for as many samples as the device queue is short of, or
// as the frame lasted when there is no device), so voices are changed and
// mixed on one thread with no locks, and a capture of the output is exactly
// what was heard. The voice array is fixed so steady play allocates nothing.
class Mixer {
public:
    // The biquad of one voice (the usual cookbook low-pass, Q = 1/sqrt 2) and its history.
    struct LowPassFilter {
        float cutoff = 0;  // 0: bypassed
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void Set(float cutoffHz, int sampleRate);
        float Step(float x) {
            const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    using Samples = std::shared_ptr<const std::vector<float>>;
    using VoiceId = uint32_t;  // 0 names no voice

    explicit Mixer(int sampleRate = 44100, int voiceCount = 32);

    // Starts a clip and returns its voice. With every voice busy the oldest
    // one-shot voice is cut (a loop is cut only when nothing else is playing).
    // `clipRate` is the clip's sample rate (0: the mixer's own).
    VoiceId Play(Samples samples, float volume, float pitch, bool loop, int clipRate = 0);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    // A second-order low-pass on the voice above `cutoffHz`; 0 (or less) bypasses it.
    void SetLowPass(VoiceId id, float cutoffHz);
    float LowPass(VoiceId id) const;
    // Playback position in seconds of clip time, 0 for a voice that is gone.
    float Time(VoiceId id) const;

    void SetMasterVolume(float volume);
    float MasterVolume() const { return _master; }
    int SampleRate() const { return _sampleRate; }
    int PlayingCount() const;

    // Adds the next `frames` samples of every playing voice into `out`
    // (overwritten), then advances the voices.
    void Mix(float* out, int frames);
    void Mix(int16_t* out, int frames);

private:
    struct Voice {
        Samples samples;
        VoiceId id = 0;
        uint64_t started = 0;
        double position = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        double rate = 1.0;  // clip samples per output sample at pitch 1
        bool loop = false;
        LowPassFilter filter;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Voice& FreeVoice();

    int _sampleRate;
    float _master = 1.0f;
    uint32_t _nextId = 1;
    uint64_t _plays = 0;
    std::vector<Voice> _voices;
    std::vector<float> _scratch;
};

}  // namespace engine::audio
