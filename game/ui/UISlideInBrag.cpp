/*
 * Binds the two text lines of a slide-in panel by object name; Load must run before Awake, because
 * the names are looked up only there.
 */
#include "game/ui/UISlideInBrag.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(UISlideInBrag);

void UISlideInBrag::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "firstLine", _firstLineName);
    engine::JsonRead(data, "secondLine", _secondLineName);
}

void UISlideInBrag::Awake() {
    firstLine = Child<engine::ui::UILabel>(_firstLineName);
    secondLine = Child<engine::ui::UILabel>(_secondLineName);
    UISlideIn::Awake();
}
