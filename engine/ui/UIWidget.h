#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/WidgetMotion.h"

namespace engine::text {
class Font;
}

namespace engine::ui {

class UIScrollList;
struct SpriteFrame;

// Base of the 2D widgets: a rectangle placed relative to a screen anchor, in
// pixels of a 720-pixel-high reference screen, with a colour and a draw depth
// inside its panel. Layouts are made for screens from 16:9 down to 4:3 (960
// reference pixels wide); the reference is scaled by the real height, except on
// screens narrower than 4:3 (a phone held upright), where 960 reference pixels
// span the width, so the layout never runs into itself there. The widget keeps its state the
// same headless and windowed; only the window back end asks it for quads.
// Any widget can take touches: it is a touch target when `touchable` is set
// or something listens to one of its touch events, and the event system
// (UIEventSystem) tells the topmost target under the finger what happens.
class UIWidget : public Component {
    ENGINE_COMPONENT(UIWidget, Component)
public:
    static constexpr float kReferenceHeight = 720.f;
    static constexpr float kNarrowestReferenceWidth = 960.f;

    struct Rect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
        float width() const { return x1 - x0; }
        float height() const { return y1 - y0; }
    };
    // What a widget needs to lay itself out on a screen.
    struct Context {
        int screenWidth = 1280;
        int screenHeight = 720;
        const text::Font* font = nullptr;
        // Real pixels per reference pixel.
        float Scale() const;
    };

    Vector2 anchor{0.5f, 0.5f};  // fraction of the screen, (0, 0) bottom-left
    Vector2 pivot{0.5f, 0.5f};   // fraction of the widget that sits on the anchored point
    Vector2 position{0};         // offset from the anchor, reference pixels, y up
    Vector2 size{100, 40};       // reference pixels
    Vector2 scale{1, 1};         // about the pivot, text included
    Color color{1, 1, 1, 1};
    int depth = 0;
    bool touchable = false;

    // Catch and DragEnd reach only the widget that takes the drags (a press began on it or its items;
    // the drag is over); the others raise the events of their names.
    enum class TouchKind { Press, Release, Click, Enter, Leave, Drag, Catch, DragEnd };
    Event<> OnPress;
    Event<> OnRelease;
    Event<> OnClick;
    Event<> OnEnter;
    Event<> OnLeave;
    Event<Vector2> OnDrag;  // movement in screen pixels since the last drag event

    // Inside a scroll list the anchor is a fraction of the list's rectangle, and the list's scroll moves it.
    Rect ScreenRect(const Context& context) const;
    // The scroll list this widget sits in (the nearest above it), or nullptr.
    const UIScrollList* EnclosingList() const;
    // The rectangle the widget is cut to (its list's); false when nothing cuts it.
    bool ClipRect(const Context& context, Rect& out) const;
    // Product of the alphas of every panel on this object and above.
    float PanelAlpha() const;
    // Colour alpha times the panel alpha.
    float EffectiveAlpha() const { return Clamp01(color.a * PanelAlpha()); }
    // Sorting key: the nearest panel's depth, then the widget's own.
    int EffectiveDepth() const;
    bool IsShown() const { return isActiveAndEnabled() && EffectiveAlpha() > 0.f; }

    // Tweens and the spring (see WidgetMotion); each ends with the widget, without its callback.
    using TweenTime = WidgetMotion::Time;
    void TweenPosition(Vector2 to, float duration, TweenTime time = TweenTime::Game,
                       std::function<void()> onEnd = {});
    void TweenScale(Vector2 to, float duration, TweenTime time = TweenTime::Game,
                    std::function<void()> onEnd = {});
    void TweenAlpha(float to, float duration, TweenTime time = TweenTime::Game,
                    std::function<void()> onEnd = {});
    void TweenColor(Color to, float duration, TweenTime time = TweenTime::Game,
                    std::function<void()> onEnd = {});
    void Tween(WidgetMotion::Tween tween) { _motion.Start(*this, std::move(tween)); }
    // Pulls the position towards `target` (reference pixels) by `strength` per second.
    void SpringPosition(Vector2 target, float strength, bool ignoreTimeScale = false,
                        std::function<void()> onEnd = {});
    void StopMotion() { _motion.Stop(); }
    const WidgetMotion& motion() const { return _motion; }

    bool IsTouchTarget() const;
    // Whether a screen point falls on the widget (its rectangle, inside any clipping list).
    bool HitTest(const Context& context, Vector2 point) const;
    // The widget that takes the drags of a press on this one: the nearest one, this or above it,
    // that catches drags (a scroll list), else nullptr.
    UIWidget* DragReceiver();
    // The widget's own reaction to a touch event, then its event (the event system calls this).
    void DeliverTouch(TouchKind kind, Vector2 delta = Vector2(0));

    // Appends the widget's quads (nothing when hidden).
    virtual void AppendQuads(const Context& context, std::vector<UiQuad>& out) const;

    void Load(const nlohmann::json& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() final;

protected:
    // Per-frame work of a widget type, after the frame's touches have been handled.
    virtual void WidgetUpdate() {}
    // A type's reaction to a touch event; false keeps the event from its listeners.
    virtual bool ReactToTouch(TouchKind kind, Vector2 delta) { return true; }
    virtual bool CatchesDrag() const { return false; }

    UiQuad SolidQuad(const Rect& r, const Color& c) const;
    // An image (or, without one, its flat colour) filling `r`; sliced, its border keeps its size.
    void AppendFrame(const Context& context, const Rect& r, const SpriteFrame* image, const Color& c,
                     bool sliced, std::vector<UiQuad>& out) const;
    // Appends text laid out inside `box`; alignment -1 left, 0 centre, 1 right.
    void AppendText(const Context& context, const Rect& box, const std::string& text, float fontSize,
                    const Color& c, int alignment, std::vector<UiQuad>& out) const;

private:
    WidgetMotion _motion;
};

// Reads an anchor written as [x, y] or by name ("TopLeft", "Center", "Bottom", ...).
bool ReadAnchor(const nlohmann::json& data, const char* key, Vector2& out);

}  // namespace engine::ui
