/*
 * Fills the shortage notice from the last refused offer and from whether a revive is waiting on
 * it. Show picks the currency, the buttons and the text; ReceiveMessage then closes the notice or
 * moves on to the quick coin shop.
 */
#include "game/ui/NotEnoughCurencyPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"
#include "game/profile/PurchaseHandler.h"
#include "game/rewards/SaveMeManager.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(NotEnoughCurencyPopup);

void NotEnoughCurencyPopup::Show() {
    UIBaseScreen::Show();
    const auto& offer = PurchaseHandler::Instance().lastOffer();
    // Without an offer this is false, so the coin title and icon are the fallback.
    const bool keys = offer && offer->currency == PurchaseHandler::Currency::keys;
    engine::GameObject& g = gameObject();
    screen_parts::SetText(g, "Title", keys ? "Not enough keys" : "Not enough coins");
    screen_parts::Show(g, "CoinIcon", !keys);
    screen_parts::Show(g, "KeyIcon", keys);
    // A revive paid in keys waits on this notice to see whether keys came in, so inside a run it only
    // closes; elsewhere it leads on to the quick coin shop.
    const bool topUp = !SaveMeManager::Instance().IS_PURCHASE_MADE_FROM_INGAME;
    screen_parts::Show(g, "TopUp", topUp);
    // With two buttons Close sits 150 left of the middle; alone it is centred.
    if (auto* ok = screen_parts::Find<engine::ui::UIWidget>(g, "Close"))
        ok->position.x = topUp ? -150.f : 0.f;
    if (!offer) {
        screen_parts::SetText(g, "Missing", "");
        screen_parts::SetText(g, "Text", "You need more coins or keys for that.");
        return;
    }
    screen_parts::SetText(g, "Missing", screen_parts::Thousands(offer->missing));
    std::string what = offer->title;
    // Some offer titles do not read well inside the sentence, so they are swapped: "Keys popup"
    // gives "more keys needed for a second chance." Other titles are used as they are.
    if (what == "Keys popup") what = "a second chance";
    if (what == "Helmet") what = "these helmets";
    screen_parts::SetText(g, "Text",
                          std::string(keys ? "more keys" : "more coins") + " needed for " + what + ".\n" +
                              (keys ? "Find keys on the rails and in mystery boxes."
                                    : "Collect coins on the rails or take the free gift."));
}

bool NotEnoughCurencyPopup::ReceiveMessage(std::string_view operation, engine::GameObject*) {
    if (operation == "Close") {
        // When the notice came from a revive offer, this close is what SaveMePopup::OnPopupClosed
        // reacts to by settling the run.
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
        return true;
    }
    if (operation == "TopUp") {
        if (UIScreenController* screens = UIScreenController::Instance()) {
            // The notice is closed first, then the shop is queued in its place.
            screens->ClosePopup();
            screens->QueuePopup("CoinsUI_quick");
        }
        return true;
    }
    return false;
}
