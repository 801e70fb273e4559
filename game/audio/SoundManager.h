#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioClipInfo.h"

// The one player of the game's sounds: effects by clip name (or from an authored AudioClipInfo,
// volume and pitch drawn from its ranges) on a small pool of voices, and the background loops
// selected by LoopType. Gameplay code never owns an audio source; it asks this manager.
//
// This is the stand-in of the full manager: the background music is two looping clips, "menu"
// (the menu stage, what the game hears when the music is stopped) and "ingame" (the run), and the
// one-shot jingles ("start", "revive", ...) duck the music while they play. Every call is kept in
// `calls`, so tests can read what the game asked for; the sound itself goes through ordinary
// AudioSources on child objects, which the window back end mixes and the headless one records.
class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager, engine::Component)
  public:
    enum class LoopType {
        flypack = 0,
        magnet = 1,
        revive = 2,
        unlock = 3,
        start = 4,
        chestopen = 5,
        chestshow = 6,
        ingame = 7,
        none = 8
    };

    struct Call {
        enum class Kind { Clip, SelectLoop, PlayLoop, StopLoop };
        Kind kind;
        std::string name;  // clip, or the loop's name
        float volume = 0;
        float pitch = 0;
    };

    // The manager of the current scene, or nullptr when the scene has none.
    static SoundManager* Instance();

    // Plays a clip once; false (nothing played, nothing recorded) for an empty name.
    bool PlayClip(const std::string& clip, float volume = 1.f, float pitch = 1.f);
    // Plays an authored sound with volume and pitch drawn from its ranges; false when it has no clip.
    bool PlayAudioClip(const AudioClipInfo& info);
    // Plays a clip on the one effect source, cutting what it played; volume and pitch from `info`'s
    // ranges. An empty clip name is ignored.
    void PlayAudioSource(const std::string& clip, const AudioClipInfo& info);
    // Selects the loop that BackgroundSoundChange plays or stops; values outside 0..7 are ignored.
    void SetLoopState(LoopType type);
    LoopType currentLoop() const { return _current; }
    // Stops (true) or plays (false) the selected loop.
    void BackgroundSoundChange(bool stop);

    // The music clip now playing ("menu" or "ingame"), and its volume.
    const std::string& music() const { return _music; }
    float musicVolume() const;

    std::vector<Call> calls;
    int initialCapacity = 5;
    float menuMusicVolume = 0.3f;
    float ingameMusicVolume = 0.3f;
    float fadeDownTime = 0.5f;
    float flypackVolume = 0.4f;
    float magnetVolume = 0.4f;

    static const char* LoopName(LoopType type);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;

  private:
    engine::AudioSource& NewSource(const std::string& name);
    engine::AudioSource* Voice(const std::string& clip);
    engine::AudioSource* LoopSource(LoopType type);
    void SwitchMusic(const std::string& clip);
    void PlayLoop(LoopType type);
    void StopLoop(LoopType type);
    engine::Sequence MusicFader(float fadeUpTime, float pauseTime);

    std::vector<engine::Ref<engine::AudioSource>> _voices;
    std::vector<engine::Ref<engine::AudioSource>> _loops;  // by LoopType, created on first use
    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<engine::AudioSource> _effectSource;
    std::string _music;
    LoopType _current = LoopType::none;
    bool _inert = false;  // a second manager: it hands its calls to the first
    engine::SequenceHandle _fader = 0;
};
