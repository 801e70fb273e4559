#include "game/rewards/FreeRewardManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DailyLandingAwards.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UIScreenController.h"

namespace {

std::string Format(const std::string& text, int num) {
    std::string out = text;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(num));
    return out;
}

}  // namespace

FreeRewardManager& FreeRewardManager::Instance() {
    return engine::World::Current().Service<FreeRewardManager>();
}

FreeRewardPopupData FreeRewardManager::Describe(FreeRewardType type, int amount) {
    FreeRewardPopupData d;
    d.rewardType = type;
    switch (type) {
        case FreeRewardType::coins:
            d.num = 200, d.popupDescription = " {0} Coins Reward", d.showAdDelay = d.useCloseBtn = true;
            break;
        case FreeRewardType::keys:
            d.num = 1, d.popupDescription = "1 Gem Reward", d.showAdDelay = d.useCloseBtn = true;
            break;
        case FreeRewardType::viewcoins: d.num = 500, d.popupDescription = " {0} Coins Reward"; break;
        case FreeRewardType::viewkeys: d.num = 5, d.popupDescription = " {0} Gems Reward"; break;
        case FreeRewardType::doublecoins:
            d.num = std::max(0, amount), d.popupDescription = "{0} Coins Reward";
            break;
        case FreeRewardType::headstart2000:
            d.num = 1, d.popupDescription = "1 headstart2000 Reward", d.startGame = d.useCloseBtn = true;
            break;
        case FreeRewardType::scorebooster:
            d.num = 1, d.popupDescription = "1 scorebooster Reward", d.startGame = d.useCloseBtn = true;
            break;
        case FreeRewardType::notset: break;
    }
    d.popupDescription = Format(d.popupDescription, d.num);
    return d;
}

void FreeRewardManager::SetFreeRewardType(FreeRewardType type, std::function<void()> callback, int amount) {
    if (type == FreeRewardType::notset) {
        engine::Log::Warning("A free reward of no type is not offered");
        return;
    }
    FreeRewardPopupData d = Describe(type, amount);
    d.getCallback = std::move(callback);
    _pending.push_back(std::move(d));
    if (_pending.size() == 1) ShowFront();
}

void FreeRewardManager::SetFreeRewardType(const DailyLandingAward& award, std::function<void()> callback) {
    FreeRewardPopupData d;
    const bool keys = award.type == DailyLandingAward::DailyLandingRewardType::Keys;
    d.rewardType = keys ? FreeRewardType::keys : FreeRewardType::coins;
    d.num = award.Amount;
    d.popupDescription = Format(keys ? " {0} Gems Reward" : " {0} Coins Reward", d.num);
    d.getCallback = std::move(callback);
    _pending.push_back(std::move(d));
    if (_pending.size() == 1) ShowFront();
}

const FreeRewardPopupData* FreeRewardManager::GetRewardPopupData() const {
    return _pending.empty() ? nullptr : &_pending.front();
}

void FreeRewardManager::ShowFront() {
    _frontGranted = false;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup(kPopup);
}

bool FreeRewardManager::Grant() {
    if (_pending.empty() || _frontGranted) return false;
    _frontGranted = true;
    const FreeRewardPopupData& d = _pending.front();
    PlayerInfo& profile = PlayerInfo::Instance();
    switch (d.rewardType) {
        case FreeRewardType::coins:
        case FreeRewardType::viewcoins: profile.AddCoins(d.num); break;
        case FreeRewardType::keys:
        case FreeRewardType::viewkeys: profile.AddKeys(d.num); break;
        case FreeRewardType::headstart2000:
            profile.IncreaseUpgradeAmount(PropType::headstart2000, d.num);
            break;
        case FreeRewardType::scorebooster:
            profile.IncreaseUpgradeAmount(PropType::scorebooster, d.num);
            break;
        default: break;
    }
    if (d.getCallback) d.getCallback();
    profile.SaveIfDirty();
    return true;
}

void FreeRewardManager::PopupClosed() {
    if (_pending.empty()) return;
    _pending.pop_front();
    if (!_pending.empty()) ShowFront();
}

engine::WallTime FreeRewardManager::NextFreeTime() const {
    const engine::World& w = engine::World::Current();
    const engine::WallTime now = w.clock.UtcNow();
    if (!_nextFreeRead) {
        // Read from the options store once: only this manager writes it, and the menus ask every frame.
        _nextFreeRead = true;
        engine::WallTime next{};
        if (engine::Clock::ParseIso8601(w.prefs.GetString(kNextFreeTimeKey), next)) _nextFree = next;
    }
    if (!_nextFree) return now;
    // A clock set back cannot stretch the wait past one cooldown.
    return std::min(*_nextFree, now + std::chrono::seconds(kGiftCooldownSeconds));
}

bool FreeRewardManager::IsFreeGiftReady() const { return SecondsUntilFreeGift() == 0; }

int FreeRewardManager::SecondsUntilFreeGift() const {
    const engine::WallTime now = engine::World::Current().clock.UtcNow();
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(NextFreeTime() - now).count();
    return int(std::max<long long>(0, left));
}

void FreeRewardManager::RestartGiftCooldown() {
    engine::World& w = engine::World::Current();
    const engine::WallTime next = w.clock.UtcNow() + std::chrono::seconds(kGiftCooldownSeconds);
    w.prefs.SetString(kNextFreeTimeKey, engine::Clock::FormatIso8601(next));
    _nextFree = next;
    _nextFreeRead = true;
    if (!w.prefs.Save()) engine::Log::Error("Could not store preference value");
}

void FreeRewardManager::OfferFreeGift() {
    if (!IsFreeGiftReady()) return;
    const bool keys = engine::World::Current().random.Range(0, 2) == 1;
    SetFreeRewardType(keys ? FreeRewardType::keys : FreeRewardType::coins, [this] { RestartGiftCooldown(); });
}
