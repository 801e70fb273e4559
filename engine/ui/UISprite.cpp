#include "engine/ui/UISprite.h"

#include "engine/core/Json.h"

namespace engine::ui {

void UISprite::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    out.push_back(SolidQuad(ScreenRect(context), color));
}

void UISprite::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "spriteName", spriteName);
}

}  // namespace engine::ui
