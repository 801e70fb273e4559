/*
 * Turns a play request on a source into a clip and a running state. Play and PlayOneShot fetch
 * clips by name from the world's AudioSystem, whose map remembers hits and misses, then register
 * the source and record the start. Update ages the playing clip and the one-shots unless a mixer
 * owns the source. The system holds raw source pointers, so OnDestroy has to take the source out.
 */
#include "engine/audio/Audio.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioSystem::GetClip(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = _clips.find(name);
    if (it == _clips.end()) it = _clips.try_emplace(name).first;
    Entry& entry = it->second;
    if (entry.asked) return entry.clip;
    // Set even when the load yields nothing or no loader is installed, so later calls return the
    // stored null; AddClip can still replace it.
    entry.asked = true;
    entry.clip = loader ? loader(name) : nullptr;
    if (!entry.clip) Log::Warning("Sound not found: \"" + name + "\"");
    return entry.clip;
}

void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    Entry& entry = _clips[clip->name];
    entry.clip = std::move(clip);
    // Keeps GetClip from running the loader over a clip that was handed in.
    entry.asked = true;
}

void AudioSystem::Expect(const std::string& name) {
    if (!name.empty()) _clips.try_emplace(name);
}

void AudioSystem::Register(AudioSource* s) {
    if (std::find(_sources.begin(), _sources.end(), s) == _sources.end()) _sources.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) { std::erase(_sources, s); }

void AudioSystem::NotePlay(const AudioSource& s, std::uint64_t frame) {
    if (played.capacity() < keepRecords) played.reserve(keepRecords);
    // Drops the older half in one go, so the shift is rare: a full 1024 keeps its last 512 and the
    // new record makes 513.
    if (played.size() >= keepRecords) played.erase(played.begin(), played.begin() + keepRecords / 2);
    played.push_back({s.clip ? s.clip->name : s.clipName, s.volume, s.pitch, s.loop, frame});
}

void AudioSource::Awake() {
    world().audio.Register(this);
    // The clip is made when it is first played: a scene's sources wake long before most of them
    // sound, and the first frame should not wait for the clips they may play later.
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip && !clipName.empty()) clip = world().audio.GetClip(clipName);
    world().audio.Register(this);
    _playing = clip != nullptr;
    time = 0;
    world().audio.NotePlay(*this, world().clock.frameCount);
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) {
    auto c = world().audio.GetClip(name);
    world().audio.Register(this);
    // NotePlay takes the name from clip, so the one-shot's clip stands in during that call and the
    // source's own is then put back.
    const auto saved = clip;
    clip = c;
    world().audio.NotePlay(*this, world().clock.frameCount);
    clip = saved;
    if (c && _oneShots.size() < 16) _oneShots.push_back({c, volume * volumeScale, pitch, 0});
}

void AudioSource::Stop() {
    _playing = false;
    time = 0;
}

void AudioSource::Update() {
    if (mixerOwned) return;
    // Headless: advance by real time so "is playing" ends when a clip would.
    const float dt = world().clock.unscaledDeltaTime * std::max(pitch, 0.01f);
    if (_playing && clip) {
        time += dt;
        if (time >= clip->length()) {
            // The wrap keeps the overshoot: a 2 s loop at 2.1 s goes on from 0.1 s. A clip of
            // length 0 ends even when looping, as fmod by 0 gives NaN.
            if (loop && clip->length() > 0)
                time = std::fmod(time, clip->length());
            else
                _playing = false;
        }
    }
    for (auto& s : _oneShots) s.time += dt;
    std::erase_if(_oneShots, [](const OneShot& s) { return !s.clip || s.time >= s.clip->length(); });
}

void AudioSource::OnDisable() {
    _playing = false;
    _oneShots.clear();
}

void AudioSource::OnDestroy() { world().audio.Unregister(this); }

void AudioSource::Load(const nlohmann::json& d) {
    JsonRead(d, "clip", clipName);
    JsonRead(d, "volume", volume);
    JsonRead(d, "pitch", pitch);
    JsonRead(d, "loop", loop);
    JsonRead(d, "playOnAwake", playOnAwake);
    JsonRead(d, "spatialBlend", spatialBlend);
    JsonRead(d, "lowPassEnabled", lowPassEnabled);
    JsonRead(d, "lowPassCutoff", lowPassCutoff);
}

ENGINE_REGISTER_COMPONENT(AudioSource);

}  // namespace engine
