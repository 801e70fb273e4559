#pragma once
// The helmet screen ("HelmScreen"): the displayed helmet in the colours of the theme previewed, its
// name, description and ability, arrows through the helmets the player may see, a button per theme
// slot, and the select button that equips the helmet, switches a theme on or off, or buys it
// (HelmetSelectButton gives the rule). A free helmet is taken without a purchase.
#include <string_view>

#include "game/profile/PurchaseHandler.h"
#include "game/ui/HelmetSelectButton.h"
#include "game/ui/UIBaseScreen.h"

class HelmScreen : public UIBaseScreen {
    ENGINE_COMPONENT(HelmScreen, UIBaseScreen)
public:
    void Show() override;
    void Hide() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    void Refresh();
    // The helmets on the list, in the table's order.
    std::vector<Helmets::HelmType> HelmetList() const;
    HelmetSelectButton::Shown ShownNow() const;
    int shownTheme() const { return _theme; }
    void ShowHelmet(Helmets::HelmType helm, int themeNumber = 0);

private:
    struct SelectButton : PurchaseHandler::Button {};
    void PressSelect();
    void Unlocked(Helmets::HelmType helm, Helmet::HelmAbility power);

    int _theme = 0;
    bool _celebrating = false;  // hidden under an unlock celebration, to come back as it was
    SelectButton _button;
};
