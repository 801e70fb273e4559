/*
 * Holds the player's profile and the rules for changing it: currencies, scores, characters,
 * helmets, upgrades, missions, queued rewards and daily streaks. Setters typically bring the value
 * into range, raise _dirty so the change gets saved, and invoke an event for listeners. Missions
 * feed the score multiplier, and the letters picked up during play fill a bit mask whose
 * completion extends a streak and pays a reward through the same currency setters or the reward
 * manager. RunCompleted closes a run by updating the run counters and deciding which popups are
 * due.
 */
#include "game/profile/PlayerInfo.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DailyWord.h"
#include "game/data/TasksManager.h"
#include "game/data/Upgrades.h"
#include "game/pickups/DailyLetterPickupManager.h"
#include "game/profile/Globals.h"
#include "game/profile/ProfileCharacters.h"
#include "game/rewards/RewardManager.h"
#include "game/scoring/GameStats.h"
#include "game/ui/SlideIn.h"
#include "game/ui/UISlideInTaskSetHelper.h"
#include "game/ui/UISliderInController.h"

namespace {
// Scores above this never enter the weekly record, though they still count for the all-time one. A
// score of exactly 5,000,000 is accepted.
constexpr int kWeeklyScoreLimit = 5'000'000;
// A packed tier keeps one decimal digit for each of five characters, and this flag sits in the
// sixth digit, just above them. Raising the number of characters would make their digits run into
// the flag.
constexpr int kTierFlag = 100'000;
constexpr int kCharactersWithTiers = 5;

// Adds in 64 bits and clamps to the int range, because signed overflow is undefined: 2147483647 +
// 1 stays 2147483647 instead of wrapping to a negative balance.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t(a) + b;
    return int(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

PlayerInfo& PlayerInfo::Instance() { return engine::World::Current().Service<PlayerInfo>(); }

// ---- currencies and scores

void PlayerInfo::SetAmountOfCoins(int coins) {
    // A balance never goes below zero, so spending 50 with 30 left through AddCoins(-50) ends at
    // 0. Callers that must refuse such a purchase have to check the balance first.
    _amountOfCoins = std::max(0, coins);
    _dirty = true;
    // Fires even when the amount is unchanged, so listeners must not take it as proof of a
    // difference.
    onCoinsChanged.Invoke();
}

void PlayerInfo::AddCoins(int amount) { SetAmountOfCoins(SaturatingAdd(_amountOfCoins, amount)); }

void PlayerInfo::SetAmountOfKeys(int keys) {
    _amountOfKeys = std::max(0, keys);
    _dirty = true;
    onKeysChanged.Invoke();
}

void PlayerInfo::AddKeys(int amount) { SetAmountOfKeys(SaturatingAdd(_amountOfKeys, amount)); }

void PlayerInfo::SetHighestScore(int score) {
    if (score > _highestScore) {
        _highestScore = score;
        _dirty = true;
    }
    // A weekly candidate is only parked here; _weeklyHighestScore itself stays as it is until
    // SetWeeklyHighestScore is called.
    if (score <= kWeeklyScoreLimit && score > _weeklyHighestScore) {
        _weeklyHighestScoreTmp = score;
        _dirty = true;
    }
}

void PlayerInfo::SetWeeklyHighestScore() {
    if (_weeklyHighestScoreTmp > _weeklyHighestScore) {
        _weeklyHighestScore = _weeklyHighestScoreTmp;
        _dirty = true;
    }
    // The parked score is cleared whether or not it won, so calling this twice in a row changes
    // nothing more.
    _weeklyHighestScoreTmp = 0;
}

// Unlike SetHighestScore, this can also lower the record, and it leaves any parked weekly score
// alone.
void PlayerInfo::ResetWeeklyHighestScore(int score) {
    if (score == _weeklyHighestScore) return;
    _weeklyHighestScore = score;
    _dirty = true;
}

void PlayerInfo::ResetHighestScoreTo(int score) {
    if (score == _highestScore) return;
    _highestScore = score;
    _dirty = true;
}

// ---- characters and outfits

void PlayerInfo::SetCurrentCharacter(int characterType) {
    if (characterType == _currentCharacter) return;
    _currentCharacter = characterType;
    _dirty = true;
}

void PlayerInfo::CollectSymbol(int characterType, int amount) {
    // The counters are a fixed range indexed by character number, so an unknown character is
    // logged and ignored rather than written out of bounds.
    if (characterType < 0 || characterType >= int(_collectedCharacterTokens.size())) {
        engine::Log::Warning("CollectSymbol: no symbol counter for character " +
                             std::to_string(characterType));
        return;
    }
    int& counter = _collectedCharacterTokens[std::size_t(characterType)];
    // Negative amounts are allowed and stop at zero.
    counter = std::max(0, SaturatingAdd(counter, amount));
    _dirty = true;
    OnSymbolCollected.Invoke(characterType);
}

int PlayerInfo::GetCollectedSymbols(int characterType) const {
    if (characterType < 0 || characterType >= int(_collectedCharacterTokens.size())) return 0;
    return _collectedCharacterTokens[std::size_t(characterType)];
}

// Free characters count as complete whatever their counter says; the others need at least their
// price in symbols.
bool PlayerInfo::IsCollectionComplete(int characterType) const {
    if (ProfileCharacters::IsFree(characterType)) return true;
    return GetCollectedSymbols(characterType) >= ProfileCharacters::Price(characterType);
}

// Turns false once the price is reached: at a price of 50, a count of 49 is still useful and 50 is
// not.
bool PlayerInfo::IsSymbolUseful(int characterType) const {
    return GetCollectedSymbols(characterType) < ProfileCharacters::Price(characterType);
}

void PlayerInfo::UnlockTheme(int characterType, int index) {
    // operator[] creates the character's list on its first unlock. The search that follows keeps
    // each index in it once, which matters because HasThemeUnlockedForCharactersNum adds up the
    // list sizes.
    std::vector<int>& unlocked = _characterThemesUnlocked[characterType];
    if (std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end()) return;
    unlocked.push_back(index);
    _dirty = true;
    OnCharacterOutfitUnlocked.Invoke(characterType);
}

bool PlayerInfo::IsThemeUnlockedForCharacter(int characterType, int index) const {
    // Index 0 is owned by everyone and needs no entry in the map.
    if (index == 0) return true;
    auto it = _characterThemesUnlocked.find(characterType);
    return it != _characterThemesUnlocked.end() &&
           std::find(it->second.begin(), it->second.end(), index) != it->second.end();
}

void PlayerInfo::ThemeSeen(int characterType, int index) {
    std::vector<int>& seen = _characterThemesSeen[characterType];
    if (std::find(seen.begin(), seen.end(), index) != seen.end()) return;
    seen.push_back(index);
    _dirty = true;
}

bool PlayerInfo::IsThemeSeenForCharacter(int characterType, int index) const {
    // Index 0 always reports unseen here, even if ThemeSeen has recorded it.
    if (index == 0) return false;
    auto it = _characterThemesSeen.find(characterType);
    return it != _characterThemesSeen.end() &&
           std::find(it->second.begin(), it->second.end(), index) != it->second.end();
}

void PlayerInfo::SetLastSelectedTheme(int characterType, int themeIndex) {
    // Only positive indices are stored. A missing entry means theme 0, so choosing 0 simply
    // removes the old choice.
    _lastSelectedThemes.erase(characterType);
    if (themeIndex > 0) _lastSelectedThemes[characterType] = themeIndex;
    _dirty = true;
}

int PlayerInfo::GetIndexForLastSelectedTheme(int characterType) const {
    auto it = _lastSelectedThemes.find(characterType);
    if (it == _lastSelectedThemes.end()) return 0;
    const int outfits = ProfileCharacters::CustomOutfitCount(characterType);
    // A stored index is checked against the current number of outfits, so a save naming outfit 3
    // for a character that has 2 falls back to 0 instead of pointing past the end.
    return outfits > 0 && it->second <= outfits ? it->second : 0;
}

// Counts unlocked outfits and complete characters together: two outfits and three complete
// characters give 5. Free characters are included, since IsCollectionComplete is true for them.
int PlayerInfo::HasThemeUnlockedForCharactersNum() const {
    int n = 0;
    for (const auto& [character, list] : _characterThemesUnlocked) n += int(list.size());
    for (int c = 0; c < ProfileCharacters::Count(); ++c) n += IsCollectionComplete(c) ? 1 : 0;
    return n;
}

bool PlayerInfo::HasCharacterBeenSeen(int characterType) const {
    auto it = _hasCharacterBeenSeen.find(characterType);
    return it != _hasCharacterBeenSeen.end() && it->second;
}

void PlayerInfo::MarkCharacterAsSeen(int characterType) {
    _hasCharacterBeenSeen[characterType] = true;
    _dirty = true;
}

// ---- helmets

void PlayerInfo::UnlockHelmet(Helmets::HelmType type) {
    _helmetUnlockStatus[type] = true;
    OnHelmUnlocked.Invoke(type);
    _dirty = true;
}

void PlayerInfo::LockHelm(Helmets::HelmType type) {
    auto it = _helmetUnlockStatus.find(type);
    // A helmet with no entry already reads as locked, so nothing is added or marked for saving.
    if (it == _helmetUnlockStatus.end()) return;
    it->second = false;
    _dirty = true;
}

bool PlayerInfo::IsHelmetUnlockFlagSet(Helmets::HelmType type) const {
    auto it = _helmetUnlockStatus.find(type);
    return it != _helmetUnlockStatus.end() && it->second;
}

void PlayerInfo::MarkHelmetAsSeen(Helmets::HelmType type) {
    _hasHelmetBeenSeen[type] = true;
    _dirty = true;
}

bool PlayerInfo::HasHelmetBeenSeen(Helmets::HelmType type) const {
    auto it = _hasHelmetBeenSeen.find(type);
    return it != _hasHelmetBeenSeen.end() && it->second;
}

void PlayerInfo::SetCurrentHelmet(Helmets::HelmType type) {
    if (type == _currentHelmet) return;
    _currentHelmet = type;
    _dirty = true;
}

void PlayerInfo::SetPreviousHelmet(Helmets::HelmType type) {
    _previousHelmet = type;
    _dirty = true;
}

bool PlayerInfo::IsHelmetThemeActive(Helmets::HelmType type, int slot) const {
    // A helmet has two theme slots, 0 and 1. The slot is translated into a theme identifier, which
    // is what the user data is keyed by.
    if (slot < 0 || slot > 1) return false;
    return _helmetUserData.IsThemeActive(type, HelmetThemes::Instance().GetThemeIdentifier(type, slot));
}

void PlayerInfo::SetHelmetThemeActive(Helmets::HelmType type, int slot, bool active) {
    if (slot < 0 || slot > 1) return;
    _helmetUserData.SetThemeActive(type, HelmetThemes::Instance().GetThemeIdentifier(type, slot), active);
}

void PlayerInfo::UnlockTheme(Helmets::HelmType type, HelmetThemes::ThemeIdentifier id) {
    _helmetUserData.SetThemeOwned(type, id);
}

// ---- consumables and tiers

bool PlayerInfo::IsConsumable(PropType type) {
    return std::find(std::begin(kConsumables), std::end(kConsumables), type) != std::end(kConsumables);
}

bool PlayerInfo::IsTierKey(PropType type) {
    return std::find(std::begin(kTierKeys), std::end(kTierKeys), type) != std::end(kTierKeys);
}

int PlayerInfo::GetUpgradeAmount(PropType type) const {
    auto it = _upgradeAmounts.find(type);
    return it == _upgradeAmounts.end() ? 0 : it->second;
}

void PlayerInfo::IncreaseUpgradeAmount(PropType type, int amount) {
    // Only the listed consumables have a stock; checking before operator[] keeps other types from
    // gaining an entry in the map.
    if (!IsConsumable(type)) {
        engine::Log::Error("Trying to increase upgrade amount for a non-consumable");
        return;
    }
    int& stock = _upgradeAmounts[type];
    stock = std::max(0, SaturatingAdd(stock, amount));
    _dirty = true;
    onPowerupAmountChanged.Invoke();
}

void PlayerInfo::UseUpgrade(PropType type) {
    if (!IsConsumable(type)) return;
    int& stock = _upgradeAmounts[type];
    // Using an upgrade with none left keeps the stock at 0, and the event fires all the same, so
    // callers must check the amount before granting the effect.
    stock = std::max(0, stock - 1);
    _dirty = true;
    onPowerupAmountChanged.Invoke();
}

// Converts one for one: three small and two mega headstarts become none and five.
void PlayerInfo::ConvertHeadstartsToMegaHeadstarts() {
    const int small = GetUpgradeAmount(PropType::headstart500);
    if (small < 1) return;
    int& mega = _upgradeAmounts[PropType::headstart2000];
    mega = SaturatingAdd(mega, small);
    _upgradeAmounts[PropType::headstart500] = 0;
    _dirty = true;
}

// Gives -1 when no callback is set. That value is outside the character range, so callers handle
// the missing callback separately.
int PlayerInfo::ShownCharacterForTiers() const { return _shownCharacter ? _shownCharacter() : -1; }

// Returns the stored number as it is, with every character's digit and the flag. GetCurrentTier
// extracts a single tier from it.
int PlayerInfo::GetPackedTier(PropType type) const {
    auto it = _upgradeTiers.find(type);
    return it == _upgradeTiers.end() ? 0 : it->second;
}

int PlayerInfo::GetCurrentTier(PropType type) const {
    auto it = _upgradeTiers.find(type);
    if (it == _upgradeTiers.end()) return 0;
    const int value = it->second;
    // Without a callback for the shown character, the lowest digit is used, which belongs to
    // character 0.
    if (!_shownCharacter) return value % 10;
    const int c = ShownCharacterForTiers();
    if (c < 0 || c >= kCharactersWithTiers) return 0;
    int divisor = 1;
    // Picks the digit of character c. With 100203 stored, character 0 has tier 3, character 1 has
    // 0 and character 2 has 2.
    for (int i = 0; i < c; ++i) divisor *= 10;
    return value / divisor % 10;
}

void PlayerInfo::IncreasePowerupTier(PropType type) {
    // Only types already present in the map have tiers, so this must not use operator[], which
    // would turn any type into a tiered one.
    auto it = _upgradeTiers.find(type);
    if (it == _upgradeTiers.end()) {
        engine::Log::Error("Trying to increase tier for a non-tiered upgrade");
        return;
    }
    int& value = it->second;
    // The flag is added once, on the first increase, and stays from then on. For character 2, a
    // stored 0 becomes 100000 and then 100100.
    if (value < kTierFlag) value += kTierFlag;
    // With no callback the increase goes to character 0, matching the digit GetCurrentTier reads
    // in that case.
    const int c = _shownCharacter ? ShownCharacterForTiers() : 0;
    if (c >= 0 && c < kCharactersWithTiers) {
        int step = 1;
        for (int i = 0; i < c; ++i) step *= 10;
        value += step;
    }
    _dirty = true;
}

int PlayerInfo::GetUpgradeTierSum() const {
    return GetCurrentTier(PropType::flypack) + GetCurrentTier(PropType::doubleMultiplier) +
           GetCurrentTier(PropType::coinmagnet) + GetCurrentTier(PropType::supershoes);
}

float PlayerInfo::GetPowerupDuration(PropType type) const {
    const Upgrade* row = Upgrades::Instance().Find(type);
    // An unknown type lasts 0, while a known one without a duration table lasts 1. A tier outside
    // the table uses the first duration.
    if (!row) return 0;
    if (!row->durations || row->durations->empty()) return 1.0f;
    const int tier = GetCurrentTier(type);
    const auto& d = *row->durations;
    return tier >= 0 && tier < int(d.size()) ? d[std::size_t(tier)] : d.front();
}

float PlayerInfo::GetPowerupSpeed(PropType type) const {
    const Upgrade* row = Upgrades::Instance().Find(type);
    return row ? row->speed : 0.f;
}

float PlayerInfo::GetPowerupLandSpeed(PropType type) const {
    const Upgrade* row = Upgrades::Instance().Find(type);
    return row ? row->landSpeed : 0.f;
}

// ---- missions and the multiplier

int PlayerInfo::rawMultiplier() const { return std::clamp(_currentTaskSet + 1, 1, kHighestRawMultiplier); }

int PlayerInfo::scoreMultiplier() const {
    int m = rawMultiplier();
    // The boosters live in GameStats, which need not exist, so both lookups tolerate a missing
    // object and the plain multiplier is used.
    if (engine::World* w = engine::World::CurrentOrNull()) {
        if (const GameStats* stats = w->ServiceIfExists<GameStats>()) {
            if (stats->characterDayEventActivated()) m += 5;
            if (stats->scoreBoosterActivated()) m += 5;
        }
    }
    // Doubling comes last and so covers the boosters as well: 4 with one booster is 9, doubled to
    // 18.
    return _doubleScore ? m * 2 : m;
}

void PlayerInfo::SetDoubleScore(bool on) {
    if (on == _doubleScore) return;
    _doubleScore = on;
    onScoreMultiplierChanged.Invoke();
}

void PlayerInfo::InitCurrentTaskSet(int taskSet, int taskCount, bool resetProgress) {
    // Asking for the current set again returns before the reset, so progress already made in it is
    // kept.
    if (taskSet == _currentTaskSet) return;
    _currentTaskSet = taskSet;
    if (resetProgress) {  // in the list's own room: a new set mid-run needs no heap
        if (!_currentTaskProgress) _currentTaskProgress.emplace();
        _currentTaskProgress->assign(std::size_t(std::max(0, taskCount)), 0);
    }
    _dirty = true;
    onScoreMultiplierChanged.Invoke();
}

// Only ever lengthens the list, filling with zeros, so existing progress stays at its index when a
// set has more tasks than the stored list.
void PlayerInfo::EnsureCurrentTaskProgressLength(int taskCount) {
    if (_currentTaskSet < 0) return;
    if (!_currentTaskProgress) _currentTaskProgress.emplace();
    if (int(_currentTaskProgress->size()) >= taskCount) return;
    _currentTaskProgress->resize(std::size_t(taskCount), 0);
    _dirty = true;
}

int PlayerInfo::GetCurrentTaskProgress(int task) const {
    if (!_currentTaskProgress || task < 0 || task >= int(_currentTaskProgress->size())) return 0;
    return (*_currentTaskProgress)[std::size_t(task)];
}

void PlayerInfo::SetCurrentTaskProgress(int task, int progress) {
    if (!_currentTaskProgress || task < 0 || task >= int(_currentTaskProgress->size())) {
        engine::Log::Warning("SetCurrentTaskProgress: no task " + std::to_string(task) +
                             " in the current set");
        return;
    }
    int& stored = (*_currentTaskProgress)[std::size_t(task)];
    if (stored == progress) return;
    stored = progress;
    _dirty = true;
}

bool PlayerInfo::IncrementCurrentTaskProgress(int task, int target) {
    const int progress = GetCurrentTaskProgress(task);
    if (progress >= target) return false;
    SetCurrentTaskProgress(task, progress + 1);
    // True only on the step that reaches the target, so a caller can react to completion exactly
    // once. For an index outside the list the setter only warns, progress reads 0 and the result
    // is false.
    return GetCurrentTaskProgress(task) == target;
}

int PlayerInfo::taskCompletedSum() {
    // Zero stands for not yet set and is replaced by the number of the current set: set 4 gives 5.
    if (_taskCompletedSum == 0) _taskCompletedSum = _currentTaskSet + 1;
    return _taskCompletedSum;
}

void PlayerInfo::SetTaskCompletedSum(int sum) {
    _taskCompletedSum = sum;
    _dirty = true;
}

// ---- reward queue

void PlayerInfo::AddPendingReward(const CelebrationReward& reward) {
    // Recorded before the duplicate check, so the last added reward is updated even when the queue
    // already holds that Uid.
    _lastAddedReward = reward;
    auto same = [&](const CelebrationReward& r) { return r.Uid == reward.Uid; };
    if (std::any_of(_pendingRewards.begin(), _pendingRewards.end(), same)) return;
    auto highScore =
        std::find_if(_pendingRewards.begin(), _pendingRewards.end(), [](const CelebrationReward& r) {
            return r.CelebrationRewardOrigin == CelebrationRewardOrigin::NewHighScore;
        });
    // New rewards go in front of the first high-score reward, or at the end if there is none, so
    // the high score is celebrated after the others.
    _pendingRewards.insert(highScore, reward);
    _dirty = true;
}

void PlayerInfo::RemovePendingReward(const CelebrationReward& reward) {
    auto it = std::find_if(_pendingRewards.begin(), _pendingRewards.end(),
                           [&](const CelebrationReward& r) { return r.Uid == reward.Uid; });
    const CelebrationRewardOrigin origin = reward.CelebrationRewardOrigin;
    if (it == _pendingRewards.end() &&
        (origin == CelebrationRewardOrigin::SuperChest || origin == CelebrationRewardOrigin::Chest)) {
        // A chest whose Uid is not in the queue still removes the first one of the same origin.
        // Other origins need an exact match.
        it = std::find_if(_pendingRewards.begin(), _pendingRewards.end(),
                          [&](const CelebrationReward& r) { return r.CelebrationRewardOrigin == origin; });
    }
    if (it == _pendingRewards.end()) return;
    // Has to come before the erase, which invalidates `it`. The matched entry's Uid is compared,
    // as it can differ from that of the argument.
    if (_lastAddedReward && _lastAddedReward->Uid == it->Uid) _lastAddedReward.reset();
    _pendingRewards.erase(it);
    _dirty = true;
}

// ---- daily word and landing

void PlayerInfo::SetDailyWord(const std::string& word) {
    // The same word set again keeps its letters and its paid-out flag. Without this return, a
    // repeated InitDailyWord would wipe the progress and open the way to a second payout.
    if (word == _dailyWord) return;
    _dailyWord = word;
    _dailyWordPayedOut = false;
    _dailyWordUnlockedMask = 0;
    _dirty = true;
}

void PlayerInfo::SetDailyWordUnlockedMask(std::uint32_t mask) {
    if (mask == _dailyWordUnlockedMask) return;
    _dailyWordUnlockedMask = mask;
    _dirty = true;
}

void PlayerInfo::InitDailyWord(const std::string& word, double secondsLeft) {
    // Each letter has one bit in a 32-bit mask, so a longer word could not be tracked.
    if (word.size() > 32) {
        engine::Log::Warning("The daily word \"" + word + "\" has more than 32 letters; it is not used");
        return;
    }
    SetDailyWord(word);
    const DateTime expiry = UtcNow().AddSeconds(secondsLeft);
    if (expiry != _dailyWordExpireTime) {
        _dailyWordExpireTime = expiry;
        _dirty = true;
    }
    // Comes last so that the pickup manager sees the new word and mask.
    if (DailyLetterPickupManager* letters = DailyLetterPickupManager::Instance()) letters->UpdateLetter();
}

char16_t PlayerInfo::GetNewDailyLetter() const {
    for (std::size_t i = 0; i < _dailyWord.size() && i < 32; ++i)
        if (!(_dailyWordUnlockedMask & (1u << i))) return char16_t(static_cast<unsigned char>(_dailyWord[i]));
    return 0;
}

bool PlayerInfo::isDailyWordComplete() const {
    if (_dailyWord.empty() || _dailyWord.size() > 32) return false;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. Five letters give (1 <<
    // 5) - 1 = 31, and the mask must equal that exactly.
    const std::uint32_t all = _dailyWord.size() == 32 ? 0xffffffffu : (1u << _dailyWord.size()) - 1;
    return _dailyWordUnlockedMask == all;
}

// Days are judged by the word's expiry date, not the clock. The streak holds if the last payout
// fell on that day or the day before, and otherwise reads as 0 without changing the stored count.
int PlayerInfo::GetDailyWordDaysInARow(bool& mostRecentIsToday) const {
    const int d = _dailyWordExpireTime.DayOfYear();
    mostRecentIsToday = _dailyWordLastPayoutDayOfYear == d;
    if (mostRecentIsToday) return _dailyWordInRow;
    // On day 1 the previous day was 365, or 366 in a leap year, so both are accepted.
    if (_dailyWordLastPayoutDayOfYear == d - 1 || (d == 1 && _dailyWordLastPayoutDayOfYear >= 365))
        return _dailyWordInRow;
    return 0;
}

void PlayerInfo::PickedupLetter(char16_t letter) {
    for (std::size_t i = 0; i < _dailyWord.size() && i < 32; ++i) {
        // One pickup opens one slot, the first locked match. In "HELLO" with H and E found (mask
        // 3), an L gives mask 7 and a second L gives 15.
        if (_dailyWordUnlockedMask & (1u << i)) continue;
        if (char16_t(static_cast<unsigned char>(_dailyWord[i])) != letter) continue;
        _dailyWordUnlockedMask |= 1u << i;
        _dirty = true;
        OnPickedUpLetter.Invoke();
        break;
    }
    // Checked even if the letter matched nothing, so a word completed through
    // SetDailyWordUnlockedMask is paid on the next call. The flag limits it to one payout per
    // word.
    if (!isDailyWordComplete() || _dailyWordPayedOut) return;
    bool today = false;
    // The streak must be worked out before the payout day is overwritten below, since it depends
    // on the previous one.
    _dailyWordInRow = SaturatingAdd(GetDailyWordDaysInARow(today), 1);
    _dailyWordLastPayoutDayOfYear = _dailyWordExpireTime.DayOfYear();
    OnDailyWordInRowChanged.Invoke();
    TasksManager& tasks = TasksManager::Instance();
    tasks.PlayerDidThis(TaskTarget::DailyQuests, 1, -1);
    tasks.PlayerDidThis(TaskTarget::DailyQuestInRow, 1, -1);
    PayOutDailyWord();
    _dailyWordPayedOut = true;
    _dirty = true;
}

void PlayerInfo::PayOutDailyWord() {
    // The reward table counts from 0, so the first day of a streak uses entry 0. The caller must
    // have raised _dailyWordInRow already.
    const auto reward = DailyWord::Instance().GetRewardForDay(_dailyWordInRow - 1);
    if (!reward) {
        engine::Log::Warning("The daily word has no reward table: nothing is paid out");
        return;
    }
    UISliderInController* slider = UISliderInController::Instance();
    // The slide-in display is optional: without it the reward is still granted and only the
    // announcement is dropped.
    UISlideInTaskSetHelper* display = slider ? slider->taskSetHelperSlide.get() : nullptr;
    using T = DailyWord::DailyWordRewardType;
    switch (reward->type) {
        case T::Keys:
        case T::Coins:
            // An amount below 1 pays nothing and shows no slide-in.
            if (reward->Amount < 1) break;
            if (reward->type == T::Keys) {
                AddKeys(reward->Amount);
                if (display) display->NewKeyAmount(reward->Amount);
            } else {
                AddCoins(reward->Amount);
                if (display) display->NewCoinAmount(reward->Amount);
            }
            if (slider) slider->QueueSlideIn(SlideIn(SlideInType::LettersCompleteCoins));
            break;
        case T::Chest:
            RewardManager::Instance().AddRewardToUnlock(reward->mysteryBoxType == DailyWord::ChestType::Normal
                                                            ? CelebrationRewardOrigin::Chest
                                                            : CelebrationRewardOrigin::SuperChest);
            willShowSMBAfterDailyChallenge = true;
            if (slider) slider->QueueSlideIn(SlideIn(SlideInType::LettersCompleteChest));
            break;
        default:
            engine::Log::Error("PlayerInfo Unhandled DailyWordRewardType: " +
                               std::to_string(int(reward->type)));
    }
}

// The progress goes only when the landing streak reads 0; a streak still alive from yesterday
// keeps it. The call also refreshes the landing state for the day.
void PlayerInfo::CheckIfWeShouldRemoveProgressForDailyQuestInRow() {
    bool today = false;
    if (GetDailyLandingDaysInRow(today) == 0)
        TasksManager::Instance().RemoveProgressForThis(TaskTarget::DailyQuestInRow);
}

// Not a plain getter: if today has not been paid out yet, it clears the paid-out flag, and a
// broken streak is reset to 0 in the profile. `isToday` tells whether today's payout has already
// happened.
int PlayerInfo::GetDailyLandingDaysInRow(bool& isToday) {
    const DateTime now = Now();
    const int today = now.DayOfYear();
    if (_dailyLandingLastPayoutDayOfYear == today) {
        isToday = true;
        return _dailyLandingInRow;
    }
    isToday = false;
    _dailyLandingPayedOut = false;
    _dirty = true;
    const bool yesterday = _dailyLandingLastPayoutDayOfYear == today - 1 ||
                           (today == 1 && _dailyLandingLastPayoutDayOfYear == now.AddDays(-1).DayOfYear());
    if (yesterday) return _dailyLandingInRow;
    _dailyLandingInRow = 0;
    return 0;
}

// ---- end of a run

void PlayerInfo::RunCompleted() {
    _dirty = true;
    ++_numberOfRunsSinceLastGuideline;
    ++_numberOfRuns;
    if (_numberOfRuns >= 0 && !_isSaveMePopupEnabled) _isSaveMePopupEnabled = true;
    if (!hasShowDailyLandingPopup) {
        bool today = false;
        // Called for its side effect: on a new day it clears _dailyLandingPayedOut, which the next
        // check reads. The streak itself is not used.
        GetDailyLandingDaysInRow(today);
        if (!_dailyLandingPayedOut) {
            shouldShowDailyLandingPopup = true;
        } else {
            shouldShowDailyLandingPopup = false;
            hasShowDailyLandingPopup = true;
        }
    }
    // Guidelines are considered on every fifth run, after which the count starts again.
    if (_numberOfRunsSinceLastGuideline < 5) return;
    _numberOfRunsSinceLastGuideline = 0;
    if (!_hasShownTask1Popup) {
        if (rawMultiplier() < 5) {
            _shouldShowTask1Popup = true;
            // Returning here allows one guideline at a time; the player menu popup has to wait for
            // a later round of five runs.
            return;
        }
        // A player whose multiplier has already reached 5 does not need the hint, so it is marked
        // as shown and the next guideline gets its turn.
        _hasShownTask1Popup = true;
        _shouldShowTask1Popup = false;
    }
    if (!_hasShownPlayerMenuPopup) {
        // Fewer than two unlocked items, counting complete characters and outfits together, asks
        // for the popup; otherwise it is settled for good.
        if (HasThemeUnlockedForCharactersNum() < 2) {
            _shouldShowPlayerMenuPopup = true;
        } else {
            _hasShownPlayerMenuPopup = true;
            _shouldShowPlayerMenuPopup = false;
        }
    }
}

// ---- counters and server values

int PlayerInfo::IncrementUnreportedGames() {
    // The timestamp belongs to the first game of a batch. ClearUnreportedGames leaves it in place,
    // and the next increment from 0 overwrites it.
    if (_unreportedGames == 0) _unreportedGamesTimestamp = Now().ticks();
    _unreportedGames = SaturatingAdd(_unreportedGames, 1);
    _dirty = true;
    return _unreportedGames;
}

void PlayerInfo::ClearUnreportedGames() {
    _unreportedGames = 0;
    _dirty = true;
}

void PlayerInfo::BreadCrumbShownOnFrontPage() {
    _numberOfBreadCrumbsShownOnFrontPage = SaturatingAdd(_numberOfBreadCrumbsShownOnFrontPage, 1);
    _dirty = true;
}

void PlayerInfo::SetLastCharacterSentToServer(int character, int characterTheme) {
    if (character == _lastCharacterSentToServer && characterTheme == _lastCharacterThemeSentToServer) return;
    _lastCharacterSentToServer = character;
    _lastCharacterThemeSentToServer = characterTheme;
    _dirty = true;
}

bool PlayerInfo::AddTransactionToHistory(const std::string& orderId, const std::string& itemId) {
    // A known order id is refused and keeps its first item, so the result tells the caller whether
    // this transaction is new.
    if (_inappHistory.count(orderId)) return false;
    _inappHistory[orderId] = itemId;
    _dirty = true;
    return true;
}

void PlayerInfo::TopRunDataHasChanged() {
    _dirty = true;
    // Asks for a save at once, whereas the other methods here only raise the flag and leave the
    // saving for later.
    SaveIfDirty();
}

void PlayerInfo::SetAchievementProgress(int index, int value) {
    // An index outside the fixed range is ignored without a message.
    if (index < 0 || index >= int(achievementProgress.size())) return;
    achievementProgress[std::size_t(index)] = value;
    _dirty = true;
}
