// The part of the profile that stands on its own: a new profile's values, and loading and saving
// them through the world's data folder. It reaches no table and no other service of the world, so the
// save file's readers can be built and fuzzed with the profile alone (fuzz/).
#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/profile/Globals.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/ProfileCharacters.h"
#include "game/profile/ProfilePayload.h"
#include "game/profile/SaveSecret.h"

// Takes local time from the current world's clock. Without a world, this and UtcNow() both read
// the system clock directly, so the two agree and no local offset is applied here.
PlayerInfo::DateTime PlayerInfo::Now() {
    engine::World* w = engine::World::CurrentOrNull();
    return DateTime::FromWallTime(w ? w->clock.LocalNow() : std::chrono::system_clock::now());
}

PlayerInfo::DateTime PlayerInfo::UtcNow() {
    engine::World* w = engine::World::CurrentOrNull();
    return DateTime::FromWallTime(w ? w->clock.UtcNow() : std::chrono::system_clock::now());
}

// With no current world the seed is the constant 1, so every profile built that way gives
// TopRunData the same seed.
std::uint64_t PlayerInfo::Seed() {
    engine::World* w = engine::World::CurrentOrNull();
    return w ? w->options.seed : 1;
}

PlayerInfo::PlayerInfo()
    : _collectedCharacterTokens(std::size_t(ProfileCharacters::Count()), 0),
      _topRunData(Seed()),
      achievementProgress(kAchievementCount, 0) {
    // Room for a played profile's save, so that even the first save made in a run grows nothing.
    _savePayload.Reserve(ProfilePayload::kTypicalSize);
    _saveSlots.Reserve(ProfilePayload::kTypicalSize);
    _saveText.reserve(kSaveTextRoom);
    // These two loops create the map entries. InitNew() and ProfilePayload::Read only set entries
    // that already exist to zero, and the save writes one record per entry, so a type left out
    // here would not appear until something else added it.
    for (PropType t : kConsumables) _upgradeAmounts[t] = 0;
    for (PropType t : kTierKeys) _upgradeTiers[t] = 0;
    // InitNew() comes first because a successful Load() sets only what the save holds;
    // _weeklyHighestScoreTmp, for one, is not stored and keeps the value given here.
    InitNew();
    Load();
}

void PlayerInfo::InitNew() {
    _amountOfCoins = 0;
    // ProfilePayload::Read falls back to the same 5 when a save has no AmountOfKeys entry, so the
    // two numbers belong together.
    _amountOfKeys = 5;
    _highestScore = 0;
    _weeklyHighestScore = 0;
    _weeklyHighestScoreTmp = 0;
    _dailyWord.clear();
    _dailyWordUnlockedMask = 0;
    _dailyWordExpireTime = UtcNow();
    _dailyWordPayedOut = false;
    _dailyWordInRow = 0;
    _dailyWordLastPayoutDayOfYear = 0;
    _dailyLandingInRow = 0;
    _dailyLandingLastPayoutDayOfYear = 0;
    _dailyLandingPayedOut = false;
    _amountOfMiniChestesOpened = _amountOfChestesOpened = _amountOfSuperChestesOpened = 0;
    _hasReceivedFirstMBKey = _hasReceivedFirstSMBKey = false;
    _currentCharacter = 0;
    // -1 stands for no task set; the save stores task progress only for a set of 0 or more.
    _currentTaskSet = -1;
    _currentTaskProgress.reset();
    // A new player's first run is the tutorial.
    _tutorialCompleted = false;
    _hasDoubleCoins = false;
    _hasShownTask1Popup = _shouldShowTask1Popup = _hasShownTask2Popup = _shouldShowTask2Popup = false;
    _hasShownPlayerMenuPopup = _shouldShowPlayerMenuPopup = false;
    _hasShownHelmetPopup = _shouldShowHelmetPopup = _hasShownHelmetCustmoizationPopup = false;
    _hasShownTurboHeadstartIntroductionPopup = _hasShownKeysPopup = false;
    _shouldShowDuelsBreadcrumb = true;
    _isSaveMePopupEnabled = false;
    _numberOfRuns = 0;
    _numberOfRunsSinceLastGuideline = 0;
    _lastCharacterSentToServer = _lastCharacterThemeSentToServer = 0;
    _lastTimeAVideoForKeysWasSeen = DateTime{};
    _firstInstallDate = DateTime{};
    _lastTimeAppWasUpdatedOrInstalled = Now();
    // The lists are filled and not cleared, because ReadFixedList takes their length as the number
    // of values to accept.
    std::fill(_collectedCharacterTokens.begin(), _collectedCharacterTokens.end(), 0);
    std::fill(achievementProgress.begin(), achievementProgress.end(), 0);
    for (auto& [type, amount] : _upgradeAmounts) amount = 0;
    _upgradeAmounts[PropType::helmet] = 3;
    for (auto& [type, tier] : _upgradeTiers) tier = 0;
    _taskCompletedSum = 0;
    _helmetUnlockStatus.clear();
    _hasHelmetBeenSeen.clear();
    _inappHistory.clear();
    _currentHelmet = _previousHelmet = Helmets::HelmType::normal;
    _numberOfBreadCrumbsShownOnFrontPage = 0;
    _unreportedGames = 0;
    _unreportedGamesTimestamp = 0;
    _characterThemesUnlocked.clear();
    _characterThemesSeen.clear();
    _lastSelectedThemes.clear();
    _hasCharacterBeenSeen.clear();
    _neverAskForRating = false;
    _lastVersionRated.clear();
    _lastPlayDate.clear();
    _pendingRewards.clear();
    _lastAddedReward.reset();
    _topRunData = TopRunData(Seed());
    _remoteNotificationsEnabled = true;
    _isFreshInstall = true;
    _lastEventID = _lastTimeAnEventHasBeenTried = _lastTimeAnEventWasStarted = 0;
    _lastTimeEventPopupHasBeenForcedShown = 0;
    _lastEventItemID.clear();
    const DateTime utc = UtcNow();
    _dailyInterstitialsTimeLeft = utc.AddHours(24);
    _hourlyInterstitialsTimeLeft = utc.AddHours(1);
    _lastTimeInterstitialWasSeen = _lastTimeInterstitialProviderHasChanged = DateTime{};
    _numberOfInterstitialsPerDay = _numberOfInterstitialsPerHour = _interstitialProviderListVersion = 0;
    _stats = Statistics();
    _collectCoinsDummyData = CollectCoinsDummyData();
    _helmetUserData = HelmetUserData();
    // A new profile counts as unsaved, so the next SaveIfDirty() stores it. The two events come
    // last, when every field already has its new value.
    _dirty = true;
    onCoinsChanged.Invoke();
    onKeysChanged.Invoke();
}

// ---- persistence

std::string PlayerInfo::GetSavePath() { return Globals::GetUserDataPath() + "/playerdata"; }

// Tries the copies in the order GetFilesForPath gives them and keeps the first that passes both
// the container check and ProfilePayload::Read. If the first is damaged and the second throws
// while being read, the third still gets its turn; a new profile starts only when none is left.
void PlayerInfo::Load() {
    _saveSlots.Forget();  // the files may have changed since this profile last saved
    _saveSecret = SaveSecret::Get();
    engine::World* w = engine::World::CurrentOrNull();
    // Without a world there is no file store, so the profile lives in memory only; Save() returns
    // early in the same case.
    if (!w) {
        InitNew();
        return;
    }
    engine::FileStore& store = w->files();
    const std::string& secret = _saveSecret;
    const std::vector<FileUtil::SlotFile> files = FileUtil::GetFilesForPath(store, GetSavePath(), false);
    for (const FileUtil::SlotFile& file : files) {
        const auto bytes = store.Read(file.path);
        if (!bytes) continue;
        const auto payload = FileUtil::ReadContainer(*bytes, secret);
        if (!payload) {
            engine::Log::Warning(file.path + " is damaged; trying an older copy of the profile.");
            continue;
        }
        try {
            // Read fills this object directly, so an exception can leave it half set. The next
            // copy that loads assigns those fields again, and if none does, InitNew() below resets
            // them.
            ProfilePayload::Read(*payload, *this, file.path);
        } catch (const std::exception& e) {
            engine::Log::Warning(file.path + " could not be read (" + std::string(e.what()) +
                                 "); trying an older copy of the profile.");
            continue;
        }
        _dirty = false;
        onCoinsChanged.Invoke();
        onKeysChanged.Invoke();
        FileUtil::Survey(store, _saveSlots, GetSavePath(), secret, kSaveSlots, file.path);
        ReserveForPlay();
        return;
    }
    // An empty list is simply a first start, with nothing to keep. Moving comes before Survey, so
    // that the survey meets the folder as it is after the move.
    if (!files.empty()) MoveAside(store, files);
    InitNew();
    FileUtil::Survey(store, _saveSlots, GetSavePath(), secret, kSaveSlots);
    ReserveForPlay();
}

// Must run after the rewards are loaded or cleared, since Read replaces the whole vector and its
// capacity with it. With 3 rewards waiting it asks for room for 35.
void PlayerInfo::ReserveForPlay() {
    // Boxes won in runs wait here until they are opened in the menu: room for a long session's.
    constexpr std::size_t kPendingRewardsAhead = 32;
    _pendingRewards.reserve(_pendingRewards.size() + kPendingRewardsAhead);
}

void PlayerInfo::MoveAside(engine::FileStore& store, const std::vector<FileUtil::SlotFile>& files) {
    engine::Log::Error(
        "No copy of the profile could be read: a new profile starts, and the unreadable copies are "
        "kept as *.unreadable files.");
    for (const FileUtil::SlotFile& file : files) {
        const auto bytes = store.Read(file.path);
        std::string aside = file.path + ".unreadable";
        // Takes the first free name, so copies kept earlier are not overwritten: if "x.unreadable"
        // exists the next is "x.unreadable1", then "x.unreadable2".
        for (int n = 1; store.Exists(aside); ++n) aside = file.path + ".unreadable" + std::to_string(n);
        // The original is deleted only once its bytes are written under the new name; a failed
        // read or write leaves it where it was.
        if (bytes && store.Write(aside, *bytes))
            store.Delete(file.path);
        else
            engine::Log::Error("Could not keep " + file.path + " aside; it is left in place.");
    }
}

void PlayerInfo::Save() {
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return;
    // A failure is logged and returns before the flags below are cleared, so the profile stays
    // dirty and a later SaveIfDirty() tries again.
    try {
        ProfilePayload::Write(*this, _savePayload, _saveText);
        FileUtil::Save(w->files(), _saveSlots, GetSavePath(), _savePayload.bytes(), _saveSecret, 1,
                       kSaveSlots);
    } catch (const std::exception& e) {
        engine::Log::Error("Error saving player info: " + std::string(e.what()));
        return;
    }
    ++_savesWritten;
    _dirty = false;
    // These three parts keep dirty flags of their own, which have to be cleared along with the
    // profile's after a successful save.
    _stats.ClearDirty();
    _helmetUserData.ClearDirty();
    _collectCoinsDummyData.ClearDirty();
}

void PlayerInfo::SaveIfDirty() {
    if (dirty()) Save();
}
