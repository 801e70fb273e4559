/*
 * Binds the price label of a slide-in panel, with all movement left to the base class.
 */
#include "game/ui/UISlideInOfferPayoutHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(UISlideInOfferPayoutHelper);

void UISlideInOfferPayoutHelper::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "_price", _priceName);
}

void UISlideInOfferPayoutHelper::Awake() {
    _price = Child<engine::ui::UILabel>(_priceName);
    // Also covers an object that exists but has no UILabel, which Child does not report; the panel
    // is still set up.
    if (!_price) engine::Log::Error("Price label is not set in the UISlideInOfferPayouHelper");
    UISlideIn::Awake();
}
