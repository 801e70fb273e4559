/*
 * Binds the tip label of a slide-in panel by its authored name; the base class does the placing,
 * timing and hiding.
 */
#include "game/ui/UISlideInTopRunTip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(UISlideInTopRunTip);

void UISlideInTopRunTip::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "_tipLabel", _tipLabelName);
}

void UISlideInTopRunTip::Awake() {
    _tipLabel = Child<engine::ui::UILabel>(_tipLabelName);
    UISlideIn::Awake();
}
