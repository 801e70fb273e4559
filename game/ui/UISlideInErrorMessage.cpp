/*
 * Binds one message label to a slide-in panel by the name that Load read, then leaves the placing
 * and hiding to the base class.
 */
#include "game/ui/UISlideInErrorMessage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(UISlideInErrorMessage);

void UISlideInErrorMessage::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "messageLabel", _messageLabelName);
}

void UISlideInErrorMessage::Awake() {
    messageLabel = Child<engine::ui::UILabel>(_messageLabelName);
    UISlideIn::Awake();
}
