/*
 * Settles each sale against the data tables and the one shared profile. A purchase method works
 * out everything that can refuse it before its first write, because nothing here rolls a grant
 * back. Refusals end in a log line, and a low balance ends in OpenStoreOffer, which records the
 * offer, raises the event and then shows the popup. A sale that passes grants the item, goes
 * through Charge and is saved once, so the item and its payment reach the save together. Button
 * answers come after that save.
 */
#include "game/profile/PurchaseHandler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/CharacterThemes.h"
#include "game/data/HelmetThemes.h"
#include "game/data/TasksManager.h"
#include "game/data/Upgrades.h"
#include "game/profile/PlayerInfo.h"
#include "game/text/Strings.h"
#include "game/ui/UIScreenController.h"

namespace {

// Also compared with the current popup's name, so it must match the screen's own spelling exactly.
constexpr const char* kStorePopup = "NotEnoughCurencyPopup";

// A type missing from IsTiered, IsStocked and SkipSlot, and other than chest, is refused by
// PurchaseUpgrade as not sold, so a new item must be added to one of them.
bool IsTiered(PropType type) {
    switch (type) {
        case PropType::flypack:
        case PropType::supershoes:
        case PropType::coinmagnet:
        case PropType::letters:
        case PropType::doubleMultiplier: return true;
        default: return false;
    }
}

bool IsStocked(PropType type) {
    return type == PropType::helmet || type == PropType::headstart500 || type == PropType::headstart2000 ||
           type == PropType::scorebooster;
}

// The mission slot, 0 to 2, that a skip item acts on. The -1 for other types is also Charge's
// default for no task to ignore.
int SkipSlot(PropType type) {
    switch (type) {
        case PropType::skiptask1: return 0;
        case PropType::skiptask2: return 1;
        case PropType::skiptask3: return 2;
        default: return -1;
    }
}

int Balance(PurchaseHandler::Currency currency) {
    const PlayerInfo& profile = PlayerInfo::Instance();
    return currency == PurchaseHandler::Currency::keys ? profile.amountOfKeys() : profile.amountOfCoins();
}

std::string Name(PropType type) { return std::string(ToString(type)); }

}  // namespace

// Looked up in the current World on every call, so the listeners and the last offer belong to that
// World's handler.
PurchaseHandler& PurchaseHandler::Instance() { return engine::World::Current().Service<PurchaseHandler>(); }

engine::EventHandle PurchaseHandler::AddOnUpgradePurchase(std::function<void()> handler) {
    return _onUpgradePurchase.Add(std::move(handler));
}

void PurchaseHandler::RemoveOnUpgradePurchase(engine::EventHandle handle) {
    _onUpgradePurchase.Remove(handle);
}

// Depends on the player's present mission set, so it is worked out at the moment of purchase and
// should not be cached.
int PurchaseHandler::Price(const Upgrade& row, int tier) {
    return row.getPrice(tier, PlayerInfo::Instance().currentTaskSet(),
                        TasksManager::Instance().taskSetStoryCount());
}

int PurchaseHandler::TierToBuy(const Upgrade& row, PropType type) {
    if (row.numberOfTiers == 0) return 0;
    return PlayerInfo::Instance().GetCurrentTier(type) + 1;
}

// Returns false so that a check can refuse and leave in one statement. The button may be null, as
// it is for characters.
bool PurchaseHandler::Refuse(const std::string& why, Button* button) {
    engine::Log::Warning("Purchase refused: " + why);
    if (button) button->PurchaseFailure();
    return false;
}

// With a price of 500 and a balance of 320, missing is 180; it stays at 0 if the balance covers
// the price. Nothing is charged or saved here.
void PurchaseHandler::OpenStoreOffer(int price, std::string title, Currency currency) {
    StoreOffer offer;
    offer.price = price;
    offer.title = std::move(title);
    offer.currency = currency;
    offer.missing = std::max(0, price - Balance(currency));
    _lastOffer = offer;
    // Handlers receive the local copy, so one that causes another offer, and so replaces
    // _lastOffer, does not change the offer being read.
    OnStoreOffer.Invoke(offer);
    if (UIScreenController* screens = UIScreenController::Instance()) {
        // A repeated offer still updates the record and raises the event, but does not stack a
        // second notice.
        if (screens->GetCurrentPopupName() == kStorePopup) return;
        if (screens->isShowingPopup())
            screens->PushPopup(kStorePopup);
        else
            screens->QueuePopup(kStorePopup);
    }
}

// Callers have already checked the balance. The spending is reported first and the balance read
// afterwards, so any change the report makes to it is kept rather than overwritten. The floor at 0
// keeps the stored amount from turning negative.
void PurchaseHandler::Charge(Currency currency, int price, int taskToIgnore) {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (currency == Currency::keys) {
        TasksManager::Instance().PlayerDidThis(TaskTarget::SpendKeys, price, taskToIgnore);
        profile.SetAmountOfKeys(std::max(0, profile.amountOfKeys() - price));
    } else {
        TasksManager::Instance().PlayerDidThis(TaskTarget::SpendCoin, price, taskToIgnore);
        profile.SetAmountOfCoins(std::max(0, profile.amountOfCoins() - price));
    }
}

bool PurchaseHandler::PurchaseUpgrade(PropType type, Button* sender) {
    const Upgrade* row = Upgrades::Instance().Find(type);
    if (!row) return Refuse("no upgrade row for " + Name(type), sender);
    const bool tiered = IsTiered(type), stocked = IsStocked(type), skip = SkipSlot(type) >= 0;
    if (!tiered && !stocked && !skip && type != PropType::chest)
        return Refuse(Name(type) + " is not sold", sender);
    const int tier = TierToBuy(*row, type);
    // Tiers count from 0: with 4 tiers the last is 3, so a player at tier 2 may buy 3, while one
    // at tier 3 would need 4 and is refused.
    if (tiered && (row->numberOfTiers == 0 || tier > row->numberOfTiers - 1))
        return Refuse(Name(type) + " is at its last tier", sender);
    const int price = Price(*row, tier);
    // Only a negative price means not for sale; a price of 0 passes and is charged as 0.
    if (price < 0) return Refuse(Name(type) + " has no price for tier " + std::to_string(tier), sender);

    PlayerInfo& profile = PlayerInfo::Instance();
    if (profile.amountOfCoins() < price) {
        OpenStoreOffer(price, Strings::Instance().Get(row->name), Currency::coins);
        // The flag is cleared directly, so a button's own PurchaseFailure response does not run
        // for a low balance here.
        if (sender) sender->purchaseInProgress = false;
        return false;
    }

    TasksManager& tasks = TasksManager::Instance();
    if (stocked) {
        profile.IncreaseUpgradeAmount(type, 1);
        Charge(Currency::coins, price);
        if (type == PropType::headstart2000) tasks.PlayerDidThis(TaskTarget::HaveHeadStartLarge, 1);
    } else if (type == PropType::chest) {
        // No item is stored for a box; the caller learns of the sale from the result, the button
        // or the event.
        Charge(Currency::coins, price);
        tasks.PlayerDidThis(TaskTarget::BuyMysterybox, 1);
    } else if (tiered) {
        profile.IncreasePowerupTier(type);
        Charge(Currency::coins, price);
        tasks.PlayerDidThis(TaskTarget::HaveUpgrades, 1);
    } else {
        // Charged before the skip, so the spending is reported, with this slot to ignore, while
        // the slot still holds the task being skipped.
        Charge(Currency::coins, price, SkipSlot(type));
        tasks.SkipTask(SkipSlot(type));
    }
    profile.SaveIfDirty();
    if (sender) sender->PurchaseSuccessful();
    // Raised after the save, so listeners see the settled profile. Character and helmet purchases
    // do not raise it.
    _onUpgradePurchase.Invoke();
    return true;
}

bool PurchaseHandler::PurchaseCharacter(Characters::CharacterType characterType, int themeIndex) {
    const Characters::Model* row = Characters::Instance().Find(characterType);
    const std::string name = std::string(Characters::ToString(characterType));
    if (!row) return Refuse("no character row for " + name, nullptr);
    PlayerInfo& profile = PlayerInfo::Instance();
    const int c = int(characterType);
    // Stays null when the character itself is bought; from here on it selects the unlock type, the
    // price and the grant.
    const CharacterTheme* outfit = nullptr;
    if (themeIndex < 0) return Refuse("outfit " + std::to_string(themeIndex) + " of " + name, nullptr);
    if (themeIndex >= 1) {
        outfit = CharacterThemes::Instance().GetThemeForCharacter(characterType, themeIndex);
        if (!outfit) return Refuse(name + " has no outfit " + std::to_string(themeIndex), nullptr);
        // An outfit can be bought only for a character the player already has.
        if (!profile.IsCollectionComplete(c)) return Refuse(name + " is not owned yet", nullptr);
        if (profile.IsThemeUnlockedForCharacter(c, themeIndex))
            return Refuse(name + " already owns outfit " + std::to_string(themeIndex), nullptr);
    } else if (profile.IsCollectionComplete(c)) {
        return Refuse(name + " is already owned", nullptr);
    }
    const Characters::UnlockType unlock = outfit ? outfit->unlockType : row->unlockType;
    const int price = outfit ? outfit->price : row->Price;
    // Items unlocked by other means are never sold, so this leaves without a store offer.
    if (unlock != Characters::UnlockType::coins && unlock != Characters::UnlockType::keys) {
        engine::Log::Warning("Cannot buy character with unlocktype: " +
                             std::string(Characters::ToString(unlock)));
        return false;
    }
    if (price < 0) return Refuse(name + " has a price below 0", nullptr);
    const Currency currency = unlock == Characters::UnlockType::keys ? Currency::keys : Currency::coins;
    if (Balance(currency) < price) {
        OpenStoreOffer(price, Strings::Instance().Get(row->name), currency);
        return false;
    }

    if (outfit)
        profile.UnlockTheme(c, themeIndex);
    else
        profile.CollectSymbol(c, price);
    Charge(currency, price);
    // The character's own mission counts only when the price was paid in coins, and only if its
    // row names one.
    if (currency == Currency::coins && row->taskTargetKey != TaskTarget::none)
        TasksManager::Instance().PlayerDidThis(row->taskTargetKey, 1);
    profile.SaveIfDirty();
    return true;
}

bool PurchaseHandler::PurchaseHelmetTheme(Helmets::HelmType helmetType, int themeIndex, Button* btn) {
    const Helmets::Helm* row = Helmets::Instance().Find(helmetType);
    const std::string name = std::string(Helmets::ToString(helmetType));
    if (!row) return Refuse("no helmet row for " + name, btn);
    if (themeIndex < 0) return Refuse("theme " + std::to_string(themeIndex) + " of " + name, btn);
    PlayerInfo& profile = PlayerInfo::Instance();
    const HelmetThemes::HelmetTheme* theme = nullptr;
    HelmetThemes::ThemeIdentifier id = HelmetThemes::ThemeIdentifier::none;
    if (themeIndex >= 1) {
        theme = HelmetThemes::Instance().GetTheme(helmetType, themeIndex);
        if (!theme) return Refuse(name + " has no theme " + std::to_string(themeIndex), btn);
        // Themes are numbered from 1 but identifiers from 0, so theme 1 has the identifier at
        // index 0. Ownership is kept by identifier, not by number.
        id = HelmetThemes::Instance().GetThemeIdentifier(helmetType, themeIndex - 1);
        if (id == HelmetThemes::ThemeIdentifier::none) return Refuse(name + " theme has no identifier", btn);
        if (profile.helmetUserData().IsThemeOwned(helmetType, id))
            return Refuse(name + " already owns theme " + std::to_string(themeIndex), btn);
    } else if (row->unlockType == Helmets::UnlockType::alwaysUnlocked ||
               profile.IsHelmetUnlockFlagSet(helmetType)) {
        // An always unlocked helmet counts as owned even if its flag was never set.
        return Refuse(name + " is already owned", btn);
    }
    const Helmets::UnlockType unlock = theme ? theme->unlockType : row->unlockType;
    const int price = theme ? theme->price : row->price;
    if (unlock != Helmets::UnlockType::coins && unlock != Helmets::UnlockType::keys) {
        engine::Log::Warning("Cannot buy helmet with unlocktype: " + std::string(Helmets::ToString(unlock)));
        if (btn) btn->PurchaseFailure();
        return false;
    }
    if (price < 0) return Refuse(name + " has a price below 0", btn);
    const Currency currency = unlock == Helmets::UnlockType::keys ? Currency::keys : Currency::coins;
    if (Balance(currency) < price) {
        OpenStoreOffer(price, Strings::Instance().Get(row->name), currency);
        if (btn) btn->PurchaseFailure();
        return false;
    }

    if (theme)
        profile.UnlockTheme(helmetType, id);
    else
        profile.UnlockHelmet(helmetType);
    Charge(currency, price);
    profile.SaveIfDirty();
    if (btn) btn->PurchaseSuccessful();
    return true;
}

bool PurchaseHandler::PurchaseHelmet(Button& btn) {
    const Upgrade* row = Upgrades::Instance().Find(PropType::helmet);
    if (!row) return Refuse("no upgrade row for helmet", &btn);
    const int unit = Price(*row, 0);
    // Multiplied in 64 bits because the product can pass the int range: 300000 times 10000 is
    // 3000000000, above 2147483647, and is refused below. After that check the casts to int lose
    // nothing. Unlike the other purchases, a total of 0 is refused too.
    const long long total = static_cast<long long>(unit) * btn.number;
    if (unit < 0 || btn.number <= 0 || total <= 0 || total > std::numeric_limits<int>::max())
        return Refuse("a helmet pack of " + std::to_string(btn.number) + " costing " + std::to_string(total),
                      &btn);
    PlayerInfo& profile = PlayerInfo::Instance();
    if (profile.amountOfCoins() < total) {
        btn.PurchaseFailure();
        // Closed before the offer, since OpenStoreOffer chooses between pushing and queueing by
        // whether a popup is showing.
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
        OpenStoreOffer(int(total), "Helmet", Currency::coins);
        return false;
    }
    profile.IncreaseUpgradeAmount(PropType::helmet, btn.number);
    Charge(Currency::coins, int(total));
    profile.SaveIfDirty();
    btn.PurchaseSuccessful();
    return true;
}

void PurchaseHandler::PurchaseKeysIfNeeded(int amountToSaveMe) {
    if (PlayerInfo::Instance().amountOfKeys() >= amountToSaveMe) return;
    OpenStoreOffer(amountToSaveMe, "Keys popup", Currency::keys);
}
