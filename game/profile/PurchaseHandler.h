#pragma once
// The one place where coins and keys are spent: upgrade tiers, consumables, mystery boxes, mission
// skips, helmet packs, characters and outfits, helmets and helmet themes. A purchase is checked
// first (the row, the price, the tier, that the item is not owned yet), then the balance; only a
// purchase that passes both takes the price, grants the item, reports the spending to the missions
// and saves the profile at once, so a crash after it loses neither the coins nor the item. A balance
// that is too low changes nothing and opens the store's notice of the amount missing.
//
// Buttons keep a purchase-in-progress flag and ignore taps while it is set; the handler clears it
// on every answer.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/common/PropType.h"
#include "game/data/Characters.h"
#include "game/data/Helmets.h"

class Upgrade;

class PurchaseHandler {
public:
    // The currency kinds of the store offer.
    enum class Currency { coins = 1, keys = 2 };

    // What the store is asked to offer when the balance is too low.
    struct StoreOffer {
        int price = 0;
        std::string title;
        Currency currency = Currency::coins;
        int missing = 0;  // price minus the balance
    };

    // A shop button that waits for the answer to its purchase.
    class Button {
    public:
        virtual ~Button() = default;
        virtual void PurchaseSuccessful() { purchaseInProgress = false; }
        virtual void PurchaseFailure() { purchaseInProgress = false; }
        bool purchaseInProgress = false;
        int number = 1;  // helmets a pack button buys
    };

    static PurchaseHandler& Instance();

    engine::EventHandle AddOnUpgradePurchase(std::function<void()> handler);
    void RemoveOnUpgradePurchase(engine::EventHandle handle);

    // One unit of a consumable, box or skip, or the next tier of a permanent upgrade.
    bool PurchaseUpgrade(PropType type, Button* sender);
    // The character itself (themeIndex 0) or its outfit number themeIndex.
    bool PurchaseCharacter(Characters::CharacterType characterType, int themeIndex);
    // The helmet itself (themeIndex 0) or its theme number themeIndex.
    bool PurchaseHelmetTheme(Helmets::HelmType helmetType, int themeIndex, Button* btn);
    // `btn.number` helmets for the stock.
    bool PurchaseHelmet(Button& btn);
    // The revive's key offer for the amount it needs, when the player has fewer keys.
    void PurchaseKeysIfNeeded(int amountToSaveMe);

    // The price of a tier of an upgrade row, raised by the storyline mission sets reached.
    static int Price(const Upgrade& row, int tier);
    // The tier a purchase of the type would buy: 0 for an item without tiers, else the next tier.
    static int TierToBuy(const Upgrade& row, PropType type);

    // Raised with every offer, after it is recorded.
    engine::Event<const StoreOffer&> OnStoreOffer;
    const std::optional<StoreOffer>& lastOffer() const { return _lastOffer; }

private:
    void OpenStoreOffer(int price, std::string title, Currency currency);
    // Refuses with a log line; the button's flag is cleared.
    static bool Refuse(const std::string& why, Button* button);
    static void Charge(Currency currency, int price, int taskToIgnore = -1);

    engine::Event<> _onUpgradePurchase;
    std::optional<StoreOffer> _lastOffer;
};
