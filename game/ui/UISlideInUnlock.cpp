/*
 * Binds the label for the unlocked thing's name, found under the panel in Awake, and inherits the
 * whole slide from the base class.
 */
#include "game/ui/UISlideInUnlock.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(UISlideInUnlock);

void UISlideInUnlock::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "UnlockName", _UnlockNameName);
}

void UISlideInUnlock::Awake() {
    UnlockName = Child<engine::ui::UILabel>(_UnlockNameName);
    UISlideIn::Awake();
}
