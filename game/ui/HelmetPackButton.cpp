/*
 * Prices a helmet pack from the helmet row of the upgrades table, hands itself to PurchaseHandler
 * as the button that buys, and keeps the stock line on its parent up to date.
 */
#include "game/ui/HelmetPackButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "game/data/Upgrades.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/ScreenParts.h"

ENGINE_REGISTER_COMPONENT(HelmetPackButton);

void HelmetPackButton::Load(const nlohmann::json& data) {
    UIBasicButton::Load(data);
    engine::JsonRead(data, "number", number);
}

int HelmetPackButton::Total() const {
    const Upgrade* row = Upgrades::Instance().Find(PropType::helmet);
    // A single price of 300 and a number of 5 give 1500; without a helmet row the total is 0.
    return row ? PurchaseHandler::Price(*row, 0) * number : 0;
}

void HelmetPackButton::Send() {
    if (!IsLive() || purchaseInProgress) return;
    // Set before the call, so another tap that comes in during the purchase stops at the check
    // above.
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseHelmet(*this);
}

void HelmetPackButton::PurchaseSuccessful() {
    PurchaseHandler::Button::PurchaseSuccessful();
    // The "Stock" text belongs to the parent, outside this button, so without a parent it is
    // skipped.
    if (engine::Transform* parent = transform().parent())
        screen_parts::SetText(
            parent->gameObject(), "Stock",
            "You have " + std::to_string(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet)));
}

void HelmetPackButton::OnEnable() { Redraw(); }

void HelmetPackButton::Redraw() {
    screen_parts::SetText(gameObject(), "PackPrice", screen_parts::Thousands(Total()));
    if (engine::Transform* parent = transform().parent())
        screen_parts::SetText(
            parent->gameObject(), "Stock",
            "You have " + std::to_string(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet)));
}
