/*
 * Turns the touches delivered to a button into its pressed look, click count and sound, and draws
 * face and caption from that state. Click goes through DeliverTouch as a finger's tap does, so
 * both end in ReactToTouch. The face image is looked up through a cache of the last names asked
 * for.
 */
#include "engine/ui/UIButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/ui/TextureCache.h"
#include "engine/ui/UIEventSystem.h"

namespace engine::ui {

void UIButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    DeliverTouch(TouchKind::Click);
}

bool UIButton::ReactToTouch(TouchKind kind, Vector2 delta) {
    switch (kind) {
        case TouchKind::Press: _pressed = interactable; break;
        // The pressed look comes back only for the button the touch began on: a finger that slides
        // off and returns shows it again, one that began elsewhere does not.
        case TouchKind::Enter:
            _pressed = interactable && world().Service<UIEventSystem>().pressed() == this;
            break;
        case TouchKind::Leave:
        case TouchKind::Release: _pressed = false; break;
        case TouchKind::Click:
            if (!interactable) return false;
            ++_clicks;
            if (!clickSound.empty()) {
                if (AudioSource* source = gameObject().GetComponentInParent<AudioSource>())
                    source->PlayOneShot(clickSound);
            }
            break;
        default: break;
    }
    return interactable || kind == TouchKind::Release || kind == TouchKind::Leave;
}

// _faceResolved marks a lookup as done even when it gave nullptr, so a missing image is not asked
// for again at each draw.
const SpriteFrame* UIButton::face() const {
    if (_faceResolved && atlas == _faceAtlas && spriteName == _faceName) return _face;
    _faceResolved = true;
    _faceAtlas = atlas;
    _faceName = spriteName;
    _face = world().Service<TextureCache>().GetSprite(world().resources, atlas, spriteName);
    return _face;
}

// The event system tells a disabled widget nothing, so no Release would come to clear the pressed
// look.
void UIButton::OnDisable() {
    _pressed = false;
    UIWidget::OnDisable();
}

void UIButton::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    const Rect r = ScreenRect(context);
    Color face = _pressed ? pressedColor : color;
    // The grey takes the face's own alpha, so only the colour changes: a channel of 1 becomes 1 +
    // (0.5 - 1) * 0.6 = 0.7.
    if (!interactable) face = Color::Lerp(face, Color(0.5f, 0.5f, 0.5f, face.a), 0.6f);
    AppendFrame(context, r, this->face(), face, sliced, out);
    AppendText(context, r, text, fontSize, textColor, 0, out);
}

void UIButton::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "text", text);
    JsonRead(data, "fontSize", fontSize);
    JsonRead(data, "textColor", textColor);
    JsonRead(data, "pressedColor", pressedColor);
    JsonRead(data, "clickSound", clickSound);
    JsonRead(data, "interactable", interactable);
    JsonRead(data, "isDefault", isDefault);
    JsonRead(data, "atlas", atlas);
    JsonRead(data, "spriteName", spriteName);
    JsonRead(data, "sliced", sliced);
}

}  // namespace engine::ui
