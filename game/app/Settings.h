#pragma once
// The user options. Sound and the reminder live in the engine's key-value store and are read once, on
// first use; the messages option mirrors the profile's remote-notification flag, with a local change
// held until it is handed back. The state belongs to the current world, so a test starts unloaded.
#include "engine/core/Event.h"

class Settings {
public:
    static constexpr const char* OPTION_SOUND_KEY = "OPTION_SOUND";
    static constexpr int OPTION_SOUND_DEFAULT = 1;
    static constexpr const char* OPTION_REMINDER_KEY = "OPTION_REMINDER_WITH_DEFAULT_OFF";
    static constexpr int OPTION_REMINDER_DEFAULT = 0;

    static bool optionSound();
    static void SetOptionSound(bool on);
    static bool optionReminder();
    static void SetOptionReminder(bool on);
    static bool optionMessages();
    static void SetOptionMessages(bool on);
    // Hands a pending messages change to the profile and clears the pending mark.
    static void UpdateOptionMessagesIfNeeded();
    static bool optionMessageDirty();

    static engine::Event<bool>& OnTopRunChallengerSettingChanged();

    // Debug only (off unless the program is started with --debug-coins-key): releasing the key
    // `kDebugRewardKey` grants the free-coins video reward, as a finished video would.
    static bool& debugRewardKeys();

    // Per-world state (created on first use).
    struct State {
        bool _optionSound = true;
        bool _optionReminder = false;
        bool _optionMessages = true;
        bool _optionsLoaded = false;
        bool optionMessageDirty = false;
        bool debugRewardKeys = false;
        engine::Event<bool> OnTopRunChallengerSettingChanged;
    };

private:
    static State& S();
    static void LoadOptions();
    static void Store(const char* key, int value);
};
