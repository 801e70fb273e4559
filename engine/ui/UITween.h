#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/WidgetMotion.h"

namespace engine::ui {

// An authored tween on the widget of its own object: a pulsing button, a
// fade-in, a slide. It plays from `from` (when given; else the widget's value)
// to `to` each time the object is shown, or when Play is called.
class UITween : public Component {
    ENGINE_COMPONENT(UITween, Component)
public:
    UITween() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    WidgetMotion::Property property = WidgetMotion::Property::Scale;
    WidgetMotion::Style style = WidgetMotion::Style::PingPong;
    WidgetMotion::Time time = WidgetMotion::Time::Real;
    Vector4 from{1, 1, 1, 1};
    Vector4 to{1.1f, 1.1f, 1, 1};
    bool hasFrom = true;
    float duration = 0.6f;
    bool playOnEnable = true;

    // Starts the tween on the object's widget (nothing without one).
    void Play();

    void OnEnable() override;
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine::ui
