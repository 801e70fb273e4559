#include "engine/ui/UIButton.h"

#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine::ui {

void UIButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    ++_clicks;
    if (!clickSound.empty()) {
        if (AudioSource* source = gameObject().GetComponentInParent<AudioSource>())
            source->PlayOneShot(clickSound);
    }
    OnClick.Invoke();
}

void UIButton::Update() {
    const Input& input = world().input;
    if (!interactable || input.touchCount() == 0) return;
    const Touch& t = input.GetTouch(0);
    Context context;
    context.screenWidth = input.screenWidth;
    context.screenHeight = input.screenHeight;
    const Rect r = ScreenRect(context);
    switch (t.phase) {
        case Touch::Phase::Began:
            _pressed = r.Contains(t.position);
            _finger = t.fingerId;
            _pressedAt = t.position;
            break;
        case Touch::Phase::Moved:
        case Touch::Phase::Stationary:
            if (_pressed && (t.fingerId != _finger ||
                             glm::length(t.position - _pressedAt) > dragThreshold * context.Scale())) {
                _pressed = false;
            }
            break;
        case Touch::Phase::Ended: {
            const bool click = _pressed && t.fingerId == _finger && r.Contains(t.position);
            _pressed = false;
            if (click) Click();
            break;
        }
        case Touch::Phase::Canceled:
            _pressed = false;
            break;
    }
}

void UIButton::OnDisable() {
    _pressed = false;
}

void UIButton::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    const Rect r = ScreenRect(context);
    Color face = _pressed ? pressedColor : color;
    if (!interactable) face = Color::Lerp(face, Color(0.5f, 0.5f, 0.5f, face.a), 0.6f);
    out.push_back(SolidQuad(r, face));
    AppendText(context, r, text, fontSize, textColor, 0, out);
}

void UIButton::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "text", text);
    JsonRead(data, "fontSize", fontSize);
    JsonRead(data, "textColor", textColor);
    JsonRead(data, "pressedColor", pressedColor);
    JsonRead(data, "clickSound", clickSound);
    JsonRead(data, "dragThreshold", dragThreshold);
    JsonRead(data, "interactable", interactable);
}

}  // namespace engine::ui
