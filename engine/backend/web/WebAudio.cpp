/*
 * Each frame first syncs the game's sources into the mixer, then either mixes and drops the sound
 * or refills the OpenAL buffers that have finished playing. Buffer names circulate between the
 * free list and the source's queue, and Open puts them all in the free list to begin with. Both
 * paths step the same mixer through the same scratch buffer.
 */
#include "engine/backend/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

// The page's side (web/library.js): Web Audio starts on the first touch, click or key.
extern "C" {
void laneway_audio_unlock_on_input();
int laneway_audio_running();
}

namespace engine::web {

namespace {

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }

}  // namespace

WebAudio::WebAudio() : _mixer(kSampleRate, 32), _sources(_mixer) {}

WebAudio::~WebAudio() {
    if (_device) {
        // The source goes first, since OpenAL refuses to delete a buffer still queued on one, and
        // both calls need the context to be current.
        alDeleteSources(1, &_source);
        alDeleteBuffers(kQueued, _buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(_context));
        alcCloseDevice(Device(_device));
    }
}

bool WebAudio::Open() {
    if (_device) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A half-made set-up is undone with the context before its device; the members stay null, so a
    // later Open can try again.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    _device = device;
    _context = context;
    alGenSources(1, &_source);
    alGenBuffers(kQueued, _buffers.data());
    _free.assign(_buffers.begin(), _buffers.end());
    _buffer.resize(kChunk);
    laneway_audio_unlock_on_input();
    return true;
}

bool WebAudio::Running() const { return _device && laneway_audio_running(); }

void WebAudio::MixSilently(float dt) {
    // The fraction of a sample is carried over: a frame of 0.0167 s asks for 736.47 samples, so
    // 736 are mixed and 0.47 waits for the next frame.
    const double exact = std::max(0.0, static_cast<double>(dt)) * kSampleRate + _carry;
    const int count = static_cast<int>(std::floor(exact));
    _carry = exact - count;
    if (count <= 0) return;
    // The buffer only grows, so the kChunk samples that Frame mixes still fit.
    if (_buffer.size() < static_cast<size_t>(count)) _buffer.resize(static_cast<size_t>(count));
    _mixer.Mix(_buffer.data(), count);
}

void WebAudio::Frame(AudioSystem& audio, float dt) {
    _sources.Sync(audio);
    if (!Running()) {
        MixSilently(dt);
        return;
    }
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint done = 0;
        alSourceUnqueueBuffers(_source, 1, &done);
        _free.push_back(done);
    }
    while (!_free.empty()) {
        const ALuint b = _free.back();
        _free.pop_back();
        _mixer.Mix(_buffer.data(), kChunk);
        alBufferData(b, AL_FORMAT_MONO16, _buffer.data(), kChunk * sizeof(int16_t), kSampleRate);
        alSourceQueueBuffers(_source, 1, &b);
    }
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(_source);  // first start, or after running dry
}

void WebAudio::Close(AudioSystem& audio) {
    _sources.Release(audio);
    if (_device) alSourceStop(_source);
}

}  // namespace engine::web
