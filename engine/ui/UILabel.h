#pragma once

#include <string>

#include "engine/text/Font.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A line (or lines) of text drawn in the widget's colour from the shipped
// font, aligned inside the widget's rectangle and centred vertically. An
// optional drop shadow keeps white text readable over a bright sky.
class UILabel : public UIWidget {
    ENGINE_COMPONENT(UILabel, UIWidget)
  public:
    enum class Alignment { Left = -1, Center = 0, Right = 1 };

    std::string text;
    float fontSize = 32.f;  // reference pixels
    Alignment alignment = Alignment::Center;
    bool shadow = true;
    Color shadowColor{0, 0, 0, 0.45f};

    // Size of the text in reference pixels (zero without a font).
    text::Font::Size MeasureText(const text::Font* font) const;

    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine::ui
