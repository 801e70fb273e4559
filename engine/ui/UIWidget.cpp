/*
 * Places widgets on the screen, turns their images and text into quads, and passes touches and
 * motion on to them. Position and clipping come from the nearest scroll list above a widget,
 * opacity and sorting from the panels on it and above it, all found by walking the parents on each
 * call, so nothing needs refreshing after a change. The quad builders share SolidQuad's panel
 * alpha and depth. Enabling registers a widget with the event system; Update then handles touches,
 * motion and the type's own work, in that order.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/TextureCache.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITween.h"

namespace engine::ui {

// The smaller of the two ratios wins, and they meet at 4:3. A 1280x720 screen gives min(1, 1.33) =
// 1; an upright 720x1280 one gives min(1.78, 0.75) = 0.75. Without a height the scale is 1, and
// without a width the height alone decides.
float UIWidget::Context::Scale() const {
    if (screenHeight <= 0) return 1.f;
    const float byHeight = float(screenHeight) / kReferenceHeight;
    return screenWidth > 0 ? std::min(byHeight, float(screenWidth) / kNarrowestReferenceWidth) : byHeight;
}

// A missing key or an unknown name returns false with `out` untouched, so Load keeps the field's
// earlier value.
bool ReadAnchor(const nlohmann::json& data, const char* key, Vector2& out) {
    const nlohmann::json* it = JsonField(data, key);
    if (!it) return false;
    if (it->is_string()) {
        static const std::map<std::string, Vector2> kNames = {
            {"TopLeft", {0, 1}},    {"Top", {0.5f, 1}},       {"TopRight", {1, 1}},
            {"Left", {0, 0.5f}},    {"Center", {0.5f, 0.5f}}, {"Right", {1, 0.5f}},
            {"BottomLeft", {0, 0}}, {"Bottom", {0.5f, 0}},    {"BottomRight", {1, 0}},
        };
        auto found = kNames.find(it->get<std::string>());
        if (found == kNames.end()) {
            Log::Warning(std::string("Unknown anchor name in field \"") + key + "\"");
            return false;
        }
        out = found->second;
        return true;
    }
    return JsonRead(data, key, out);
}

UIWidget::Rect UIWidget::ScreenRect(const Context& context) const {
    const float k = context.Scale();
    Vector2 origin(0), extent(float(context.screenWidth), float(context.screenHeight));
    if (const UIScrollList* list = EnclosingList()) {
        // This call recurses when the list itself sits in another list, so outer scrolling is
        // already included in `r`.
        const Rect r = list->ScreenRect(context);
        origin = Vector2(r.x0, r.y0) + list->ContentShift(k);
        extent = {r.width(), r.height()};
    }
    // `extent` is already in real pixels, so only `position` and `size` take the scale. With the
    // default fields on a 1280x720 screen the point is (640, 360) and the rectangle runs from
    // (590, 340) to (690, 380).
    const Vector2 at = origin + anchor * extent + position * k;
    const Vector2 own = size * scale * k;
    const Vector2 min = at - pivot * own;
    return {min.x, min.y, min.x + own.x, min.y + own.y};
}

const UIScrollList* UIWidget::EnclosingList() const {
    // The walk starts at the parent: a list that found itself here would make ScreenRect call
    // itself without end.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (const UIScrollList* list = t->gameObject().GetComponent<UIScrollList>()) return list;
    }
    return nullptr;
}

bool UIWidget::ClipRect(const Context& context, Rect& out) const {
    const UIScrollList* list = EnclosingList();
    if (!list) return false;
    out = list->ScreenRect(context);
    Rect outer;
    if (list->ClipRect(context, outer)) {
        // Nested lists cut to their common area. If they don't overlap, the result has x1 < x0 or
        // y1 < y0, and Contains is then false for every point.
        out = {std::max(out.x0, outer.x0), std::max(out.y0, outer.y0), std::min(out.x1, outer.x1),
               std::min(out.y1, outer.y1)};
    }
    return true;
}

float UIWidget::PanelAlpha() const {
    float a = 1.f;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            // Every panel component counts, several on one object too: alphas 0.5 and 0.5 give
            // 0.25. The clamp comes only after the whole product.
            if (c->IsTypeOf(UIPanel::StaticType())) a *= static_cast<const UIPanel&>(*c).alpha;
        }
    }
    return Clamp01(a);
}

// Only the nearest panel counts; depths of panels further up are not added. Panel 2 with widget
// depth 5 gives 2005. Widget depths should stay within 0 to 999, because depth 1000 in panel 1
// ties with depth 0 in panel 2.
int UIWidget::EffectiveDepth() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const UIPanel* panel = t->gameObject().GetComponent<UIPanel>())
            return panel->depth * 1000 + depth;
    }
    return depth;
}

UiQuad UIWidget::SolidQuad(const Rect& r, const Color& c) const {
    UiQuad q;
    q.x0 = r.x0;
    q.y0 = r.y0;
    q.x1 = r.x1;
    q.y1 = r.y1;
    q.color = c;
    q.color.a = Clamp01(c.a * PanelAlpha());
    q.depth = EffectiveDepth();
    return q;
}

// The box only aligns the text; lines are neither wrapped nor cut to it. Screen y grows upward, so
// lines are laid from the top of the block down.
void UIWidget::AppendText(const Context& context, const Rect& box, const std::string& text, float fontSize,
                          const Color& c, int alignment, std::vector<UiQuad>& out) const {
    if (text.empty() || fontSize <= 0.f) return;
    const float px = fontSize * scale.y * context.Scale();
    const float alpha = Clamp01(c.a * PanelAlpha());
    const int d = EffectiveDepth();
    if (!context.font) {
        // No font to draw with (its loss was logged once): a bar where the text would be keeps the
        // layout readable.
        const float w = std::min(box.width(), float(text.size()) * px * 0.5f);
        float left = box.x0;
        if (alignment == 0) left = (box.x0 + box.x1 - w) * 0.5f;
        if (alignment > 0) left = box.x1 - w;
        const float mid = (box.y0 + box.y1) * 0.5f;
        // `c` goes in with its own alpha, as SolidQuad multiplies by the panel alpha itself;
        // passing `alpha` would apply it twice.
        out.push_back(SolidQuad({left, mid - px * 0.3f, left + w, mid + px * 0.3f}, c));
        return;
    }
    const float lineHeight = context.font->LineHeight(px);
    // Each newline opens a line, even a trailing one, so "a\n" counts as two and is centred as
    // two.
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    // The block of lines is centred vertically; each line is aligned on its own.
    float top = (box.y0 + box.y1 + lineHeight * float(lines)) * 0.5f;
    // Kept between calls, one per thread, so that its storage can be reused from line to line.
    static thread_local std::vector<text::Font::Quad> glyphs;
    const std::string_view all(text);
    // The `<=` gives a trailing newline its empty last line, matching the count above. At the end
    // `to` equals the size, so `from` becomes size + 1 and the loop stops.
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t to = all.find('\n', from);
        if (to == std::string_view::npos) to = all.size();
        const std::string_view line = all.substr(from, to - from);
        const float width = context.font->Measure(line, px).width;
        float left = box.x0;
        if (alignment == 0) left = (box.x0 + box.x1 - width) * 0.5f;
        if (alignment > 0) left = box.x1 - width;
        context.font->Layout(line, px, glyphs);
        for (const text::Font::Quad& g : glyphs) {
            UiQuad q;
            q.x0 = left + g.x0;
            q.x1 = left + g.x1;
            // Glyph y is measured down from the top of the line while screen y goes up, so the two
            // edges swap places.
            q.y1 = top - g.y0;
            q.y0 = top - g.y1;
            q.u0 = g.u0;
            q.v0 = g.v0;
            q.u1 = g.u1;
            q.v1 = g.v1;
            q.color = {c.r, c.g, c.b, alpha};
            q.fill = UiQuad::Fill::Text;
            q.depth = d;
            out.push_back(q);
        }
        top -= lineHeight;
        from = to + 1;
    }
}

void UIWidget::AppendFrame(const Context& context, const Rect& r, const SpriteFrame* image, const Color& c,
                           bool sliced, std::vector<UiQuad>& out) const {
    UiQuad whole = SolidQuad(r, c);
    if (image && image->texture) {
        whole.fill = UiQuad::Fill::Image;
        whole.texture = image->texture;
        whole.u0 = image->u0;
        whole.v0 = image->v0;
        whole.u1 = image->u1;
        whole.v1 = image->v1;
    }
    const bool bordered =
        image && (image->border.x > 0 || image->border.y > 0 || image->border.z > 0 || image->border.w > 0);
    // Slicing needs a real image and at least one border above zero. Otherwise a single quad
    // covers the whole rectangle, as a flat colour if there is no texture.
    if (!sliced || whole.fill != UiQuad::Fill::Image || !bordered) {
        out.push_back(whole);
        return;
    }
    const SpriteFrame& f = *image;
    // Border widths on screen: the image's pixels at the screen's scale, shrunk to fit a small widget.
    const float k = context.Scale();
    float left = f.border.x * k, bottom = f.border.y * k, right = f.border.z * k, top = f.border.w * k;
    // Opposite borders shrink by the same factor. Borders of 20 and 20 in a width of 30 become 15
    // and 15, leaving the middle column empty. Without this the corners would overlap.
    if (left + right > r.width() && left + right > 0) {
        const float s = r.width() / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height() && bottom + top > 0) {
        const float s = r.height() / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float xs[4] = {r.x0, r.x0 + left, r.x1 - right, r.x1};
    const float ys[4] = {r.y0, r.y0 + bottom, r.y1 - top, r.y1};
    // Texture units per image pixel; the floor of 1 avoids dividing by zero when the image has no
    // size. The borders below are the unshrunk ones, so a small widget squeezes its corners
    // instead of cropping them.
    const float du = (f.u1 - f.u0) / std::max(f.pixelSize.x, 1.f);
    const float dv = (f.v1 - f.v0) / std::max(f.pixelSize.y, 1.f);
    const float us[4] = {f.u0, f.u0 + f.border.x * du, f.u1 - f.border.z * du, f.u1};
    const float vs[4] = {f.v1, f.v1 - f.border.y * dv, f.v0 + f.border.w * dv, f.v0};  // bottom to top
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A zero border or a fully shrunk middle leaves cells without area; these get no quad.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            UiQuad q = SolidQuad({xs[col], ys[row], xs[col + 1], ys[row + 1]}, c);
            q.fill = UiQuad::Fill::Image;
            q.texture = f.texture;
            q.u0 = us[col];
            q.u1 = us[col + 1];
            q.v0 = vs[row + 1];
            q.v1 = vs[row];
            out.push_back(q);
        }
    }
}

void UIWidget::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {}

bool UIWidget::IsTouchTarget() const {
    return touchable || !OnPress.Empty() || !OnRelease.Empty() || !OnClick.Empty() || !OnEnter.Empty() ||
           !OnLeave.Empty() || !OnDrag.Empty();
}

// Checks geometry only; whether the widget is shown or takes touches is not considered here.
bool UIWidget::HitTest(const Context& context, Vector2 point) const {
    Rect clip;
    if (ClipRect(context, clip) && !clip.Contains(point)) return false;
    return ScreenRect(context).Contains(point);
}

// The search begins with this widget. A catcher that is disabled is passed over and the walk goes
// on upward.
UIWidget* UIWidget::DragReceiver() {
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (!c->IsTypeOf(UIWidget::StaticType())) continue;
            auto& w = static_cast<UIWidget&>(*c);
            if (w.CatchesDrag() && w.isActiveAndEnabled()) return &w;
        }
    }
    return nullptr;
}

void UIWidget::DeliverTouch(TouchKind kind, Vector2 delta) {
    // The type reacts before any listener, and returning false silences them. Catch and DragEnd
    // end at this reaction, having no event to raise.
    if (!ReactToTouch(kind, delta)) return;
    switch (kind) {
        case TouchKind::Press: OnPress.Invoke(); break;
        case TouchKind::Release: OnRelease.Invoke(); break;
        case TouchKind::Click: OnClick.Invoke(); break;
        case TouchKind::Enter: OnEnter.Invoke(); break;
        case TouchKind::Leave: OnLeave.Invoke(); break;
        case TouchKind::Drag: OnDrag.Invoke(delta); break;
        case TouchKind::Catch:
        case TouchKind::DragEnd: break;
    }
}

void UIWidget::OnEnable() { world().Service<UIEventSystem>().Register(*this); }

void UIWidget::OnDisable() {
    _motion.Stop();
    // The event system may not exist at this point, in which case there is no registration to
    // undo.
    if (auto* events = world().ServiceIfExists<UIEventSystem>()) events->Unregister(*this);
}

void UIWidget::Update() {
    // Every widget makes this call first, so whichever updates earliest has the touches handled
    // before its own motion and WidgetUpdate.
    world().Service<UIEventSystem>().ProcessFrame(world());
    const Clock& clock = world().clock;
    _motion.Advance(*this, clock.deltaTime, clock.unscaledDeltaTime);
    // A touch listener or the end of a motion may have disabled or destroyed this object just
    // above, so its state is checked again before the type's own work.
    if (!isActiveAndEnabled() || gameObject().pendingDestroy()) return;
    WidgetUpdate();
}

void UIWidget::TweenPosition(Vector2 to, float duration, TweenTime time, std::function<void()> onEnd) {
    Tween({WidgetMotion::Property::Position,
           {to, 0, 0},
           duration,
           time,
           WidgetMotion::Style::Once,
           std::move(onEnd)});
}

void UIWidget::TweenScale(Vector2 to, float duration, TweenTime time, std::function<void()> onEnd) {
    Tween({WidgetMotion::Property::Scale,
           {to, 0, 0},
           duration,
           time,
           WidgetMotion::Style::Once,
           std::move(onEnd)});
}

// The target alpha travels in the first component, the same place UITween's ReadValue puts it.
void UIWidget::TweenAlpha(float to, float duration, TweenTime time, std::function<void()> onEnd) {
    Tween({WidgetMotion::Property::Alpha,
           {to, 0, 0, 0},
           duration,
           time,
           WidgetMotion::Style::Once,
           std::move(onEnd)});
}

void UIWidget::TweenColor(Color to, float duration, TweenTime time, std::function<void()> onEnd) {
    Tween({WidgetMotion::Property::Color,
           {to.r, to.g, to.b, to.a},
           duration,
           time,
           WidgetMotion::Style::Once,
           std::move(onEnd)});
}

// Unlike Start, Spring is not given the widget; the motion receives it in Update's Advance call.
void UIWidget::SpringPosition(Vector2 target, float strength, bool ignoreTimeScale,
                              std::function<void()> onEnd) {
    _motion.Spring(target, strength, ignoreTimeScale, std::move(onEnd));
}

void UIWidget::Load(const nlohmann::json& data) {
    // Names work for both fields. "TopLeft" is (0, 1) in each, so using it for anchor and pivot
    // with a zero position puts the widget flush in that corner.
    ReadAnchor(data, "anchor", anchor);
    ReadAnchor(data, "pivot", pivot);
    JsonRead(data, "position", position);
    JsonRead(data, "size", size);
    JsonRead(data, "scale", scale);
    JsonRead(data, "color", color);
    JsonRead(data, "depth", depth);
    JsonRead(data, "touchable", touchable);
}

// Every widget type registers here, in the one file any use of a widget links in: registrations
// spread over the widgets' own files would be dropped from the program with the files nothing calls.
ENGINE_REGISTER_COMPONENT(UIPanel);
ENGINE_REGISTER_COMPONENT(UISprite);
ENGINE_REGISTER_COMPONENT(UITexture);
ENGINE_REGISTER_COMPONENT(UILabel);
ENGINE_REGISTER_COMPONENT(UIButton);
ENGINE_REGISTER_COMPONENT(UIProgressBar);
ENGINE_REGISTER_COMPONENT(UITween);
ENGINE_REGISTER_COMPONENT(UIScrollList);

}  // namespace engine::ui
