#pragma once

#include <cstdint>
#include <string>

#include "engine/text/Font.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A line (or lines) of text drawn in the widget's colour from the shipped
// font, each line aligned inside the widget's rectangle and the block
// centred vertically. With `wrap` the text breaks at spaces (inside a word
// too long for a line) to stay within the rectangle's width. An optional drop
// shadow keeps white text readable over a bright sky. Numbers are written
// through `numberFormat` into the label's own text buffer, so a counter that
// changes every frame does not allocate.
class UILabel : public UIWidget {
    ENGINE_COMPONENT(UILabel, UIWidget)
public:
    enum class Alignment { Left = -1, Center = 0, Right = 1 };

    std::string text;
    float fontSize = 32.f;  // reference pixels
    Alignment alignment = Alignment::Center;
    bool shadow = true;
    Color shadowColor{0, 0, 0, 0.45f};
    bool wrap = false;
    // A NumberFormat pattern ("#,###0", "0000") or a text with a placeholder ("x{0}", "{0:#,###0} coins").
    std::string numberFormat;

    // Shows `value` through `numberFormat`.
    void SetNumber(std::int64_t value);
    // Size of the text in reference pixels (zero without a font).
    text::Font::Size MeasureText(const text::Font* font) const;
    // The text as drawn: broken into lines when wrapping (screen pixels of this context).
    const std::string& LaidOutText(const Context& context) const;

    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;

private:
    void Wrap(const text::Font& font, float px, float width) const;

    std::string _number;  // reused buffer of SetNumber
    mutable std::string _wrapped, _wrappedFrom;
    mutable float _wrappedPx = -1.f, _wrappedWidth = -1.f;
};

}  // namespace engine::ui
