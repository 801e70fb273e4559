#pragma once
// The player's profile. This is the small profile the run needs today: the current character and
// outfit, the consumable stock (helmets first of all), the tutorial flag, the two currencies and the
// install dates the start-up writes. It has the real profile's names so the full profile, with its
// save file, can replace it without touching its callers. It is a service of the world: a test that
// builds a fresh world gets a fresh profile, and nothing is read from or written to disk yet.
#include <map>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "game/common/PropType.h"

class PlayerInfo {
public:
    static PlayerInfo& Instance();

    // The values of a new profile (coins 0, keys 5, three helmets), with the tutorial done.
    PlayerInfo();
    void InitNew();

    // --- character and outfit
    int currentCharacter = 0;
    int currentThemeIndex = 0;

    // --- currencies (never below 0)
    int amountOfCoins() const { return _amountOfCoins; }
    void SetAmountOfCoins(int coins);
    int amountOfKeys() const { return _amountOfKeys; }
    void SetAmountOfKeys(int keys);
    engine::Event<> onCoinsChanged;
    engine::Event<> onKeysChanged;

    // --- consumables: helmet, headstart500, headstart2000, chest, scorebooster
    int GetUpgradeAmount(PropType type) const;
    void IncreaseUpgradeAmount(PropType type, int amount);
    void UseUpgrade(PropType type);
    void ConvertHeadstartsToMegaHeadstarts();
    engine::Event<> onPowerupAmountChanged;

    // --- missions
    int currentTaskSet = -1;
    int rawMultiplier() const;

    // --- score multiplier: the mission multiplier, +5 for the character-day event, +5 for the score
    // booster (both read from the run statistics), doubled while the 2x power-up runs.
    int scoreMultiplier() const;
    bool doubleScore() const { return _doubleScore; }
    void SetDoubleScore(bool on);  // runtime only; raises onScoreMultiplierChanged when it changes
    void TriggerOnScoreMultiplierChanged() { onScoreMultiplierChanged.Invoke(); }
    engine::Event<> onScoreMultiplierChanged;

    // --- power-ups from the upgrade table: the duration at the current tier (no row: 0; a row
    // without durations: 1 second), the flight speeds (no row: 0).
    int GetCurrentTier(PropType type) const { return 0; }
    float GetPowerupDuration(PropType type) const;
    float GetPowerupSpeed(PropType type) const;
    float GetPowerupLandSpeed(PropType type) const;
    float GetHelmCoolDown() const { return 5.f; }

    // --- keys and lifetime statistics
    void AddSaveGemToUnlock() { SetAmountOfKeys(_amountOfKeys + 1); }
    int lifetimePowerupPickups = 0;  // lifetime statistic PickupPowerup
    int lifetimeKeysCollected = 0;   // lifetime statistic KeysCollected
    void AddLifetimePowerupPickup() { ++lifetimePowerupPickups; _dirty = true; }
    void AddLifetimeKeyCollected() { ++lifetimeKeysCollected; _dirty = true; }

    // --- flags
    bool tutorialCompleted = true;
    bool hasDoubleCoins = false;
    bool remoteNotificationsEnabled = true;
    bool isFreshInstall = true;
    bool shouldShowDuelsBreadcrumb = true;
    engine::WallTime lastTimeAppWasUpdatedOrInstalled{};
    engine::WallTime firstInstallDate{};

    // --- persistence
    bool dirty() const { return _dirty; }
    void MarkDirty() { _dirty = true; }
    // Nothing is stored yet: the save only clears the mark.
    void SaveIfDirty() { _dirty = false; }

private:
    static bool IsConsumable(PropType type);

    int _amountOfCoins = 0;
    int _amountOfKeys = 0;
    std::map<PropType, int> _upgradeAmounts;
    bool _dirty = false;
    bool _doubleScore = false;
};

