#pragma once
// The slide-in panel for an offer paid out: its price. Its widgets are found by their objects' names under
// the panel (authored, with defaults), so the panel's layout is content only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
}  // namespace engine::ui

class UISlideInOfferPayoutHelper : public UISlideIn {
    ENGINE_COMPONENT(UISlideInOfferPayoutHelper, UISlideIn)
public:
    engine::Ref<engine::ui::UILabel> _price;

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _priceName = "Price";
};
