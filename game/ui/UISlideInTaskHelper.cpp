/*
 * Binds one text line of a slide-in panel and gives it room for its text ahead of time.
 */
#include "game/ui/UISlideInTaskHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"
#include "game/ui/UISliderInController.h"

ENGINE_REGISTER_COMPONENT(UISlideInTaskHelper);

void UISlideInTaskHelper::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "line1", _line1Name);
}

void UISlideInTaskHelper::Awake() {
    line1 = Child<engine::ui::UILabel>(_line1Name);
    // Reserved while the panel is being set up, so a text within this length can later be assigned
    // without allocating.
    if (engine::ui::UILabel* l = line1.get()) l->text.reserve(UISliderInController::kNoticeTextRoom);
    UISlideIn::Awake();
}
