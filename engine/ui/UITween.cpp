/*
 * Reads a tween from JSON and starts it on the widget of the same object. Load turns names into a
 * property and a style, then reads the two end values in the shape that property calls for. Play
 * packs the fields into one tween and hands it to the widget, whose own motion runs it from there.
 */
#include "engine/ui/UITween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

namespace {

// A value written as a number (alpha), [x, y] (position, scale) or a colour.
bool ReadValue(const nlohmann::json& data, const char* key, WidgetMotion::Property p, Vector4& out) {
    // `out` is written only after a successful read, so a failed one leaves the caller's vector as
    // it was.
    if (!data.contains(key)) return false;
    if (p == WidgetMotion::Property::Color) {
        Color c;
        if (!JsonRead(data, key, c)) return false;
        out = {c.r, c.g, c.b, c.a};
        return true;
    }
    if (p == WidgetMotion::Property::Alpha) {
        float a = 0;
        if (!JsonRead(data, key, a)) return false;
        out = {a, 0, 0, 0};
        return true;
    }
    Vector2 v{0};
    if (!JsonRead(data, key, v)) return false;
    out = {v, 0, 0};
    return true;
}

}  // namespace

void UITween::Play() {
    UIWidget* widget = GetComponent<UIWidget>();
    if (!widget) return;
    // The tween handed over below carries no start value, so the start has to be in the widget
    // before Tween is called.
    if (hasFrom) WidgetMotion::Write(*widget, property, from);
    widget->Tween({property, to, duration, time, style, {}});
}

void UITween::OnEnable() {
    if (playOnEnable) Play();
}

void UITween::Load(const nlohmann::json& data) {
    std::string name;
    if (JsonRead(data, "property", name)) {
        if (name == "Position")
            property = WidgetMotion::Property::Position;
        else if (name == "Scale")
            property = WidgetMotion::Property::Scale;
        else if (name == "Alpha")
            property = WidgetMotion::Property::Alpha;
        else if (name == "Color")
            property = WidgetMotion::Property::Color;
        else
            Log::Warning("Unknown tween property: " + name);
    }
    if (JsonRead(data, "style", name)) {
        if (name == "Once")
            style = WidgetMotion::Style::Once;
        else if (name == "Loop")
            style = WidgetMotion::Style::Loop;
        else if (name == "PingPong")
            style = WidgetMotion::Style::PingPong;
        else
            Log::Warning("Unknown tween style: " + name);
    }
    bool realTime = time == WidgetMotion::Time::Real;
    if (JsonRead(data, "realTime", realTime))
        time = realTime ? WidgetMotion::Time::Real : WidgetMotion::Time::Game;
    // `property` must be settled by now, since it picks the shape read here. Without a readable
    // "from", hasFrom turns false and Play starts at the widget's current value; a missing "to"
    // keeps the old one.
    hasFrom = ReadValue(data, "from", property, from);
    ReadValue(data, "to", property, to);
    JsonRead(data, "duration", duration);
    JsonRead(data, "playOnEnable", playOnEnable);
}

}  // namespace engine::ui
