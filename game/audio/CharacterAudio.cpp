/*
 * Turns events of the run into sounds: Start subscribes to the character, the game, the flypack
 * and the score booster, and the handlers pick a clip and pass it to the SoundManager. Load has to
 * come before Start, which copies the stumble sounds into a list. The callbacks capture this
 * component, so their handles are kept and OnDestroy removes them.
 */
#include "game/audio/CharacterAudio.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/run/Character.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"

ENGINE_REGISTER_COMPONENT(CharacterAudio);

void CharacterAudio::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "DodgeLeft", DodgeLeft);
    engine::JsonRead(data, "DodgeRight", DodgeRight);
    engine::JsonRead(data, "TelehelmDodgeRight", TelehelmDodgeRight);
    engine::JsonRead(data, "StumbleSound", StumbleSound);
    engine::JsonRead(data, "StumbleBushSound", StumbleBushSound);
    engine::JsonRead(data, "StumbleSideSound", StumbleSideSound);
    engine::JsonRead(data, "PowerupSound", PowerupSound);
    engine::JsonRead(data, "PowerdownSound", PowerdownSound);
    engine::JsonRead(data, "TurboHeadstartSound", TurboHeadstartSound);
}

void CharacterAudio::Start() {
    // The position is the numeric value of Character::StumbleType: 0 plays StumbleSound, 1
    // StumbleBushSound and 2 StumbleSideSound. A change to the order of that enum needs the same
    // change here.
    stumbleClips = {StumbleSound, StumbleBushSound, StumbleSideSound};
    _character = gameObject().GetComponent<Character>();
    // Without a Character on this object the shared one is used; if there is none either, the
    // other subscriptions are still made.
    if (!_character) _character = Character::Instance();
    if (Character* c = _character.get()) {
        _changeTrack =
            c->OnChangeTrack.Add([this](Character::OnChangeTrackDirection d) { OnChangeTrack(int(d)); });
        _stumble = c->OnStumble.Add([this](Character::StumbleType type, Character::StumbleHorizontalHit,
                                           Character::StumbleVerticalHit,
                                           const std::string&) { OnStumble(int(type)); });
    }
    _game = Game::Instance();
    if (Game* g = _game.get())
        _turbo = g->OnTurboHeadstartInput.Add([this](int v) { OnTurboHeadstartInput(v); });
    _flypack = Flypack::Instance();
    if (Flypack* f = _flypack.get()) {
        _flyStart = f->OnStart.Add([this](bool headStart) { OnFlypackStart(headStart); });
        _flyStop = f->OnStop.Add([this] { OnFlypackStop(); });
    }
    _booster = GameStats::Instance().OnScoreBoosterActivated.Add([this] { OnScoreBoostActivated(); });
}

void CharacterAudio::OnDestroy() { Unsubscribe(); }

void CharacterAudio::Unsubscribe() {
    if (Character* c = _character.get()) {
        c->OnChangeTrack.Remove(_changeTrack);
        c->OnStumble.Remove(_stumble);
    }
    if (Game* g = _game.get()) g->OnTurboHeadstartInput.Remove(_turbo);
    if (Flypack* f = _flypack.get()) {
        f->OnStart.Remove(_flyStart);
        f->OnStop.Remove(_flyStop);
    }
    // Looked up without creating it, so tearing down the component does not bring a new GameStats
    // into being.
    if (GameStats* stats = world().ServiceIfExists<GameStats>())
        stats->OnScoreBoosterActivated.Remove(_booster);
    _changeTrack = _stumble = _turbo = _booster = _flyStart = _flyStop = 0;
}

// An empty clip or an absent SoundManager means silence, not an error.
void CharacterAudio::Play(const AudioClipInfo& info) {
    if (info.empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(info);
}

// Guards the lists that are indexed by a number from an event: with three stumble clips, index 3
// or -1 logs a warning and plays nothing.
void CharacterAudio::PlayEntry(const std::vector<AudioClipInfo>& list, int index, const char* what) {
    if (index < 0 || std::size_t(index) >= list.size()) {
        engine::Log::Warning(std::string("CharacterAudio: no ") + what + " sound for " +
                             std::to_string(index));
        return;
    }
    Play(list[std::size_t(index)]);
}

// Direction 0 is left; any other value plays the right-hand sound.
void CharacterAudio::OnChangeTrack(int direction) { Play(direction == 0 ? DodgeLeft : DodgeRight); }

void CharacterAudio::OnStumble(int stumbleType) { PlayEntry(stumbleClips, stumbleType, "stumble"); }

// The version is a zero-based index into the authored list, so version 1 plays its second entry.
void CharacterAudio::OnTurboHeadstartInput(int version) {
    PlayEntry(TurboHeadstartSound, version, "turbo headstart");
}

void CharacterAudio::OnScoreBoostActivated() { Play(PowerupSound); }

// A head start skips the power-up sound, but the loop and background changes apply to both kinds
// of start.
void CharacterAudio::OnFlypackStart(bool isHeadStart) {
    if (!isHeadStart) Play(PowerupSound);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetLoopState(SoundManager::LoopType::flypack);
        sound->BackgroundSoundChange(false);
    }
}

// Start and stop select the same loop type; the flag given to BackgroundSoundChange tells them
// apart, false at the start and true here.
void CharacterAudio::OnFlypackStop() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetLoopState(SoundManager::LoopType::flypack);
        sound->BackgroundSoundChange(true);
    }
    Play(PowerdownSound);
}
