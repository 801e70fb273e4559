#pragma once
// The one player of the game's sounds. Gameplay code never owns an audio source: it hands the manager
// an authored AudioClipInfo (a clip with the ranges its volume and pitch are drawn from) or selects
// one of eight named loops and starts or stops it. Effects play on a small pool of voices (SoundInfo)
// chosen so that a clip already loaded is replayed without reloading and a busy pool cuts its oldest
// voice rather than dropping the new sound; one extra source plays the sounds that interrupt each other.
// The loops are components on the manager's children (authored in the scene; any missing one is made
// with its defaults). One manager lives for the whole game: a second one destroys itself.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioClipInfo.h"

class SoundInfo;
class SoundLoop;
class FlybackLoop;
class MagnetLoop;
class ReviveLoop;
class UnlockSound;
class StartSound;
class ChestOpenSound;
class ChestShowSound;
class IngameLoop;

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

    SoundManager() { _wantsUpdate = _wantsLateUpdate = false; }

    // The manager of the current world, or nullptr when there is none.
    static SoundManager* Instance();

    // Plays an authored sound at the manager's position; nullptr when it has no clip.
    SoundInfo* PlayAudioClip(const AudioClipInfo& info);
    // Plays a clip on a pooled voice at `position`; nullptr for an empty name or a clip that cannot load.
    SoundInfo* PlayAudioClip(const std::string& clip, int rolloff, float minVolume, float maxVolume,
                             float minPitch, float maxPitch, const engine::Vector3& position);
    // Plays on the one effect source, interrupting what it played; the clip is kept by name after the
    // first use, and an empty name that was never kept is ignored.
    void PlayAudioSource(const std::string& clip, const AudioClipInfo& info);
    // Selects the loop that BackgroundSoundChange starts or stops; values outside 0..7 are ignored.
    void SetLoopState(LoopType type);
    // Stops (true) or plays (false) the selected loop.
    void BackgroundSoundChange(bool stop);
    // Drops a voice from the pool (a voice that destroys itself after playing).
    void removeSound(SoundInfo& sound);

    LoopType currentLoop() const { return _currentType; }
    SoundLoop* currentSound() const { return _currentSound.get(); }
    const std::vector<engine::Ref<SoundInfo>>& soundList() const { return _soundList; }
    engine::AudioSource* effectSource() const { return audioSourceEffect.get(); }

    int initialCapacity = 5;
    int maxCapacity = 50;  // declared for the data; the pool never grows past its first voices

    engine::Ref<FlybackLoop> flyback;
    engine::Ref<MagnetLoop> magnet;
    engine::Ref<ReviveLoop> revive;
    engine::Ref<UnlockSound> unlock;
    engine::Ref<StartSound> start;
    engine::Ref<ChestOpenSound> chestOpen;
    engine::Ref<ChestShowSound> chestShow;
    engine::Ref<IngameLoop> ingame;

    SoundLoop* Loop(LoopType type) const;
    static const char* LoopName(LoopType type);

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    SoundInfo* ChooseVoice(const std::string& clip);
    SoundInfo& NewVoice();
    void FindLoops();

    std::vector<engine::Ref<SoundInfo>> _soundList;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> _soundDictionary;
    engine::Ref<engine::AudioSource> audioSourceEffect;
    engine::Ref<SoundLoop> _currentSound;
    LoopType _currentType = LoopType::none;
};
