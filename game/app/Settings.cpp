/*
 * Keeps the options in per-world state and applies the sound option to the master volume. Sound
 * and reminder changes go to the key-value store at once, while a messages change waits in the
 * state until UpdateOptionMessagesIfNeeded.
 */
#include "game/app/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/profile/PlayerInfo.h"

Settings::State& Settings::S() { return engine::World::Current().Service<State>(); }

// Loads both stored options together and sets the master volume as well, so even a first read of
// the reminder option changes the volume.
void Settings::LoadOptions() {
    State& s = S();
    if (s._optionsLoaded) return;
    engine::World& w = engine::World::Current();
    s._optionSound = w.prefs.GetInt(OPTION_SOUND_KEY, OPTION_SOUND_DEFAULT) != 0;
    w.audio.masterVolume = s._optionSound ? 1.f : 0.f;
    s._optionReminder = w.prefs.GetInt(OPTION_REMINDER_KEY, OPTION_REMINDER_DEFAULT) != 0;
    s._optionsLoaded = true;
}

void Settings::Store(const char* key, int value) {
    engine::World& w = engine::World::Current();
    w.prefs.SetInt(key, value);
    if (!w.prefs.Save()) engine::Log::Error("Could not store preference value");
}

bool Settings::optionSound() {
    LoadOptions();
    return S()._optionSound;
}

void Settings::SetOptionSound(bool on) {
    // Loading first sets the loaded mark, so a later getter does not read the store over the value
    // set here.
    LoadOptions();
    S()._optionSound = on;
    engine::World::Current().audio.masterVolume = on ? 1.f : 0.f;
    Store(OPTION_SOUND_KEY, on ? 1 : 0);
}

bool Settings::optionReminder() {
    LoadOptions();
    return S()._optionReminder;
}

void Settings::SetOptionReminder(bool on) {
    LoadOptions();
    S()._optionReminder = on;
    Store(OPTION_REMINDER_KEY, on ? 1 : 0);
}

bool Settings::optionMessages() {
    State& s = S();
    // A pending local change wins; otherwise the profile is read again on each call, so changes
    // made there show up.
    if (!s.optionMessageDirty) s._optionMessages = PlayerInfo::Instance().remoteNotificationsEnabled();
    return s._optionMessages;
}

void Settings::SetOptionMessages(bool on) {
    State& s = S();
    s._optionMessages = on;
    s.optionMessageDirty = true;
}

void Settings::UpdateOptionMessagesIfNeeded() {
    State& s = S();
    if (!s.optionMessageDirty) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    // Switching the option off and on again before this call leaves the profile unwritten.
    if (profile.remoteNotificationsEnabled() != s._optionMessages)
        profile.SetRemoteNotificationsEnabled(s._optionMessages);
    s.optionMessageDirty = false;
}

bool Settings::optionMessageDirty() { return S().optionMessageDirty; }

engine::Event<bool>& Settings::OnTopRunChallengerSettingChanged() {
    return S().OnTopRunChallengerSettingChanged;
}

bool& Settings::debugRewardKeys() { return S().debugRewardKeys; }
