#pragma once

#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A horizontal bar filled from the left to `value` (0..1) in the widget's
// colour over a background colour.
class UIProgressBar : public UIWidget {
    ENGINE_COMPONENT(UIProgressBar, UIWidget)
public:
    Color backgroundColor{0, 0, 0, 0.35f};

    float value() const { return _value; }
    // Clamped to 0..1; a value that is not a number leaves the bar as it was.
    void SetValue(float v);

    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;

private:
    float _value = 0.f;
};

}  // namespace engine::ui
