/*
 * Shows one message at a time and reports when the line is free. ShowMessage fills the label and
 * starts FadeOut, which waits, flattens the text, clears it, hides the object and then tells the
 * slider controller that the next message may come. The sequence handle _fade lets a new message
 * cancel the fade of the previous one.
 */
#include "game/ui/UIMessageHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"
#include "game/common/myTween.h"
#include "game/ui/UISliderInController.h"

ENGINE_REGISTER_COMPONENT(UIMessageHelper);

void UIMessageHelper::Load(const nlohmann::json& data) { engine::JsonRead(data, "shownColor", shownColor); }

void UIMessageHelper::Awake() {
    if (!_label) _label = gameObject().GetComponent<engine::ui::UILabel>();
    // Remembered before any fade has changed it, since FadeOut shrinks the label's scale.
    if (engine::ui::UILabel* l = _label.get()) _restScale = l->scale;
}

engine::ui::UILabel* UIMessageHelper::label() {
    if (!_label) _label = gameObject().GetComponent<engine::ui::UILabel>();
    return _label.get();
}

void UIMessageHelper::ShowMessage(const std::string& message, bool /*bigText*/) {
    _wasPermanentlyHidden = false;
    gameObject().SetActive(true);
    engine::ui::UILabel* l = label();
    if (l) {
        l->SetEnabled(true);
        l->text = message;
        l->color = shownColor;
        // A message may arrive while the previous one is partly flattened, so the full scale is
        // put back.
        l->scale = _restScale;
    }
    // An old fade left running would clear the new message too early.
    if (_fade) StopSequence(_fade);
    _fade = StartSequence(FadeOut());
}

engine::Sequence UIMessageHelper::FadeOut() {
    co_await engine::WaitSeconds{kShowSeconds};
    engine::ui::UILabel* l = label();
    const engine::Vector2 from = l ? l->scale : _restScale;
    engine::Sequence flatten = myTween::To(kFlattenSeconds, [this, from](float t) {
        // Only the height shrinks: from (2, 2), t = 0.5 gives (2, 1).
        if (engine::ui::UILabel* l = label()) l->scale = engine::Vector2(from.x, from.y * (1.f - t));
    });
    co_await flatten;
    co_await engine::WaitSeconds{kGapSeconds};
    if (engine::ui::UILabel* l = label()) {
        l->text.clear();
        l->scale = _restScale;
    }
    // The handle is cleared and the object hidden before the controller is told. If that call
    // shows the next message at once, ShowMessage must not stop the sequence it is running in, nor
    // have its line hidden afterwards.
    _fade = 0;
    gameObject().SetActive(false);
    if (UISliderInController* slider = UISliderInController::Instance()) slider->ReadyForNextMessage();
}

void UIMessageHelper::DisableShowLabel() {
    engine::ui::UILabel* l = label();
    // An empty label is not remembered as hidden, so SetTemporaryHidden(false) can enable it
    // again.
    _wasPermanentlyHidden = l && !l->text.empty();
    if (l) l->SetEnabled(false);
}

void UIMessageHelper::SetTemporaryHidden(bool hidden) {
    if (engine::ui::UILabel* l = label()) l->SetEnabled(!hidden && !_wasPermanentlyHidden);
}
