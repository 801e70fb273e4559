#pragma once
// One button of the run-start booster offer (a headstart or the score booster): the item's picture,
// the player's stock of it and a background that lights up while pressed. The offer moves the
// button's face; the picture and the stock label keep their authored places relative to it. A click
// tells the offer, which decides what the item does.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/PropType.h"
#include "game/ui/UIBasicButton.h"

namespace engine::ui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace engine::ui
class SlideinPowerupHelper;

class SlideinPowerupButton : public UIBasicButton {
    ENGINE_COMPONENT(SlideinPowerupButton, UIBasicButton)
public:
    SlideinPowerupButton() { _wantsUpdate = true; }

    engine::Color INACTIVE_BUTTON_BACKGROUND_COLOR{0, 0, 0, 128 / 255.f};
    engine::Color ACTIVE_BUTTON_BACKGROUND_COLOR{253 / 255.f, 225 / 255.f, 15 / 255.f, 229 / 255.f};

    int index = 0;
    PropType propType = PropType::_notset;
    int _counter = 0;
    bool hasInit = false;

    // Once per button: its place, type and stock; it starts hidden.
    void InitSlideinButton(SlideinPowerupHelper& helper, int buttonIndex, PropType type,
                           engine::Vector2 position);
    void UpdateAmount();
    // Slides in from `off` to `on`.
    void Show(engine::Vector2 off, engine::Vector2 on);
    // Slides (or, instant, jumps) out to `off`.
    void Hide(bool instant, engine::Vector2 off);
    void OnPressButton();
    void OnReleaseButton();
    void ResetPowerupButtonColor();
    bool colliderEnabled() const { return _colliderEnabled; }
    int amount() const { return _amountValue; }
    engine::Vector2 position() const;

    void Send() override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetCollider(bool on);
    void Capture();

    engine::Ref<engine::ui::UIWidget> _face;
    engine::Ref<engine::ui::UISprite> _background;
    engine::Ref<engine::ui::UILabel> _amount;
    engine::Ref<SlideinPowerupHelper> _helper;
    std::vector<std::pair<engine::Ref<engine::ui::UIWidget>, engine::Vector2>> _parts;
    bool _colliderEnabled = false;
    int _amountValue = 0;
    float _releaseFade = -1;  // 0..1 while the background fades back after a release
};
