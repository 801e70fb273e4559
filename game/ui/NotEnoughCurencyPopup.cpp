#include "game/ui/NotEnoughCurencyPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/profile/PurchaseHandler.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(NotEnoughCurencyPopup);

void NotEnoughCurencyPopup::Show() {
    UIBaseScreen::Show();
    const auto& offer = PurchaseHandler::Instance().lastOffer();
    const bool keys = offer && offer->currency == PurchaseHandler::Currency::keys;
    engine::GameObject& g = gameObject();
    screen_parts::SetText(g, "Title", keys ? "Not enough keys" : "Not enough coins");
    screen_parts::Show(g, "CoinIcon", !keys);
    screen_parts::Show(g, "KeyIcon", keys);
    if (!offer) {
        screen_parts::SetText(g, "Missing", "");
        screen_parts::SetText(g, "Text", "You need more coins or keys for that.");
        return;
    }
    screen_parts::SetText(g, "Missing", screen_parts::Thousands(offer->missing));
    std::string what = offer->title;
    if (what == "Keys popup") what = "a second chance";
    if (what == "Helmet") what = "these helmets";
    screen_parts::SetText(g, "Text",
                          std::string(keys ? "more keys" : "more coins") + " needed for " + what + ".\n" +
                              (keys ? "Find keys on the rails and in mystery boxes."
                                    : "Collect coins on the rails or take the free gift."));
}

bool NotEnoughCurencyPopup::ReceiveMessage(std::string_view operation, engine::GameObject*) {
    if (operation == "Close") {
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
        return true;
    }
    return false;
}
