/*
 * Each frame syncs the sources with the world's audio and mixes 16-bit mono samples for the device
 * queue, the capture or both. A device alone is topped up by queue level; otherwise the frame time
 * sets the amount.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine::sdl {

namespace {
constexpr double kQueueSeconds = 0.06;
constexpr double kMaxQueueSeconds = 0.25;
}  // namespace

SdlAudio::SdlAudio() : _mixer(kSampleRate, 32), _sources(_mixer), _capture(kSampleRate) {}

SdlAudio::~SdlAudio() {
    if (_device) SDL_CloseAudioDevice(_device);
}

bool SdlAudio::Open() {
    if (_device) return true;
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) return false;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudio::Frame(AudioSystem& audio, float dt) {
    _sources.Sync(audio);
    int count = 0;
    const auto queued = [&] {
        // Two bytes per mono sample turn the queue's size into samples.
        return _device ? static_cast<double>(SDL_GetQueuedAudioSize(_device)) / 2.0 : 0.0;
    };
    if (_capturing || !_device) {
        const double exact = std::max(0.0, static_cast<double>(dt)) * kSampleRate + _carry;
        count = static_cast<int>(std::floor(exact));
        // Keeps the fraction for the next frame: 533.3 samples mix 533 and carry 0.3, so a
        // recording does not drift.
        _carry = exact - count;
    } else {
        count = static_cast<int>(std::max(0.0, kQueueSeconds * kSampleRate - queued()));
    }
    if (count <= 0) return;
    if (_buffer.size() < static_cast<size_t>(count)) _buffer.resize(static_cast<size_t>(count));
    _mixer.Mix(_buffer.data(), count);
    if (_capturing) _capture.Append(_buffer.data(), static_cast<size_t>(count));
    // While capturing, the queue may fill faster than it plays; past this limit samples are
    // recorded but not queued.
    if (_device && queued() < kMaxQueueSeconds * kSampleRate) {
        SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(count * sizeof(int16_t)));
    }
}

void SdlAudio::Close(AudioSystem& audio) {
    _sources.Release(audio);
    if (_device) {
        SDL_CloseAudioDevice(_device);
        // Zeroed so that a second Close or the destructor does not close it again.
        _device = 0;
    }
}

}  // namespace engine::sdl
