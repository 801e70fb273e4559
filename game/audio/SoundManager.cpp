#include "game/audio/SoundManager.h"

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

using engine::AudioSource;

namespace {

constexpr int kLoopCount = 8;

struct LoopSetup {
    bool looping;
    float pauseTime;
    float fadeUpTime;
};

// The looping power-up sounds, and the jingles with the pause and fade-up of the music they duck.
constexpr LoopSetup kLoops[kLoopCount] = {
    {true, 0, 0},   // flypack
    {true, 0, 0},   // magnet
    {false, 1, 2},  // revive
    {false, 3, 4},  // unlock
    {false, 1, 2},  // start
    {false, 3, 4},  // chestopen
    {false, 3, 4},  // chestshow
    {true, 0, 0},   // ingame: the music itself
};

float SmoothStep(float from, float to, float t) {
    t = engine::Clamp01(t);
    t = t * t * (3 - 2 * t);
    return from + (to - from) * t;
}

}  // namespace

const char* SoundManager::LoopName(LoopType type) {
    static const char* const kNames[] = {"flypack",   "magnet",    "revive", "unlock", "start",
                                         "chestopen", "chestshow", "ingame", "none"};
    const int i = static_cast<int>(type);
    return i >= 0 && i <= kLoopCount ? kNames[i] : "none";
}

SoundManager* SoundManager::Instance() { return engine::SceneInstance<SoundManager>(); }

AudioSource& SoundManager::NewSource(const std::string& name) {
    engine::GameObject& g = world().CreateObject(name, &transform());
    return g.AddComponent<AudioSource>();
}

void SoundManager::Awake() {
    // One manager for the whole game: it outlives its scene, and a second one (a reloaded scene's) stays
    // silent.
    for (SoundManager* other : world().FindObjectsOfType<SoundManager>(true)) {
        if (other != this && !other->_inert) {
            _inert = true;
            SetEnabled(false);
            return;
        }
    }
    if (!transform().parent()) gameObject().dontDestroyOnLoad = true;
    engine::audio::SoundLibrary::Install(world());
    for (int i = 0; i < initialCapacity; ++i) _voices.emplace_back(&NewSource("empty"));
    _loops.resize(kLoopCount);
}

void SoundManager::Start() {
    if (_inert) return;
    // The menu stage comes first: its music plays from the start.
    SwitchMusic("menu");
}

AudioSource* SoundManager::Voice(const std::string& clip) {
    std::erase_if(_voices, [](const engine::Ref<AudioSource>& v) { return !v; });
    // An idle voice that already holds the clip; else the first idle one never used ("empty"); else
    // the last idle one; and with every voice busy, the first voice is cut.
    AudioSource* empty = nullptr;
    AudioSource* last = nullptr;
    for (auto& v : _voices) {
        if (v->isPlaying()) continue;
        if (v->clipName == clip) return v.get();
        if (!empty && v->gameObject().name == "empty") empty = v.get();
        last = v.get();
    }
    if (empty) return empty;
    if (last) return last;
    if (_voices.empty()) _voices.emplace_back(&NewSource("empty"));
    return _voices.front().get();
}

bool SoundManager::PlayClip(const std::string& clip, float volume, float pitch) {
    if (clip.empty()) return false;
    if (_inert) return Instance() && Instance() != this && Instance()->PlayClip(clip, volume, pitch);
    calls.push_back({Call::Kind::Clip, clip, volume, pitch});
    AudioSource* v = Voice(clip);
    if (v->clipName != clip) {
        v->clipName = clip;
        v->clip = world().audio.GetClip(clip);
        v->gameObject().name = clip;
    }
    v->loop = false;
    v->volume = volume;
    v->pitch = pitch;
    v->Play();
    return true;
}

bool SoundManager::PlayAudioClip(const AudioClipInfo& info) {
    if (info.empty()) return false;
    const float volume = world().random.Range(info.minVolume, info.maxVolume);
    const float pitch = world().random.Range(info.minPitch, info.maxPitch);
    return PlayClip(info.Clip, volume, pitch);
}

void SoundManager::PlayAudioSource(const std::string& clip, const AudioClipInfo& info) {
    if (clip.empty() || _inert) return;
    calls.push_back({Call::Kind::Clip, clip, 0, 0});
    if (!_effectSource) _effectSource = &NewSource("audioSourceEffect");
    AudioSource& s = *_effectSource;
    s.Stop();
    if (s.clipName != clip) {
        s.clipName = clip;
        s.clip = world().audio.GetClip(clip);
    }
    s.volume = calls.back().volume = world().random.Range(info.minVolume, info.maxVolume);
    s.pitch = calls.back().pitch = world().random.Range(info.minPitch, info.maxPitch);
    s.Play();
}

void SoundManager::SetLoopState(LoopType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kLoopCount) return;
    _current = type;
    calls.push_back({Call::Kind::SelectLoop, LoopName(type)});
}

void SoundManager::BackgroundSoundChange(bool stop) {
    if (_current == LoopType::none) return;
    calls.push_back({stop ? Call::Kind::StopLoop : Call::Kind::PlayLoop, LoopName(_current)});
    if (stop) {
        StopLoop(_current);
    } else {
        PlayLoop(_current);
    }
}

AudioSource* SoundManager::LoopSource(LoopType type) {
    auto& slot = _loops[static_cast<size_t>(type)];
    if (!slot) {
        AudioSource& s = NewSource(LoopName(type));
        s.clipName = LoopName(type);
        s.loop = kLoops[static_cast<int>(type)].looping;
        slot = &s;
    }
    return slot.get();
}

void SoundManager::SwitchMusic(const std::string& clip) {
    if (!_musicSource) {
        AudioSource& s = NewSource("music");
        s.loop = true;
        _musicSource = &s;
    }
    if (_music == clip && _musicSource->isPlaying()) return;
    _music = clip;
    _musicSource->clipName = clip;
    _musicSource->clip = world().audio.GetClip(clip);
    _musicSource->volume = clip == "ingame" ? ingameMusicVolume : menuMusicVolume;
    _musicSource->Play();
}

float SoundManager::musicVolume() const {
    return _musicSource ? _musicSource->volume : 0.f;
}

void SoundManager::PlayLoop(LoopType type) {
    if (type == LoopType::ingame) {
        SwitchMusic("ingame");
        return;
    }
    AudioSource* s = LoopSource(type);
    if (type == LoopType::flypack || type == LoopType::magnet) {
        s->volume = type == LoopType::flypack ? flypackVolume : magnetVolume;
        s->pitch = world().random.Range(0.8f, 1.1f);
    }
    s->Play();
    const LoopSetup& setup = kLoops[static_cast<int>(type)];
    if (!setup.looping && gameObject().activeInHierarchy()) {
        StopSequence(_fader);
        _fader = StartSequence(MusicFader(setup.fadeUpTime, setup.pauseTime));
    }
}

void SoundManager::StopLoop(LoopType type) {
    if (type == LoopType::ingame) {
        SwitchMusic("menu");
        return;
    }
    AudioSource* s = LoopSource(type);
    if (s->isPlaying()) s->Stop();
}

engine::Sequence SoundManager::MusicFader(float fadeUpTime, float pauseTime) {
    const float from = musicVolume();
    const auto set = [this](float v) {
        if (_musicSource) _musicSource->volume = v;
    };
    for (float t = 0; t < 1;) {
        set(SmoothStep(from, 0, t));
        t += fadeDownTime > 0 ? world().clock.deltaTime / fadeDownTime : 1;
        co_await engine::NextFrame();
    }
    set(0);
    co_await engine::WaitSeconds(pauseTime);
    const float target = _music == "ingame" ? ingameMusicVolume : menuMusicVolume;
    for (float t = 0; t < 1;) {
        t += fadeUpTime > 0 ? world().clock.deltaTime / fadeUpTime : 1;
        set(SmoothStep(0, target, t));
        co_await engine::NextFrame();
    }
    set(target);
}

void SoundManager::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "initialCapacity", initialCapacity);
    engine::JsonRead(data, "menuMusicVolume", menuMusicVolume);
    engine::JsonRead(data, "ingameMusicVolume", ingameMusicVolume);
    engine::JsonRead(data, "fadeDownTime", fadeDownTime);
    engine::JsonRead(data, "flypackVolume", flypackVolume);
    engine::JsonRead(data, "magnetVolume", magnetVolume);
}

ENGINE_REGISTER_COMPONENT(SoundManager);
