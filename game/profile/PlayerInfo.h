#pragma once
// The player's profile: currencies, scores, the stock of consumables and the per-character tiers of
// the permanent upgrades, character and outfit unlocks, helmets, mission progress, the daily word,
// queued rewards, and the flags that decide which hints the menus show. Every screen and the run read
// and change the player's progress only through it, so every persistent change goes through a setter
// that marks the profile dirty, and the file is rewritten only at the save moments (SaveIfDirty).
//
// A service of the world: the first access creates it, and the constructor loads the save file from
// the world's data folder (a new profile when none can be read). A test that builds a fresh world on
// a fresh folder gets a fresh profile.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "game/common/PropType.h"
#include "game/data/HelmetUserData.h"
#include "game/data/Helmets.h"
#include "game/profile/CollectCoinsDummyData.h"
#include "game/profile/FileUtil.h"
#include "game/profile/Statistics.h"
#include "game/profile/TopRunData.h"
#include "game/rewards/CelebrationReward.h"

class PlayerInfo {
public:
    using DateTime = engine::DateTime;

    static PlayerInfo& Instance();

    // The constructor values, then the save file (or a new profile).
    PlayerInfo();
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;
    // The values of a new profile (coins 0, keys 5, three helmets); dirty, so the next save writes it.
    void InitNew();

    // --- notifications
    engine::Event<> onCoinsChanged;
    engine::Event<> onKeysChanged;
    engine::Event<> onScoreMultiplierChanged;
    engine::Event<int> OnCharacterOutfitUnlocked;
    engine::Event<int> OnSymbolCollected;
    engine::Event<Helmets::HelmType> OnHelmUnlocked;
    engine::Event<> OnPickedUpLetter;
    engine::Event<> OnDailyWordInRowChanged;
    engine::Event<> onPowerupAmountChanged;

    // --- currencies (never below 0; additions stop at the largest int instead of wrapping)
    int amountOfCoins() const { return _amountOfCoins; }
    void SetAmountOfCoins(int coins);
    void AddCoins(int amount);
    int amountOfKeys() const { return _amountOfKeys; }
    void SetAmountOfKeys(int keys);
    void AddKeys(int amount);
    // One key (the key pickup on the track).
    void AddSaveGemToUnlock() { AddKeys(1); }

    // --- scores
    int highestScore() const { return _highestScore; }
    // Offers a run's score: a new high score, and (up to 5,000,000) the weekly candidate.
    void SetHighestScore(int score);
    int weeklyHighestScore() const { return _weeklyHighestScore; }
    // Makes the run's weekly candidate the weekly best when it is higher, then clears the candidate.
    void SetWeeklyHighestScore();
    void ResetWeeklyHighestScore(int score);
    void ResetHighestScoreTo(int score);

    // --- characters and outfits
    int currentCharacter() const { return _currentCharacter; }
    void SetCurrentCharacter(int characterType);
    void CollectSymbol(int characterType, int amount);
    int GetCollectedSymbols(int characterType) const;
    bool IsCollectionComplete(int characterType) const;
    bool IsSymbolUseful(int characterType) const;
    bool isCharacterActive(int) const { return true; }
    void UnlockTheme(int characterType, int index);
    bool IsThemeUnlockedForCharacter(int characterType, int index) const;
    // Marks an outfit as looked at (once: the list holds no repeats).
    void ThemeSeen(int characterType, int index);
    bool IsThemeSeenForCharacter(int characterType, int index) const;
    void SetLastSelectedTheme(int characterType, int themeIndex);
    int GetIndexForLastSelectedTheme(int characterType) const;
    int currentThemeIndex() const { return GetIndexForLastSelectedTheme(_currentCharacter); }
    void SetCurrentThemeIndex(int index) { SetLastSelectedTheme(_currentCharacter, index); }
    // Unlocked outfits over all characters plus the characters whose collection is complete.
    int HasThemeUnlockedForCharactersNum() const;
    bool HasCharacterBeenSeen(int characterType) const;
    void MarkCharacterAsSeen(int characterType);

    // --- helmets
    void UnlockHelmet(Helmets::HelmType type);
    void LockHelm(Helmets::HelmType type);
    // The profile's unlock flag (false without an entry).
    bool IsHelmetUnlockFlagSet(Helmets::HelmType type) const;
    void MarkHelmetAsSeen(Helmets::HelmType type);
    bool HasHelmetBeenSeen(Helmets::HelmType type) const;
    Helmets::HelmType currentHelmet() const { return _currentHelmet; }
    void SetCurrentHelmet(Helmets::HelmType type);
    Helmets::HelmType previousHelmet() const { return _previousHelmet; }
    void SetPreviousHelmet(Helmets::HelmType type);
    // Which of a helmet's two theme slots is switched on (stand-in for the helmet theme flags).
    bool IsHelmetThemeActive(Helmets::HelmType type, int slot) const;
    void SetHelmetThemeActive(Helmets::HelmType type, int slot, bool active);
    // Marks a helmet theme owned.
    void UnlockTheme(Helmets::HelmType type, HelmetThemes::ThemeIdentifier id);
    HelmetUserData& helmetUserData() { return _helmetUserData; }
    const HelmetUserData& helmetUserData() const { return _helmetUserData; }

    // --- consumables: helmet, headstart500, headstart2000, chest, scorebooster
    int GetUpgradeAmount(PropType type) const;
    void IncreaseUpgradeAmount(PropType type, int amount);
    // A type the profile keeps a stock of (the list above).
    static bool IsConsumable(PropType type);
    void UseUpgrade(PropType type);
    void ConvertHeadstartsToMegaHeadstarts();

    // --- permanent upgrades: flypack, supershoes, coinmagnet, letters, doubleMultiplier. Each keeps
    // one packed value whose decimal digits are the tiers of characters 0..4 (units = character 0);
    // the sixth digit marks an upgrade raised at least once. The character meant is the one the
    // character screen shows (SetShownCharacterSource); with no source, the units digit.
    int GetCurrentTier(PropType type) const;
    void IncreasePowerupTier(PropType type);
    int GetUpgradeTierSum() const;
    // The packed value of a tier key (0 for another type).
    int GetPackedTier(PropType type) const;
    // The character screen tells the profile which character it shows; an empty source: none shown.
    void SetShownCharacterSource(std::function<int()> source) { _shownCharacter = std::move(source); }
    // Duration at the current tier (no row: 0; a row without durations: 1 second).
    float GetPowerupDuration(PropType type) const;
    float GetPowerupSpeed(PropType type) const;
    float GetPowerupLandSpeed(PropType type) const;
    float doubleScoreMultiplierDuration() const { return GetPowerupDuration(PropType::doubleMultiplier); }
    float GetHelmCoolDown() const { return 5.f; }

    // --- missions and the score multiplier
    int currentTaskSet() const { return _currentTaskSet; }
    // The mission set's multiplier: the set index + 1, 1 .. kHighestRawMultiplier.
    int rawMultiplier() const;
    static constexpr int kHighestRawMultiplier = 30;
    // The mission multiplier, +5 for the character-day event, +5 for the score booster (both read
    // from the run statistics), doubled while the 2x power-up runs.
    int scoreMultiplier() const;
    bool IsNewUser() const { return rawMultiplier() < 2; }
    bool doubleScore() const { return _doubleScore; }
    void SetDoubleScore(bool on);  // runtime only; raises onScoreMultiplierChanged when it changes
    void TriggerOnScoreMultiplierChanged() { onScoreMultiplierChanged.Invoke(); }
    void InitCurrentTaskSet(int taskSet, int taskCount, bool resetProgress);
    int GetCurrentTaskProgress(int task) const;
    // Pads the progress of the current set to `taskCount` entries (a file of another version may
    // hold fewer, or none), so no mission's progress is dropped.
    void EnsureCurrentTaskProgressLength(int taskCount);
    // Ignored (with a warning) for a task past the current set.
    void SetCurrentTaskProgress(int task, int progress);
    // Progress + 1 unless the target is reached; true when this step reached it.
    bool IncrementCurrentTaskProgress(int task, int target);
    const std::optional<std::vector<int>>& currentTaskProgress() const { return _currentTaskProgress; }
    // When nothing is stored yet, the missions completed so far are taken as one set per multiplier.
    int taskCompletedSum();
    void SetTaskCompletedSum(int sum);

    // --- the reward queue (new-high-score rewards always stay at the end)
    void AddPendingReward(const CelebrationReward& reward);
    void RemovePendingReward(const CelebrationReward& reward);
    const std::vector<CelebrationReward>& pendingRewards() const { return _pendingRewards; }
    const std::optional<CelebrationReward>& lastAddedReward() const { return _lastAddedReward; }

    // --- daily word (the letters collected today) and daily landing
    const std::string& dailyWord() const { return _dailyWord; }
    std::uint32_t dailyWordUnlockedMask() const { return _dailyWordUnlockedMask; }
    // Stores the word of the day; a different word clears the collected letters and the payout.
    void SetDailyWord(const std::string& word);
    void SetDailyWordUnlockedMask(std::uint32_t mask);
    // The streak of log-in awards; re-opens the award on a later day (resetting the streak after a gap).
    int GetDailyLandingDaysInRow(bool& isToday);
    // Today's word (refused with a warning beyond 32 letters) and the seconds until it expires; a
    // different word clears the collected letters and the payout.
    void InitDailyWord(const std::string& word, double secondsLeft);
    // The first letter not yet collected; 0 when all are (or there is no word).
    char16_t GetNewDailyLetter() const;
    bool isDailyWordComplete() const;
    // The daily word streak as it stands before today's payout; mostRecentIsToday when today's word
    // was already paid out.
    int GetDailyWordDaysInARow(bool& mostRecentIsToday) const;
    // Collects the first open position holding the letter; completing the word pays it out once
    // (by the streak, from the daily word table) and tells the missions.
    void PickedupLetter(char16_t letter);
    DateTime::Ticks dailyWordTimeLeft() const { return _dailyWordExpireTime - UtcNow(); }
    // A broken log-in streak resets the current missions that count days in a row.
    void CheckIfWeShouldRemoveProgressForDailyQuestInRow();

    // --- end of a run (the game-over screen): counters, the revive offer, the guideline hints
    void RunCompleted();

    // --- counters and server values
    int IncrementUnreportedGames();
    void ClearUnreportedGames();
    void BreadCrumbShownOnFrontPage();
    void SetLastCharacterSentToServer(int character, int characterTheme);
    // False when the order was recorded before; otherwise records it.
    bool AddTransactionToHistory(const std::string& orderId, const std::string& itemId);
    const std::map<std::string, std::string>& inappHistory() const { return _inappHistory; }
    TopRunData& topRunData() { return _topRunData; }
    // The weekly top-run record changed: save now.
    void TopRunDataHasChanged();
    CollectCoinsDummyData& collectCoinsDummyData() { return _collectCoinsDummyData; }

    // --- the 41 achievement counters (kept and saved; nothing reads them)
    const std::vector<int>& achievementProgressValues() const { return achievementProgress; }
    // Ignored for an index past the 41 counters.
    void SetAchievementProgress(int index, int value);

    // --- lifetime statistics (saved with the profile)
    Statistics& stats() { return _stats; }
    const Statistics& stats() const { return _stats; }

    // --- simple stored values: each setter stores and marks the profile dirty
#define PROFILE_VALUE(T, name, Setter)        \
    const T& name() const { return _##name; } \
    void Setter(const T& v) {                 \
        _##name = v;                          \
        _dirty = true;                        \
    }
#define PROFILE_VALUE_IF_CHANGED(T, name, Setter) \
    const T& name() const { return _##name; }     \
    void Setter(const T& v) {                     \
        if (_##name != v) {                       \
            _##name = v;                          \
            _dirty = true;                        \
        }                                         \
    }
    PROFILE_VALUE(bool, tutorialCompleted, SetTutorialCompleted)
    PROFILE_VALUE(bool, isSaveMePopupEnabled, SetIsSaveMePopupEnabled)
    PROFILE_VALUE(bool, hasDoubleCoins, SetHasDoubleCoins)
    PROFILE_VALUE(bool, hasShownTask1Popup, SetHasShownTask1Popup)
    PROFILE_VALUE(bool, shouldShowTask1Popup, SetShouldShowTask1Popup)
    PROFILE_VALUE(bool, hasShownTask2Popup, SetHasShownTask2Popup)
    PROFILE_VALUE(bool, shouldShowTask2Popup, SetShouldShowTask2Popup)
    PROFILE_VALUE(bool, hasShownPlayerMenuPopup, SetHasShownPlayerMenuPopup)
    PROFILE_VALUE(bool, shouldShowPlayerMenuPopup, SetShouldShowPlayerMenuPopup)
    PROFILE_VALUE(bool, hasShownHelmetPopup, SetHasShownHelmetPopup)
    PROFILE_VALUE(bool, shouldShowHelmetPopup, SetShouldShowHelmetPopup)
    PROFILE_VALUE(bool, hasShownHelmetCustmoizationPopup, SetHasShownHelmetCustmoizationPopup)
    PROFILE_VALUE(bool, hasShownTurboHeadstartIntroductionPopup, SetHasShownTurboHeadstartIntroductionPopup)
    PROFILE_VALUE(bool, hasShownKeysPopup, SetHasShownKeysPopup)
    PROFILE_VALUE(bool, shouldShowDuelsBreadcrumb, SetShouldShowDuelsBreadcrumb)
    PROFILE_VALUE(bool, hasReceivedFirstMBKey, SetHasReceivedFirstMBKey)
    PROFILE_VALUE(bool, hasReceivedFirstSMBKey, SetHasReceivedFirstSMBKey)
    PROFILE_VALUE(bool, neverAskForRating, SetNeverAskForRating)
    PROFILE_VALUE(bool, remoteNotificationsEnabled, SetRemoteNotificationsEnabled)
    PROFILE_VALUE(bool, isFreshInstall, SetIsFreshInstall)
    PROFILE_VALUE(int, amountOfMiniChestesOpened, SetAmountOfMiniChestesOpened)
    PROFILE_VALUE(int, amountOfChestesOpened, SetAmountOfChestesOpened)
    PROFILE_VALUE(int, amountOfSuperChestesOpened, SetAmountOfSuperChestesOpened)
    PROFILE_VALUE(int, numberOfRuns, SetNumberOfRuns)
    PROFILE_VALUE(int, numberOfBreadCrumbsShownOnFrontPage, SetNumberOfBreadCrumbsShownOnFrontPage)
    PROFILE_VALUE(int, dailyWordInRow, SetDailyWordInRow)
    PROFILE_VALUE(int, dailyWordLastPayoutDayOfYear, SetDailyWordLastPayoutDayOfYear)
    PROFILE_VALUE(bool, dailyWordPayedOut, SetDailyWordPayedOut)
    PROFILE_VALUE(DateTime, dailyWordExpireTime, SetDailyWordExpireTime)
    PROFILE_VALUE(int, dailyLandingInRow, SetDailyLandingInRow)
    PROFILE_VALUE(int, dailyLandingLastPayoutDayOfYear, SetDailyLandingLastPayoutDayOfYear)
    PROFILE_VALUE(bool, dailyLandingPayedOut, SetDailyLandingPayedOut)
    PROFILE_VALUE(int, numberOfRunsSinceLastGuideline, SetNumberOfRunsSinceLastGuideline)
    PROFILE_VALUE(std::int64_t, lastEventID, SetLastEventID)
    PROFILE_VALUE(std::int64_t, lastTimeAnEventHasBeenTried, SetLastTimeAnEventHasBeenTried)
    PROFILE_VALUE(std::int64_t, lastTimeAnEventWasStarted, SetLastTimeAnEventWasStarted)
    PROFILE_VALUE(std::int64_t, lastTimeEventPopupHasBeenForcedShown, SetLastTimeEventPopupHasBeenForcedShown)
    PROFILE_VALUE(int, numberOfInterstitialsPerDay, SetNumberOfInterstitialsPerDay)
    PROFILE_VALUE(int, numberOfInterstitialsPerHour, SetNumberOfInterstitialsPerHour)
    PROFILE_VALUE(int, interstitialProviderListVersion, SetInterstitialProviderListVersion)
    PROFILE_VALUE(DateTime, lastTimeAVideoForKeysWasSeen, SetLastTimeAVideoForKeysWasSeen)
    PROFILE_VALUE(DateTime, lastTimeAppWasUpdatedOrInstalled, SetLastTimeAppWasUpdatedOrInstalled)
    PROFILE_VALUE(DateTime, firstInstallDate, SetFirstInstallDate)
    PROFILE_VALUE_IF_CHANGED(std::string, lastEventItemID, SetLastEventItemID)
    PROFILE_VALUE_IF_CHANGED(std::string, lastPlayDate, SetLastPlayDate)
    PROFILE_VALUE_IF_CHANGED(std::string, lastVersionRated, SetLastVersionRated)
    PROFILE_VALUE_IF_CHANGED(DateTime, lastTimeInterstitialWasSeen, SetLastTimeInterstitialWasSeen)
    PROFILE_VALUE_IF_CHANGED(DateTime, lastTimeInterstitialProviderHasChanged,
                             SetLastTimeInterstitialProviderHasChanged)
    PROFILE_VALUE_IF_CHANGED(DateTime, dailyInterstitialsTimeLeft, SetDailyInterstitialsTimeLeft)
    PROFILE_VALUE_IF_CHANGED(DateTime, hourlyInterstitialsTimeLeft, SetHourlyInterstitialsTimeLeft)
#undef PROFILE_VALUE
#undef PROFILE_VALUE_IF_CHANGED
    int unreportedGames() const { return _unreportedGames; }
    std::int64_t unreportedGamesTimestamp() const { return _unreportedGamesTimestamp; }
    int lastCharacterSentToServer() const { return _lastCharacterSentToServer; }
    int lastCharacterThemeSentToServer() const { return _lastCharacterThemeSentToServer; }

    // --- runtime only (never saved)
    bool shouldShowDailyLandingPopup = false;
    bool hasShowDailyLandingPopup = false;
    bool willShowSMBAfterDailyChallenge = false;

    // --- persistence
    // How many times this profile has been written to disk since it was loaded.
    std::uint64_t savesWritten() const { return _savesWritten; }
    // True when the profile or a part saved with it (statistics, helmet themes, placeholder list)
    // changed since the last save or load.
    bool dirty() const {
        return _dirty || _stats.dirty() || _helmetUserData.IsDirty() || _collectCoinsDummyData.IsDirty();
    }
    void MarkDirty() { _dirty = true; }
    // Writes the save file when the profile (or a part saved with it) changed since the last save.
    void SaveIfDirty();
    // Fills the profile from the newest copy of the save file that can be read; a new profile when
    // none can (unreadable copies are kept aside under another name, never overwritten).
    void Load();
    // The save file's base path in the data folder ("/playerdata").
    static std::string GetSavePath();

private:
    friend class ProfilePayload;
    static constexpr int kAchievementCount = 41;
    // Room for the text of the longest entry of a played profile's save (its queue of rewards).
    static constexpr std::size_t kSaveTextRoom = 2048;
    static constexpr int kSaveSlots = 5;  // copies rotate through this many slot files
    static constexpr PropType kConsumables[] = {PropType::helmet, PropType::headstart500,
                                                PropType::headstart2000, PropType::chest,
                                                PropType::scorebooster};
    static constexpr PropType kTierKeys[] = {PropType::flypack, PropType::supershoes, PropType::coinmagnet,
                                             PropType::letters, PropType::doubleMultiplier};
    static bool IsTierKey(PropType type);
    int ShownCharacterForTiers() const;
    static DateTime Now();
    static DateTime UtcNow();
    static std::uint64_t Seed();
    void Save();
    void PayOutDailyWord();
    static void MoveAside(engine::FileStore& store, const std::vector<FileUtil::SlotFile>& files);
    // Room ahead in the lists a session fills, once the profile is loaded.
    void ReserveForPlay();

    // currencies and scores
    int _amountOfCoins = 0;
    int _amountOfKeys = 0;
    int _highestScore = 0;
    int _weeklyHighestScore = 0;
    int _weeklyHighestScoreTmp = 0;
    // characters
    int _currentCharacter = 0;
    std::vector<int> _collectedCharacterTokens;
    std::map<int, std::vector<int>> _characterThemesUnlocked;
    std::map<int, std::vector<int>> _characterThemesSeen;
    std::map<int, int> _lastSelectedThemes;
    std::map<int, bool> _hasCharacterBeenSeen;
    // helmets
    std::map<Helmets::HelmType, bool> _helmetUnlockStatus;
    std::map<Helmets::HelmType, bool> _hasHelmetBeenSeen;
    Helmets::HelmType _currentHelmet = Helmets::HelmType::normal;
    Helmets::HelmType _previousHelmet = Helmets::HelmType::normal;
    // consumables and upgrades
    std::map<PropType, int> _upgradeAmounts;
    std::map<PropType, int> _upgradeTiers;
    std::function<int()> _shownCharacter;
    // missions
    int _currentTaskSet = -1;
    std::optional<std::vector<int>> _currentTaskProgress;
    int _taskCompletedSum = 0;
    // daily word and landing
    std::string _dailyWord;
    std::uint32_t _dailyWordUnlockedMask = 0;
    DateTime _dailyWordExpireTime{};
    bool _dailyWordPayedOut = false;
    int _dailyWordInRow = 0;
    int _dailyWordLastPayoutDayOfYear = 0;
    int _dailyLandingInRow = 0;
    int _dailyLandingLastPayoutDayOfYear = 0;
    bool _dailyLandingPayedOut = false;
    // mystery boxes
    int _amountOfMiniChestesOpened = 0;
    int _amountOfChestesOpened = 0;
    int _amountOfSuperChestesOpened = 0;
    bool _hasReceivedFirstMBKey = false;
    bool _hasReceivedFirstSMBKey = false;
    // rewards and the weekly top run
    std::vector<CelebrationReward> _pendingRewards;
    std::optional<CelebrationReward> _lastAddedReward;
    TopRunData _topRunData;
    // tutorial and hints
    bool _tutorialCompleted = false;
    bool _isSaveMePopupEnabled = false;
    bool _hasShownTask1Popup = false;
    bool _shouldShowTask1Popup = false;
    bool _hasShownTask2Popup = false;
    bool _shouldShowTask2Popup = false;
    bool _hasShownPlayerMenuPopup = false;
    bool _shouldShowPlayerMenuPopup = false;
    bool _hasShownHelmetPopup = false;
    bool _shouldShowHelmetPopup = false;
    bool _hasShownHelmetCustmoizationPopup = false;
    bool _hasShownTurboHeadstartIntroductionPopup = false;
    bool _hasShownKeysPopup = false;
    bool _shouldShowDuelsBreadcrumb = true;
    int _numberOfRunsSinceLastGuideline = 0;
    int _numberOfBreadCrumbsShownOnFrontPage = 0;
    int _numberOfRuns = 0;
    // other stored values
    bool _hasDoubleCoins = false;
    std::string _lastPlayDate;
    bool _neverAskForRating = false;
    std::string _lastVersionRated;
    bool _remoteNotificationsEnabled = true;
    bool _isFreshInstall = true;
    std::int64_t _lastEventID = 0;
    std::string _lastEventItemID;
    std::int64_t _lastTimeAnEventHasBeenTried = 0;
    std::int64_t _lastTimeAnEventWasStarted = 0;
    std::int64_t _lastTimeEventPopupHasBeenForcedShown = 0;
    DateTime _dailyInterstitialsTimeLeft{};
    DateTime _hourlyInterstitialsTimeLeft{};
    DateTime _lastTimeInterstitialWasSeen{};
    DateTime _lastTimeInterstitialProviderHasChanged{};
    int _numberOfInterstitialsPerDay = 0;
    int _numberOfInterstitialsPerHour = 0;
    int _interstitialProviderListVersion = 0;
    int _lastCharacterSentToServer = 0;
    int _lastCharacterThemeSentToServer = 0;
    DateTime _lastTimeAVideoForKeysWasSeen{};
    DateTime _lastTimeAppWasUpdatedOrInstalled{};
    DateTime _firstInstallDate{};
    int _unreportedGames = 0;
    std::int64_t _unreportedGamesTimestamp = 0;
    std::map<std::string, std::string> _inappHistory;
    std::vector<int> achievementProgress;
    Statistics _stats;
    CollectCoinsDummyData _collectCoinsDummyData;
    HelmetUserData _helmetUserData;
    // runtime
    bool _dirty = false;
    std::uint64_t _savesWritten = 0;
    // The save's own room, kept from one save to the next so a save needs no heap: what the last save
    // left in the slots, the payload and the text of its entries, and the save secret.
    FileUtil::SaveSlots _saveSlots;
    engine::BinaryWriter _savePayload;
    std::string _saveText;
    std::string _saveSecret;
    bool _doubleScore = false;
};
