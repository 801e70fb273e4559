#include "engine/ui/UILabel.h"

#include "engine/core/Json.h"

namespace engine::ui {

text::Font::Size UILabel::MeasureText(const text::Font* font) const {
    return font ? font->Measure(text, fontSize) : text::Font::Size{};
}

void UILabel::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    const Rect box = ScreenRect(context);
    const int align = static_cast<int>(alignment);
    if (shadow) {
        const float offset = 2.f * context.Scale();
        const Rect shifted{box.x0 + offset, box.y0 - offset, box.x1 + offset, box.y1 - offset};
        AppendText(context, shifted, text, fontSize, shadowColor, align, out);
    }
    AppendText(context, box, text, fontSize, color, align, out);
}

void UILabel::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "text", text);
    JsonRead(data, "fontSize", fontSize);
    JsonRead(data, "shadow", shadow);
    JsonRead(data, "shadowColor", shadowColor);
    std::string align;
    if (JsonRead(data, "alignment", align)) {
        if (align == "Left")
            alignment = Alignment::Left;
        else if (align == "Right")
            alignment = Alignment::Right;
        else if (align == "Center")
            alignment = Alignment::Center;
        else
            Log::Warning("Unknown label alignment: " + align);
    }
}

}  // namespace engine::ui
