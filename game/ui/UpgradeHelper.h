#pragma once
// One row of the upgrade shop: the item's icon, title and description, the tier pips or the stock,
// the price and the buy button. Tapping buy asks the purchase handler for the item; the row ignores
// taps while that purchase is open and redraws once it is answered (and whenever any upgrade is
// bought, as prices and stocks change together).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/common/PropType.h"
#include "game/profile/PurchaseHandler.h"

class UITierHelper;

class UpgradeHelper : public engine::Component, public PurchaseHandler::Button {
    ENGINE_COMPONENT(UpgradeHelper, engine::Component)
public:
    UpgradeHelper() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    // A tiered upgrade: the pips and the next tier's price, no buy button once complete.
    void InitPermanent(PropType type, engine::GameObject* panel = nullptr);
    // A consumable, box or mission skip: its price and what the player has.
    void InitSingle(PropType type, engine::GameObject* panel = nullptr);
    void RefreshUpgrade();
    // After a successful purchase of the row's item.
    void UpgradePurchased(PropType type);
    // The buy button was tapped.
    void OnBuy();

    void PurchaseSuccessful() override;
    void PurchaseFailure() override;
    PropType type() const { return _type; }
    bool hasInited() const { return _hasInited; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Setup(PropType type, bool upperCaseTitle);
    void ShowPrice(int price);
    void ShowStock();
    UITierHelper* tierHelper();

    PropType _type = PropType::_notset;
    bool _hasInited = false;
    engine::EventHandle _listening = 0;
};
