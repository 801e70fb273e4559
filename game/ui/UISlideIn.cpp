/*
 * Moves one card widget between two resting places by spring and carries the widgets beneath it
 * along by rewriting their positions. Awake records the offsets and parks the card, Activate
 * followed by SlideIn starts a run, and Update counts down its two timers. ReadyForNewMessage ends
 * the run by hiding the panel and handing control back to the controller.
 */
#include "game/ui/UISlideIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/UISliderInController.h"

ENGINE_REGISTER_COMPONENT(UISlideIn);

void UISlideIn::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "posOff", posOff);
    engine::JsonRead(data, "posOn", posOn);
}

void UISlideIn::Awake() {
    _card = gameObject().GetComponent<engine::ui::UIWidget>();
    // Offsets are measured while the card still stands at its authored position, so this must come
    // before Startup moves it to posOff. Without a card the origin is 0 and the followers stay at
    // their own positions.
    const engine::Vector2 origin = _card ? _card->position : engine::Vector2(0);
    _followers.clear();
    gameObject().VisitSubtree(true, [&](engine::GameObject& g) {
        if (&g == &gameObject()) return true;
        for (const auto& c : g.components())
            if (c->IsTypeOf(engine::ui::UIWidget::StaticType())) {
                auto* w = static_cast<engine::ui::UIWidget*>(c.get());
                _followers.emplace_back(w, w->position - origin);
            }
        return true;
    });
    Startup();
}

void UISlideIn::Startup() {
    if (_started) return;
    _started = true;
    if (engine::ui::UIWidget* c = _card.get()) c->position = engine::Vector2(posOff);
    LateUpdate();
    if (!_showRequested) gameObject().SetActive(false);
}

void UISlideIn::Activate() {
    // The flag is up only during SetActive, so a Startup run by the first activation sees it and
    // leaves the panel visible.
    _showRequested = true;
    gameObject().SetActive(true);
    _showRequested = false;
}

engine::GameObject* UISlideIn::FindChildObject(const std::string& name) const {
    engine::GameObject* found = nullptr;
    gameObject().VisitSubtree(true, [&](engine::GameObject& g) {
        if (g.name == name) found = &g;
        return found == nullptr;
    });
    if (!found) engine::Log::Warning("Slide-in panel \"" + gameObject().name + "\" has no \"" + name + "\"");
    return found;
}

void UISlideIn::SetLocal(engine::ui::UIWidget* widget, engine::Vector2 offset) {
    for (auto& [w, at] : _followers)
        if (w.get() == widget) at = offset;
}

void UISlideIn::SlideIn(std::function<void()> onDidShowCallback) {
    _onDidShowCallback = std::move(onDidShowCallback);
    if (engine::ui::UIWidget* c = _card.get())
        c->SpringPosition(engine::Vector2(posOn), kSpringStrength, true);
    _readyForNextTimer = 1.f;
    _slideOutTimer = 3.f;
    _triggerReadyForNext = false;
    if (_onDidShowCallback) StartSequence(CallBack(_onDidShowCallback));
    _triggerSlideOut = true;
}

engine::Sequence UISlideIn::CallBack(std::function<void()> callback) {
    co_await engine::WaitRealSeconds(kCallbackDelay);
    if (callback) callback();
}

void UISlideIn::SlideOut() {
    if (engine::ui::UIWidget* c = _card.get())
        c->SpringPosition(engine::Vector2(posOff), kSpringStrength, true);
    _triggerReadyForNext = true;
}

void UISlideIn::ReadyForNewMessage() {
    // Hidden first, because the controller may activate this same panel for the next notice; the
    // other order would hide that one.
    gameObject().SetActive(false);
    if (UISliderInController* controller = UISliderInController::Instance()) controller->ReadyForNextSlide();
}

void UISlideIn::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (_triggerSlideOut) {
        _slideOutTimer -= dt;
        if (_slideOutTimer <= 0) {
            _triggerSlideOut = false;
            SlideOut();
        }
    }
    // SlideOut above sets this trigger, so the second timer starts in the same frame: with a dt of
    // 0.1 it drops from 1 to 0.9 at once.
    if (_triggerReadyForNext) {
        _readyForNextTimer -= dt;
        if (_readyForNextTimer <= 0) {
            _triggerReadyForNext = false;
            ReadyForNewMessage();
        }
    }
}

// Overwrites the followers' positions, so a lasting move has to go through SetLocal. A card at (0,
// -115) and an offset of (-52, 0) put the widget at (-52, -115).
void UISlideIn::LateUpdate() {
    const engine::Vector2 at = _card ? _card->position : engine::Vector2(0);
    for (auto& [w, offset] : _followers)
        if (engine::ui::UIWidget* widget = w.get()) widget->position = at + offset;
}
