/*
 * Keeps a bar's value within 0..1 and draws it as a coloured quad over a full-width background.
 */
#include "engine/ui/UIProgressBar.h"

#include <cmath>

#include "engine/core/Json.h"

namespace engine::ui {

void UIProgressBar::SetValue(float v) {
    if (!std::isfinite(v)) return;
    _value = Clamp01(v);
}

void UIProgressBar::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!isActiveAndEnabled()) return;
    const Rect r = ScreenRect(context);
    out.push_back(SolidQuad(r, backgroundColor));
    if (_value <= 0.f) return;
    // The value sets the right edge: a bar from x 100 to 300 at 0.25 is filled to 150.
    out.push_back(SolidQuad({r.x0, r.y0, r.x0 + r.width() * _value, r.y1}, color));
}

void UIProgressBar::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "backgroundColor", backgroundColor);
    float v = _value;
    if (JsonRead(data, "value", v)) SetValue(v);
}

}  // namespace engine::ui
