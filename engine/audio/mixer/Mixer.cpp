/*
 * Sums a fixed set of voices into one mono stream. Play fills a free or cut voice and hands out an
 * id, and the setters look that id up on each call, so an id whose voice has ended is simply
 * ignored. Mix steps each voice through its clip at pitch times rate, blends neighbouring samples,
 * filters if asked, and bends loud sums below full scale. A voice with id 0 is idle.
 */
#include "engine/audio/mixer/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
constexpr float kMaxPitch = 8.0f;
constexpr float kMinPitch = 0.01f;
}  // namespace

Mixer::Mixer(int sampleRate, int voiceCount)
    : _sampleRate(sampleRate > 0 ? sampleRate : 44100),
      _voices(static_cast<size_t>(std::max(1, voiceCount))) {}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : _voices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

Mixer::Voice& Mixer::FreeVoice() {
    Voice* oldestShot = nullptr;
    Voice* oldest = nullptr;
    for (Voice& v : _voices) {
        if (v.id == 0) return v;
        if (!oldest || v.started < oldest->started) oldest = &v;
        if (!v.loop && (!oldestShot || v.started < oldestShot->started)) oldestShot = &v;
    }
    return oldestShot ? *oldestShot : *oldest;
}

Mixer::VoiceId Mixer::Play(Samples samples, float volume, float pitch, bool loop, int clipRate) {
    // Mix indexes the samples and wraps by their count, so no voice may hold an empty clip.
    if (!samples || samples->empty()) return 0;
    Voice& v = FreeVoice();
    v.samples = std::move(samples);
    v.id = _nextId++;
    // The counter skips 0 when it wraps, since 0 marks an idle voice.
    if (_nextId == 0) _nextId = 1;
    v.started = ++_plays;
    v.position = 0.0;
    v.volume = std::max(0.0f, volume);
    v.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // A 22050 Hz clip in a 44100 Hz mixer gets 0.5, half a clip sample per output frame at pitch
    // 1.
    v.rate = clipRate > 0 ? static_cast<double>(clipRate) / _sampleRate : 1.0;
    v.loop = loop;
    return v.id;
}

void Mixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) *v = Voice{};
}

void Mixer::StopAll() {
    for (Voice& v : _voices) v = Voice{};
}

bool Mixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

void Mixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = std::max(0.0f, volume);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    // A pitch of 0 (or less) would freeze the voice forever; hold it at a crawl instead.
    if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::LowPassFilter::Set(float cutoffHz, int sampleRate) {
    const float nyquist = 0.5f * static_cast<float>(sampleRate);
    // The cap works out at 0.45 of the sample rate, 19845 Hz at 44100, short of the half rate
    // where alpha would fall to 0.
    const float hz = cutoffHz > 0 ? std::min(cutoffHz, 0.45f * 2 * nyquist) : 0.f;
    if (hz == cutoff) return;
    const bool wasOn = cutoff > 0;
    cutoff = hz;
    if (hz <= 0) {
        *this = LowPassFilter{};
        return;
    }
    constexpr float kPi = 3.14159265358979f;
    const float w0 = 2 * kPi * hz / static_cast<float>(sampleRate);
    const float alpha = std::sin(w0) / (2 * 0.70710678f);
    const float cosw = std::cos(w0);
    const float a0 = 1 + alpha;
    b0 = (1 - cosw) / 2 / a0;
    b1 = (1 - cosw) / a0;
    b2 = b0;
    a1 = -2 * cosw / a0;
    a2 = (1 - alpha) / a0;
    // A cutoff moved while the filter runs keeps the history, so the output does not jump; only a
    // filter coming on starts from silence.
    if (!wasOn) x1 = x2 = y1 = y2 = 0;
}

void Mixer::SetLowPass(VoiceId id, float cutoffHz) {
    if (Voice* v = Find(id)) v->filter.Set(cutoffHz, _sampleRate);
}

float Mixer::LowPass(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->filter.cutoff : 0.0f;
}

float Mixer::Time(VoiceId id) const {
    const Voice* v = Find(id);
    // The product is the clip's own rate: position 11025 in a 22050 Hz clip gives 11025 / (44100 *
    // 0.5) = 0.5 s.
    return v ? static_cast<float>(v->position / (_sampleRate * v->rate)) : 0.0f;
}

void Mixer::SetMasterVolume(float volume) { _master = std::clamp(volume, 0.0f, 1.0f); }

int Mixer::PlayingCount() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.id != 0; }));
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : _voices) {
        if (v.id == 0) continue;
        const std::vector<float>& s = *v.samples;
        const double size = static_cast<double>(s.size());
        const float gain = v.volume * _master;
        const bool filtered = v.filter.cutoff > 0;
        for (int i = 0; i < frames; ++i) {
            // Tested before a frame is read, so a voice that uses up its clip on the last frame of
            // a block counts as playing until the next Mix.
            if (v.position >= size) {
                if (!v.loop) {
                    v = Voice{};
                    break;
                }
                // Keeps the part past the end so a loop holds its timing: 101.5 in 100 samples
                // goes on at 1.5.
                v.position = std::fmod(v.position, size);
            }
            const auto at = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // The last sample of a loop blends into the first; otherwise it blends with itself,
            // which avoids a read past the end.
            const size_t next = at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at);
            const float x = gain * (s[at] + (s[next] - s[at]) * frac);
            out[i] += filtered ? v.filter.Step(x) : x;
            v.position += v.pitch * v.rate;
        }
    }
    // Soft knee above 0.8 so a pile of voices saturates instead of wrapping.
    for (int i = 0; i < frames; ++i) {
        const float x = out[i];
        const float a = std::fabs(x);
        // A sum of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95, and larger ones approach 1 without
        // passing it.
        if (a > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    // The buffer only grows, so repeated calls of one size allocate once.
    if (_scratch.size() < static_cast<size_t>(frames)) _scratch.resize(static_cast<size_t>(frames));
    Mix(_scratch.data(), frames);
    for (int i = 0; i < frames; ++i) {
        out[i] = static_cast<int16_t>(
            std::lround(std::clamp(_scratch[static_cast<size_t>(i)], -1.0f, 1.0f) * 32767.0f));
    }
}

}  // namespace engine::audio
