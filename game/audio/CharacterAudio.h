#pragma once
// The character's sounds: a listener on the character that turns what the runner and its power-ups
// announce (lane changes, stumbles by kind, turbo headstart presses, the score booster, the jetpack's
// start and stop) into sounds through the sound manager. Movement and collision code stay silent;
// they raise their events, and this component alone decides what is heard.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioClipInfo.h"

class Character;
class Flypack;
class Game;
class GameStats;

class CharacterAudio : public engine::Component {
    ENGINE_COMPONENT(CharacterAudio, engine::Component)
public:
    CharacterAudio() { _wantsUpdate = _wantsLateUpdate = false; }

    AudioClipInfo DodgeLeft;
    AudioClipInfo DodgeRight;
    AudioClipInfo TelehelmDodgeRight;
    AudioClipInfo StumbleSound;
    AudioClipInfo StumbleBushSound;
    AudioClipInfo StumbleSideSound;
    AudioClipInfo PowerupSound;
    AudioClipInfo PowerdownSound;
    std::vector<AudioClipInfo> TurboHeadstartSound;  // by headstart version
    std::vector<AudioClipInfo> stumbleClips;         // by stumble type: normal, bush, side

    // The sound of one event (also what the subscriptions call).
    void OnChangeTrack(int direction);
    void OnStumble(int stumbleType);
    void OnTurboHeadstartInput(int version);
    void OnScoreBoostActivated();
    void OnFlypackStart(bool isHeadStart);
    void OnFlypackStop();

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void OnDestroy() override;

private:
    // Plays `list[index]`; a missing entry is skipped with a warning naming `what`.
    void PlayEntry(const std::vector<AudioClipInfo>& list, int index, const char* what);
    static void Play(const AudioClipInfo& info);
    void Unsubscribe();

    engine::Ref<Character> _character;
    engine::Ref<Flypack> _flypack;
    engine::Ref<Game> _game;
    engine::EventHandle _changeTrack = 0, _stumble = 0, _turbo = 0, _booster = 0, _flyStart = 0, _flyStop = 0;
};
