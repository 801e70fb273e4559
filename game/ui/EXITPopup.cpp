/*
 * Asks whether to leave and fades the question's panel in and out. A single fade record is
 * advanced by Update on unscaled time; Show starts it upwards, while Hide starts it downwards and
 * leaves the base class's hiding to the end of the fade. The isshow flag lets only one answer
 * through per showing.
 */
#include "game/ui/EXITPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIPanel.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(EXITPopup);

namespace {
constexpr float kHiddenAlpha = 0.1f;
}

void EXITPopup::Load(const nlohmann::json& data) {
    UIBaseScreen::Load(data);
    // The key is spelled like the field; data using another spelling would leave the default
    // duration.
    engine::JsonRead(data, "duation", duation);
}

void EXITPopup::SetAlpha(float a) {
    if (engine::ui::UIPanel* p = panel.get()) p->alpha = a;
}

float EXITPopup::Alpha() const {
    const engine::ui::UIPanel* p = panel.get();
    // Without a panel the popup counts as opaque, so Hide still waits a whole duration.
    return p ? p->alpha : 1.f;
}

void EXITPopup::Init() {
    UIBaseScreen::Init();
    if (!panel) panel = gameObject().GetComponent<engine::ui::UIPanel>();
    SetAlpha(0);
}

void EXITPopup::OnEnable() { SetAlpha(kHiddenAlpha); }
void EXITPopup::OnDisable() { SetAlpha(kHiddenAlpha); }

void EXITPopup::StartFade(float from, float to, float duration, std::function<void()> onEnd) {
    // Replaces a running fade together with its end callback, so showing again during a fade-out
    // cancels the pending hide.
    _fade = Fade{true, from, to, duration, 0.f, std::move(onEnd)};
    SetAlpha(from);
    // With no time to fade, one Update jumps to the target and runs the callback at once.
    if (duration <= 0) Update();
}

void EXITPopup::Update() {
    if (!_fade.active) return;
    _fade.elapsed += engine::Time::unscaledDeltaTime();
    const float t = _fade.duration > 0 ? std::min(1.f, _fade.elapsed / _fade.duration) : 1.f;
    SetAlpha(_fade.from + (_fade.to - _fade.from) * t);
    if (t < 1.f) return;
    _fade.active = false;
    // The record is inactive and the callback moved out before the call, so the callback may start
    // a new fade.
    if (auto end = std::move(_fade.onEnd)) end();
}

void EXITPopup::Show() {
    _fade.active = false;
    UIScreenController* screens = UIScreenController::Instance();
    _frozeTime = false;
    if (screens && screens->TopScreen() == "IngameUI") {
        engine::Time::SetTimeScale(0);
        // Remembered so that Hide restarts the clock only if this popup stopped it.
        _frozeTime = true;
    }
    isshow = true;
    UIBaseScreen::Show();
    StartFade(kHiddenAlpha, 1.f, duation, nullptr);
}

void EXITPopup::Hide() {
    isshow = false;
    _isActive = false;
    // The run was frozen for the question: unless the pause screen now holds it, it goes on (the
    // pause screen is refused once the character is down, and a frozen death never ends).
    if (_frozeTime) {
        _frozeTime = false;
        UIScreenController* screens = UIScreenController::Instance();
        if (!screens || screens->TopScreen() != "PauseUI") engine::Time::SetTimeScale(1);
    }
    const float a = Alpha();
    // The time shrinks with the alpha left to lose: from 0.55 it is 0.3 * 0.45 / 0.9 = 0.15
    // seconds, keeping the speed of a whole fade.
    StartFade(a, kHiddenAlpha, duation * (a - kHiddenAlpha) / (1.f - kHiddenAlpha),
              [this] { UIBaseScreen::Hide(); });
}

void EXITPopup::EXit() {
    if (!isshow) return;
    isshow = false;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
    PlayerInfo::Instance().SaveIfDirty();
    world().quitRequested = true;
}

void EXITPopup::Close() {
    if (!isshow) return;
    isshow = false;
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    screens->ClosePopup();
    // Checked after closing; the pause screen follows only when the run's screen is on top.
    if (screens->TopScreen() == "IngameUI") screens->PushScreen("PauseUI");
}

bool EXITPopup::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "EXit")
        EXit();
    else if (operation == "Close")
        Close();
    else
        return false;
    return true;
}
