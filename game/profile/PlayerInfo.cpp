#include "game/profile/PlayerInfo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/Upgrades.h"
#include "game/scoring/GameStats.h"

PlayerInfo& PlayerInfo::Instance() { return engine::World::Current().Service<PlayerInfo>(); }

PlayerInfo::PlayerInfo() { InitNew(); }

void PlayerInfo::InitNew() {
    _amountOfCoins = 0;
    SetAmountOfKeys(5);
    currentCharacter = 0;
    currentThemeIndex = 0;
    currentTaskSet = -1;
    tutorialCompleted = true;
    hasDoubleCoins = false;
    remoteNotificationsEnabled = true;
    isFreshInstall = true;
    shouldShowDuelsBreadcrumb = true;
    _upgradeAmounts = {{PropType::helmet, 3},
                       {PropType::headstart500, 0},
                       {PropType::headstart2000, 0},
                       {PropType::chest, 0},
                       {PropType::scorebooster, 0}};
    if (engine::World* w = engine::World::CurrentOrNull()) lastTimeAppWasUpdatedOrInstalled = w->clock.LocalNow();
    onCoinsChanged.Invoke();
}

void PlayerInfo::SetAmountOfCoins(int coins) {
    _amountOfCoins = std::max(0, coins);
    onCoinsChanged.Invoke();
}

void PlayerInfo::SetAmountOfKeys(int keys) {
    _amountOfKeys = std::max(0, keys);
    _dirty = true;
    onKeysChanged.Invoke();
}

bool PlayerInfo::IsConsumable(PropType type) {
    return type == PropType::helmet || type == PropType::headstart500 || type == PropType::headstart2000 ||
           type == PropType::chest || type == PropType::scorebooster;
}

int PlayerInfo::GetUpgradeAmount(PropType type) const {
    auto it = _upgradeAmounts.find(type);
    return it == _upgradeAmounts.end() ? 0 : it->second;
}

void PlayerInfo::IncreaseUpgradeAmount(PropType type, int amount) {
    if (!IsConsumable(type)) {
        engine::Log::Error("Trying to increase upgrade amount for a non-consumable");
        return;
    }
    _upgradeAmounts[type] += amount;
    _dirty = true;
    onPowerupAmountChanged.Invoke();
}

void PlayerInfo::UseUpgrade(PropType type) {
    if (!IsConsumable(type)) return;
    _upgradeAmounts[type] = std::max(0, _upgradeAmounts[type] - 1);
    _dirty = true;
    onPowerupAmountChanged.Invoke();
}

void PlayerInfo::ConvertHeadstartsToMegaHeadstarts() {
    const int small = GetUpgradeAmount(PropType::headstart500);
    if (small < 1) return;
    _upgradeAmounts[PropType::headstart2000] += small;
    _upgradeAmounts[PropType::headstart500] = 0;
    _dirty = true;
}

int PlayerInfo::rawMultiplier() const { return std::clamp(currentTaskSet + 1, 1, 30); }


int PlayerInfo::scoreMultiplier() const {
    int m = rawMultiplier();
    if (engine::World* w = engine::World::CurrentOrNull()) {
        if (const GameStats* stats = w->ServiceIfExists<GameStats>()) {
            if (stats->characterDayEventActivated()) m += 5;
            if (stats->scoreBoosterActivated()) m += 5;
        }
    }
    return _doubleScore ? m * 2 : m;
}

void PlayerInfo::SetDoubleScore(bool on) {
    if (on == _doubleScore) return;
    _doubleScore = on;
    onScoreMultiplierChanged.Invoke();
}

float PlayerInfo::GetPowerupDuration(PropType type) const {
    const Upgrade* row = Upgrades::Instance().Find(type);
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
