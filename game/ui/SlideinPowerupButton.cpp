/*
 * Moves a booster button on and off screen by its face widget and makes the other widgets follow.
 * Awake finds the parts and records their offsets, InitSlideinButton ties the button to its offer
 * once, and Show and Hide spring the face while Update puts the parts back at their offsets. The
 * same Update runs the background's fade after a release. Clicks go through Send to the offer, by
 * index.
 */
#include "game/ui/SlideinPowerupButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"
#include "game/ui/SlideinPowerupHelper.h"

ENGINE_REGISTER_COMPONENT(SlideinPowerupButton);

namespace {
constexpr float kSpringStrength = 10.f;
}

void SlideinPowerupButton::Awake() {
    UIBasicButton::Awake();
    _face = gameObject().GetComponent<engine::ui::UIWidget>();
    if (engine::Transform* t = transform().Find("Background"))
        _background = t->gameObject().GetComponent<engine::ui::UISprite>();
    if (engine::Transform* t = transform().Find("Amount"))
        _amount = t->gameObject().GetComponent<engine::ui::UILabel>();
    if (engine::ui::UIWidget* face = _face.get()) {
        face->OnPress.Add([this] { OnPressButton(); });
        face->OnRelease.Add([this] { OnReleaseButton(); });
    }
    Capture();
}

void SlideinPowerupButton::Capture() {
    // The parts keep their authored offsets from the face.
    const engine::ui::UIWidget* face = _face.get();
    if (!face) return;
    // Offsets come from the positions at the time of the call, so this must run before
    // InitSlideinButton moves the face. A face at (10, 20) and a part at (15, 50) give the offset
    // (5, 30); with the face later at (50, 60) the part goes to (55, 90).
    _parts.clear();
    gameObject().VisitSubtree(true, [&](engine::GameObject& g) {
        for (engine::ui::UIWidget* w : g.GetComponents<engine::ui::UIWidget>())
            if (w != face) _parts.emplace_back(w, w->position - face->position);
        return true;
    });
}

engine::Vector2 SlideinPowerupButton::position() const {
    const engine::ui::UIWidget* face = _face.get();
    return face ? face->position : engine::Vector2(0);
}

void SlideinPowerupButton::InitSlideinButton(SlideinPowerupHelper& helper, int buttonIndex, PropType type,
                                             engine::Vector2 at) {
    if (hasInit) return;
    hasInit = true;
    _helper = &helper;
    index = buttonIndex;
    propType = type;
    _counter = 0;
    if (engine::ui::UIWidget* face = _face.get()) face->position = at;
    UpdateAmount();
    SetCollider(false);
    // Places the parts beside the moved face now instead of leaving them at their old spot until
    // the next frame.
    Update();
}

void SlideinPowerupButton::UpdateAmount() {
    _amountValue = PlayerInfo::Instance().GetUpgradeAmount(propType);
    if (engine::ui::UILabel* label = _amount.get()) label->text = std::to_string(_amountValue);
}

void SlideinPowerupButton::SetCollider(bool on) {
    _colliderEnabled = on;
    if (auto* b = gameObject().GetComponent<engine::ui::UIButton>()) b->interactable = on;
}

void SlideinPowerupButton::Show(engine::Vector2 off, engine::Vector2 on) {
    SetCollider(true);
    ResetPowerupButtonColor();
    if (engine::ui::UIWidget* face = _face.get()) {
        // A slide still running would go on pulling at the face, so it ends before the new start
        // is set.
        face->StopMotion();
        face->position = off;
        face->SpringPosition(on, kSpringStrength);
    }
}

void SlideinPowerupButton::Hide(bool instant, engine::Vector2 off) {
    // Turned off at once, before the slide ends: SlideinPowerupClicked ignores a button whose
    // collider is off, so one on its way out cannot be used again.
    SetCollider(false);
    engine::ui::UIWidget* face = _face.get();
    if (!face) return;
    face->StopMotion();
    if (instant)
        face->position = off;
    else
        face->SpringPosition(off, kSpringStrength);
}

void SlideinPowerupButton::OnPressButton() {
    const Game* game = Game::Instance();
    if (game && game->isPaused()) return;
    // Ends a fade from an earlier release, which would otherwise paint over the pressed colour in
    // the next Update.
    _releaseFade = -1;
    if (engine::ui::UISprite* bg = _background.get()) bg->color = ACTIVE_BUTTON_BACKGROUND_COLOR;
}

void SlideinPowerupButton::OnReleaseButton() {
    const Game* game = Game::Instance();
    if (game && game->isPaused()) return;
    _releaseFade = 0;
}

void SlideinPowerupButton::ResetPowerupButtonColor() {
    _releaseFade = -1;
    if (engine::ui::UISprite* bg = _background.get()) bg->color = INACTIVE_BUTTON_BACKGROUND_COLOR;
}

void SlideinPowerupButton::OnDisable() { ResetPowerupButtonColor(); }

void SlideinPowerupButton::Update() {
    if (_releaseFade >= 0) {
        // Twice the frame time, so the fade lasts half a second: a frame of 0.1 s adds 0.2. Below
        // zero means no fade is running, and reaching 1 puts the value back to -1.
        _releaseFade += engine::Time::deltaTime() * 2;
        if (engine::ui::UISprite* bg = _background.get())
            bg->color = engine::Color::Lerp(ACTIVE_BUTTON_BACKGROUND_COLOR, INACTIVE_BUTTON_BACKGROUND_COLOR,
                                            _releaseFade);
        if (_releaseFade >= 1) _releaseFade = -1;
    }
    const engine::ui::UIWidget* face = _face.get();
    if (!face) return;
    for (auto& [ref, offset] : _parts)
        if (engine::ui::UIWidget* w = ref.get()) w->position = face->position + offset;
}

void SlideinPowerupButton::Send() {
    // Set ahead of the checks, so it is raised even for a click on a button that has no offer.
    if (Game* game = Game::Instance()) game->wasButtonClicked = true;
    SlideinPowerupHelper* helper = _helper.get();
    if (!hasInit || !helper) {
        engine::Log::Error(gameObject().name + " was used without being initialized");
        return;
    }
    helper->SlideinPowerupClicked(index);
}
