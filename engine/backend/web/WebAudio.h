#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/mixer/Mixer.h"
#include "engine/audio/mixer/SourceMixer.h"

namespace engine {
class AudioSystem;
}

namespace engine::web {

// The browser's sound: the same software mixer as the window back end, streamed into Web Audio
// through the browser's OpenAL as a short queue of small buffers (about 90 ms kept ahead). Browsers
// hold audio until the first touch, click or key; until Web Audio runs, or with no audio at all,
// the mixer is stepped by the frame's length and its output dropped, so sounds keep their timing.
class WebAudio {
public:
    static constexpr int kSampleRate = 44100;

    WebAudio();
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Opens Web Audio; false when the browser has none (mixing goes on silently).
    bool Open();
    bool HasDevice() const { return _device != nullptr; }
    // Whether Web Audio is playing (false until the browser lets it start).
    bool Running() const;
    // Mirrors the world's sources into the mixer and tops up the queue.
    void Frame(AudioSystem& audio, float dt);
    void Close(AudioSystem& audio);

private:
    static constexpr int kChunk = 1024;
    static constexpr int kQueued = 4;

    void MixSilently(float dt);

    audio::Mixer _mixer;
    audio::SourceMixer _sources;
    std::vector<int16_t> _buffer;
    std::array<unsigned, kQueued> _buffers{};
    std::vector<unsigned> _free;
    void* _device = nullptr;
    void* _context = nullptr;
    unsigned _source = 0;
    double _carry = 0;
};

}  // namespace engine::web
