/*
 * Routes each sound request to one of three places: a pooled voice, the single effect source or
 * the selected loop. Awake builds the pool and finds or makes the loops, so it must run before
 * anything is played. PlayAudioClip fetches the samples, lets ChooseVoice pick a voice, then loads
 * and plays it. Loops take two calls: SetLoopState selects one, and BackgroundSoundChange starts
 * or stops it.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/app/Trace.h"
#include "game/audio/ChestOpenSound.h"
#include "game/audio/ChestShowSound.h"
#include "game/audio/FlybackLoop.h"
#include "game/audio/IngameLoop.h"
#include "game/audio/MagnetLoop.h"
#include "game/audio/ReviveLoop.h"
#include "game/audio/SoundInfo.h"
#include "game/audio/StartSound.h"
#include "game/audio/UnlockSound.h"

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {

constexpr int kLoopCount = 8;

// The loop of `type` under the manager, made with its default clip when the scene has none.
template <typename T>
engine::Ref<T> FindOrMake(SoundManager& manager, const char* clip) {
    // The search passes true and runs before anything is made, so a loop authored in the scene
    // keeps its own settings.
    if (T* found = manager.gameObject().GetComponentInChildren<T>(true)) return found;
    engine::GameObject& g = manager.world().CreateObject(clip, &manager.transform());
    T& loop = g.AddComponent<T>();
    // A clip the component already names, as IngameLoop does in its constructor, is kept. A name
    // set here after the source was set up is picked up by Prepared.
    if (loop.clip.empty()) loop.clip = clip;
    return &loop;
}

}  // namespace

const char* SoundManager::LoopName(LoopType type) {
    static const char* const kNames[] = {"flypack",   "magnet",    "revive", "unlock", "start",
                                         "chestopen", "chestshow", "ingame", "none"};
    const int i = static_cast<int>(type);
    // The upper bound is inclusive because the table has a ninth name, "none", at index 8.
    return i >= 0 && i <= kLoopCount ? kNames[i] : "none";
}

SoundManager* SoundManager::Instance() { return engine::SceneInstance<SoundManager>(); }

void SoundManager::Awake() {
    if (SoundManager* first = Instance(); first && first != this) {
        // A reloaded scene brings its own manager; the first one goes on playing.
        world().Destroy(gameObject());
        return;
    }
    // Only a manager without a parent is marked to outlive its scene.
    if (!transform().parent()) gameObject().dontDestroyOnLoad = true;
    engine::audio::SoundLibrary::Install(world());
    for (int i = 0; i < initialCapacity; ++i) NewVoice();
    FindLoops();
}

void SoundManager::FindLoops() {
    flyback = FindOrMake<FlybackLoop>(*this, "flypack");
    magnet = FindOrMake<MagnetLoop>(*this, "magnet");
    revive = FindOrMake<ReviveLoop>(*this, "revive");
    unlock = FindOrMake<UnlockSound>(*this, "unlock");
    start = FindOrMake<StartSound>(*this, "start");
    chestOpen = FindOrMake<ChestOpenSound>(*this, "chestopen");
    chestShow = FindOrMake<ChestShowSound>(*this, "chestshow");
    ingame = FindOrMake<IngameLoop>(*this, "ingame");
}

SoundInfo& SoundManager::NewVoice() {
    engine::GameObject& g = world().CreateObject("empty", &transform());
    // The source is added before SoundInfo, whose Awake looks for one and would otherwise add its
    // own.
    g.AddComponent<engine::AudioSource>();
    SoundInfo& voice = g.AddComponent<SoundInfo>();
    voice._manager = this;
    _soundList.emplace_back(&voice);
    return voice;
}

// Picks an idle voice already holding the clip, else the first unused one, else the last idle one.
// With voices "coin" (busy), "jump" (idle) and "empty", a request for "jump" takes the second and
// one for "coin" the third, so the two coins overlap.
SoundInfo* SoundManager::ChooseVoice(const std::string& clip) {
    // Voices whose objects are gone are dropped first, since the loop below uses each pointer
    // unchecked.
    std::erase_if(_soundList, [](const engine::Ref<SoundInfo>& v) { return !v; });
    SoundInfo* empty = nullptr;
    SoundInfo* last = nullptr;
    for (const engine::Ref<SoundInfo>& ref : _soundList) {
        SoundInfo* v = ref.get();
        if (!v->available) continue;
        if (v->_name == clip) return v;
        if (!empty && v->_name == "empty") empty = v;
        last = v;
    }
    if (empty) return empty;
    if (last) return last;
    if (_soundList.empty()) return &NewVoice();
    // With every voice busy the first in the list is cut; the list keeps the order of creation, so
    // this is the oldest voice made, not the oldest sound.
    return _soundList.front().get();
}

SoundInfo* SoundManager::PlayAudioClip(const AudioClipInfo& info) {
    if (info.empty()) return nullptr;
    return PlayAudioClip(info.Clip, info.Rollof, info.minVolume, info.maxVolume, info.minPitch, info.maxPitch,
                         transform().position());
}

SoundInfo* SoundManager::PlayAudioClip(const std::string& clip, int rolloff, float minVolume, float maxVolume,
                                       float minPitch, float maxPitch, const engine::Vector3& position) {
    if (clip.empty()) return nullptr;
    std::shared_ptr<const engine::AudioClip> samples = world().audio.GetClip(clip);
    // Samples are fetched before a voice is chosen, so a clip that cannot load does not cut a
    // playing sound.
    if (!samples) return nullptr;
    if (Trace::On()) Trace::Write("sound", {{"clip", clip}});
    SoundInfo* voice = ChooseVoice(clip);
    voice->Load(clip, std::move(samples));
    voice->Play(position, rolloff, minVolume, maxVolume, minPitch, maxPitch);
    return voice;
}

// Only the volume and pitch ranges of `info` are used; the clip comes from the name alone.
void SoundManager::PlayAudioSource(const std::string& clip, const AudioClipInfo& info) {
    auto cached = _soundDictionary.find(clip);
    if (cached == _soundDictionary.end()) {
        if (clip.empty()) return;
        // A failed load is stored as null too, so later calls stop at the check below without
        // asking again.
        cached = _soundDictionary.emplace(clip, world().audio.GetClip(clip)).first;
    }
    if (!cached->second) return;
    if (!audioSourceEffect) {
        engine::GameObject& g = world().CreateObject("audioSourceEffect", &transform());
        audioSourceEffect = &g.AddComponent<engine::AudioSource>();
    }
    engine::AudioSource& s = *audioSourceEffect;
    s.Stop();
    s.clipName = clip;
    s.clip = cached->second;
    s.volume = world().random.Range(info.minVolume, info.maxVolume);
    s.pitch = world().random.Range(info.minPitch, info.maxPitch);
    s.Play();
}

SoundLoop* SoundManager::Loop(LoopType type) const {
    switch (type) {
        case LoopType::flypack: return flyback.get();
        case LoopType::magnet: return magnet.get();
        case LoopType::revive: return revive.get();
        case LoopType::unlock: return unlock.get();
        case LoopType::start: return start.get();
        case LoopType::chestopen: return chestOpen.get();
        case LoopType::chestshow: return chestShow.get();
        case LoopType::ingame: return ingame.get();
        default: return nullptr;
    }
}

void SoundManager::SetLoopState(LoopType type) {
    const int i = static_cast<int>(type);
    // `none` is 8 and so is rejected here: it leaves the previous selection in place rather than
    // clearing it.
    if (i < 0 || i >= kLoopCount) return;
    _currentType = type;
    // Changing the selection does not stop the loop selected before; stop that one first if it
    // should end.
    _currentSound = Loop(type);
}

void SoundManager::BackgroundSoundChange(bool stop) {
    SoundLoop* loop = _currentSound.get();
    if (!loop) return;
    if (stop) {
        // The call is virtual, so stopping `ingame` muffles the music while the other loops fall
        // silent.
        loop->Stop();
    } else {
        loop->Play();
    }
}

void SoundManager::removeSound(SoundInfo& sound) {
    // References to voices already destroyed are cleared in the same pass.
    std::erase_if(_soundList, [&](const engine::Ref<SoundInfo>& v) { return !v || v.get() == &sound; });
}

void SoundManager::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "initialCapacity", initialCapacity);
    engine::JsonRead(data, "maxCapacity", maxCapacity);
}
