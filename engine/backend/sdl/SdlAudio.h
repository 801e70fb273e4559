#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/mixer/Mixer.h"
#include "engine/audio/mixer/SourceMixer.h"
#include "engine/audio/mixer/WavFile.h"

namespace engine {
class AudioSystem;
}

namespace engine::sdl {

// The sound card end of the window back end: once a frame the world's sources
// are mirrored into the software mixer, and the mixer is asked for as many
// samples as the device queue is short of (about 60 ms kept queued). With a
// recording on, or with no sound device at all, it mixes exactly the frame's
// length instead, so a capture covers game time sample for sample and runs
// the same on a machine without audio.
class SdlAudio {
public:
    static constexpr int kSampleRate = 44100;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default output device; false when there is none (mixing goes on silently).
    bool Open();
    bool HasDevice() const { return _device != 0; }
    void StartCapture() { _capturing = true; }
    bool SaveCapture(const std::string& path) const { return _capture.Save(path); }
    const audio::WavFile& capture() const { return _capture; }

    void Frame(AudioSystem& audio, float dt);
    void Close(AudioSystem& audio);
    audio::Mixer& mixer() { return _mixer; }

private:
    audio::Mixer _mixer;
    audio::SourceMixer _sources;
    audio::WavFile _capture;
    std::vector<int16_t> _buffer;
    std::uint32_t _device = 0;
    bool _capturing = false;
    double _carry = 0;
};

}  // namespace engine::sdl
