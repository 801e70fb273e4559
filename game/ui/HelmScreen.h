#pragma once
// The helmet screen ("HelmScreen"): the displayed helmet as a 3D model turning on its stand, in the
// colour and with the models of the themes previewed (as it will ride in the run), its
// name, description and ability, arrows through the helmets the player may see, a button per theme
// slot, and the select button that equips the helmet, switches a theme on or off, or buys it
// (HelmetSelectButton gives the rule). A free helmet is taken without a purchase.
#include <string_view>

#include "engine/core/Ref.h"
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
    struct Shown {
        Helmets::HelmType helm = Helmets::HelmType::notset;
        bool first = false, second = false;
        bool operator==(const Shown&) const = default;
    };
    // The displayed helmet on the character anchor, rebuilt only when it or its previewed themes change.
    void ShowModel();
    void PressSelect();
    void Unlocked(Helmets::HelmType helm, Helmet::HelmAbility power);

    int _theme = 0;
    bool _celebrating = false;  // hidden under an unlock celebration, to come back as it was
    SelectButton _button;
    engine::Ref<engine::GameObject> _model;
    Shown _modelShown;
    int _swing = 0;  // the direction of the last step through the list, until the model swings in
};
