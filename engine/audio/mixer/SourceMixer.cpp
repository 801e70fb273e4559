#include "engine/audio/mixer/SourceMixer.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine::audio {

namespace {
// The time written to a source whose voice has just started: just above the 0 that Play() sets.
constexpr float kStarted = 1e-6f;

bool Audible(const AudioSource& s) { return s.isPlaying() && s.clip && s.isActiveAndEnabled(); }

Mixer::Samples SamplesOf(const std::shared_ptr<const AudioClip>& clip) {
    // Share the clip's ownership while pointing at its samples.
    return clip ? Mixer::Samples(clip, &clip->samples) : nullptr;
}
}  // namespace

SourceMixer::~SourceMixer() {
    for (const Link& l : _links) _mixer.Stop(l.voice);
}

bool SourceMixer::Listed(const AudioSystem& audio, const AudioSource* source) {
    const auto& all = audio.sources();
    return std::find(all.begin(), all.end(), source) != all.end();
}

SourceMixer::Link* SourceMixer::Find(AudioSource* source) {
    for (Link& l : _links) {
        if (l.source == source) return &l;
    }
    return nullptr;
}

void SourceMixer::Start(Link& link, AudioSource& source) {
    _mixer.Stop(link.voice);
    link.clip = source.clip.get();
    link.voice = _mixer.Play(SamplesOf(source.clip), source.volume, source.pitch, source.loop,
                             source.clip->sampleRate);
    _mixer.SetLowPass(link.voice, source.lowPassEnabled ? source.lowPassCutoff : 0.f);
    link.time = kStarted;
    source.time = kStarted;
}

void SourceMixer::Sync(AudioSystem& audio) {
    _mixer.SetMasterVolume(audio.muted ? 0.f : audio.masterVolume);
    // Voices of sources that are gone (destroyed) or stopped.
    std::erase_if(_links, [&](const Link& l) {
        const bool keep = Listed(audio, l.source) && Audible(*l.source);
        if (!keep) _mixer.Stop(l.voice);
        return !keep;
    });
    for (AudioSource* s : audio.sources()) {
        s->mixerOwned = true;
        for (const AudioSource::OneShot& shot : s->oneShots()) {
            if (shot.clip)
                _mixer.Play(SamplesOf(shot.clip), shot.volume, shot.pitch, false, shot.clip->sampleRate);
        }
        s->oneShots().clear();
        if (!Audible(*s)) continue;
        Link* link = Find(s);
        if (!link) {
            _links.push_back({s, nullptr, 0, 0});
            Start(_links.back(), *s);
            continue;
        }
        // Play() puts the time back to 0, which is never what this sync last wrote.
        const bool restarted = s->time != link->time;
        if (restarted || link->clip != s->clip.get()) {
            Start(*link, *s);
            continue;
        }
        if (!_mixer.IsPlaying(link->voice)) {
            // The clip ran out (a one-shot source, or its voice was cut for a newer sound).
            s->Stop();
            continue;
        }
        _mixer.SetVolume(link->voice, s->volume);
        _mixer.SetPitch(link->voice, s->pitch);
        _mixer.SetLoop(link->voice, s->loop);
        _mixer.SetLowPass(link->voice, s->lowPassEnabled ? s->lowPassCutoff : 0.f);
        link->time = std::max(kStarted, _mixer.Time(link->voice));
        s->time = link->time;
    }
}

void SourceMixer::Release(AudioSystem& audio) {
    for (const Link& l : _links) _mixer.Stop(l.voice);
    _links.clear();
    for (AudioSource* s : audio.sources()) s->mixerOwned = false;
}

}  // namespace engine::audio
