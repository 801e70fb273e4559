#pragma once
// One power-up timer of the in-run display: the power-up's icon on its round background and a bar
// of the time it has left. A helmet in its cooldown (negative time left) blinks instead of showing a
// bar, and the 2x multiplier makes the display's multiplier label flash green while it runs. The
// handler places the slot; its widgets keep their authored offsets from the slot's corner.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/scoring/ActiveProp.h"

namespace engine::ui {
class UIProgressBar;
class UISprite;
class UIWidget;
}  // namespace engine::ui
class IngameScreen;

class UIPowerupHelper : public engine::Component {
    ENGINE_COMPONENT(UIPowerupHelper, engine::Component)
public:
    UIPowerupHelper() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    enum class FadeTarget { white = 0, green = 1, darkgreen = 2, none = 3 };

    std::array<engine::Color, 3> colorTargets{engine::Color(1, 1, 1, 1),
                                              engine::Color(149 / 255.f, 192 / 255.f, 34 / 255.f, 1),
                                              engine::Color(84 / 255.f, 118 / 255.f, 64 / 255.f, 1)};
    static constexpr float kFadeSpeed = 8.2343f;

    void SetPowerupSlot(const std::shared_ptr<ActiveProp>& powerup);
    // Looks up every timed power-up's icon in the world's image cache, so that showing one in a run
    // reads no image.
    void PrepareIcons();
    // Places the slot's corner at (x, y) from its anchor.
    void setContainerPosition(float x, float y, float z);
    // Bottom-left, or bottom-right shifted left by `xShift` pixels.
    void SetAnchor(bool right, float xShift);
    float getSliderHeight() const;
    float getSliderWidth() const;
    void HidePowerupSlot();
    void ReturnToNormal();
    const ActiveProp* powerup() const { return _powerup.get(); }
    bool showsDoubleMultiplier() const;
    engine::Vector2 containerPosition() const { return _containerPosition; }
    bool rightAnchored() const { return _right; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FadingToWhiteToGreenToDarkGreen();
    IngameScreen* Screen();

    engine::Ref<engine::ui::UIProgressBar> slider;
    engine::Ref<engine::ui::UISprite> sliderBG, icon, iconBG;
    std::vector<std::pair<engine::Ref<engine::ui::UIWidget>, engine::Vector2>> _parts;
    engine::Color _iconColor, _iconBGColor;
    engine::Ref<IngameScreen> _ingameScreen;
    std::shared_ptr<ActiveProp> _powerup;
    FadeTarget currentFadeTarget = FadeTarget::none, oldFadeTarget = FadeTarget::none;
    bool inverse = false;
    float lerpTime = 1;
    engine::Color originalColor{1, 219 / 255.f, 0, 1};
    float sliderSteps = 0;
    engine::Color storedColor;
    engine::Vector2 _containerPosition{0, 0};
    bool _right = false;
    float _xShift = 0;
};
