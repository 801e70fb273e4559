#pragma once
// A button of the helmet-pack offer: buys `number` helmets for the stock at the single helmet's price
// each, and shows the pack's size and total. A tap while its purchase is open is ignored.
#include "game/profile/PurchaseHandler.h"
#include "game/ui/UIBasicButton.h"

class HelmetPackButton : public UIBasicButton, public PurchaseHandler::Button {
    ENGINE_COMPONENT(HelmetPackButton, UIBasicButton)
public:
    void Send() override;
    void OnEnable() override;
    void Load(const nlohmann::json& data) override;
    void PurchaseSuccessful() override;

    // The pack's total in coins.
    int Total() const;

private:
    void Redraw();
};
