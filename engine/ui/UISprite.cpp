#include "engine/ui/UISprite.h"

#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {

UiQuad Corners(const UiQuad& whole, const std::array<Vector2, 4>& p) {
    UiQuad q = whole;
    q.polygon = true;
    const float w = whole.x1 - whole.x0, h = whole.y1 - whole.y0;
    for (std::size_t i = 0; i < 4; ++i) {
        q.corners[i] = p[i];
        const float s = w > 0 ? (p[i].x - whole.x0) / w : 0.f;
        const float t = h > 0 ? (whole.y1 - p[i].y) / h : 0.f;
        q.cornerUvs[i] = {whole.u0 + (whole.u1 - whole.u0) * s, whole.v0 + (whole.v1 - whole.v0) * t};
    }
    return q;
}

}  // namespace

void UISprite::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) return;
    _fillAmount = Clamp01(amount);
}

const SpriteFrame* UISprite::Resolve() const {
    if (_resolved && atlas == _resolvedAtlas && spriteName == _resolvedName) return _frame;
    _resolved = true;
    _resolvedAtlas = atlas;
    _resolvedName = spriteName;
    _frame = world().Service<TextureCache>().GetSprite(world().resources, atlas, spriteName);
    return _frame;
}

const SpriteFrame* UISprite::frame() const { return Resolve(); }

void UISprite::OnEnable() {
    UIWidget::OnEnable();
    frame();  // a missing image is reported when the sprite is shown, with or without a window
}

void UISprite::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    const Rect r = ScreenRect(context);
    const SpriteFrame* f = frame();
    if (type != Type::Filled) return AppendFrame(context, r, f, color, type == Type::Sliced, out);
    if (_fillAmount <= 0.f) return;
    std::size_t first = out.size();
    AppendFrame(context, r, f, color, false, out);
    const UiQuad whole = out[first];
    out.resize(first);
    if (fillMethod == FillMethod::Radial360) return AppendRadial(r, whole, out);
    UiQuad q = whole;
    const float a = _fillAmount;
    if (fillMethod == FillMethod::Horizontal) {
        if (!invertFill) {
            q.x1 = r.x0 + r.width() * a;
            q.u1 = whole.u0 + (whole.u1 - whole.u0) * a;
        } else {
            q.x0 = r.x1 - r.width() * a;
            q.u0 = whole.u1 - (whole.u1 - whole.u0) * a;
        }
    } else if (!invertFill) {
        q.y1 = r.y0 + r.height() * a;
        q.v0 = whole.v1 - (whole.v1 - whole.v0) * a;
    } else {
        q.y0 = r.y1 - r.height() * a;
        q.v1 = whole.v0 + (whole.v1 - whole.v0) * a;
    }
    out.push_back(q);
}

// Four quarters clockwise from twelve o'clock (mirrored for an anticlockwise fill). Each quarter is
// the rectangle between the centre, its start edge and its far corner; a partly filled quarter is cut
// by the hand, which meets either the start edge's far side or the next one.
void UISprite::AppendRadial(const Rect& r, const UiQuad& whole, std::vector<UiQuad>& out) const {
    const Vector2 c{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
    const float hw = r.width() * 0.5f, hh = r.height() * 0.5f;
    const float mirror = fillClockwise ? 1.f : -1.f;
    // Per quarter: the direction of its start edge and of its sweep, both half the widget long.
    const Vector2 start[4] = {{0, hh}, {mirror * hw, 0}, {0, -hh}, {-mirror * hw, 0}};
    const Vector2 sweep[4] = {{mirror * hw, 0}, {0, -hh}, {-mirror * hw, 0}, {0, hh}};
    for (int i = 0; i < 4; ++i) {
        const float t = Clamp01(_fillAmount * 4.f - float(i));
        if (t <= 0.f) break;
        const Vector2 s = start[i], w = sweep[i];
        const Vector2 edge = c + s, corner = c + s + w, far = c + w;
        if (t >= 1.f) {
            out.push_back(Corners(whole, {c, edge, corner, far}));
            continue;
        }
        // The hand's angle from the start edge, in the quarter's own square (so a quarter is a quarter
        // of the fill whatever the widget's shape).
        const float angle = t * 1.5707964f;
        Vector2 hand;
        if (angle <= 0.7853982f)
            hand = c + s + w * std::tan(angle);
        else
            hand = c + w + s * std::tan(1.5707964f - angle);
        if (angle <= 0.7853982f)
            out.push_back(Corners(whole, {c, edge, hand, hand}));
        else
            out.push_back(Corners(whole, {c, edge, corner, hand}));
    }
}

void UISprite::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "atlas", atlas);
    JsonRead(data, "spriteName", spriteName);
    std::string name;
    // "spriteType": the template's "type" is already the component's own type name.
    if (JsonRead(data, "spriteType", name)) {
        if (name == "Simple")
            type = Type::Simple;
        else if (name == "Sliced")
            type = Type::Sliced;
        else if (name == "Filled")
            type = Type::Filled;
        else
            Log::Warning("Unknown sprite type: " + name);
    }
    if (JsonRead(data, "fillMethod", name)) {
        if (name == "Horizontal")
            fillMethod = FillMethod::Horizontal;
        else if (name == "Vertical")
            fillMethod = FillMethod::Vertical;
        else if (name == "Radial360")
            fillMethod = FillMethod::Radial360;
        else
            Log::Warning("Unknown sprite fill method: " + name);
    }
    JsonRead(data, "fillClockwise", fillClockwise);
    JsonRead(data, "invertFill", invertFill);
    float amount = _fillAmount;
    if (JsonRead(data, "fillAmount", amount)) SetFillAmount(amount);
}

const SpriteFrame* UITexture::Resolve() const {
    if (_resolvedUv == uvRect && texture == _resolvedTexture) return _ownFrame;
    _resolvedTexture = texture;
    _resolvedUv = uvRect;
    _ownFrame = nullptr;
    if (texture.empty()) return nullptr;
    const Texture* t = world().Service<TextureCache>().GetTexture(world().resources, texture);
    if (!t) return nullptr;
    _own.texture = t;
    _own.u0 = uvRect.x;
    _own.v0 = uvRect.y;
    _own.u1 = uvRect.x + uvRect.z;
    _own.v1 = uvRect.y + uvRect.w;
    _own.pixelSize = {float(t->width) * uvRect.z, float(t->height) * uvRect.w};
    _ownFrame = &_own;
    return _ownFrame;
}

void UITexture::Load(const nlohmann::json& data) {
    UISprite::Load(data);
    JsonRead(data, "texture", texture);
    JsonRead(data, "uvRect", uvRect);
}

}  // namespace engine::ui
