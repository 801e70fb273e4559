#pragma once
// The in-run display ("IngameUI"): the score (at least six digits), the run's coins, the score
// multiplier with the booster's count-up and flashes, the pause and helmet buttons, and the
// three-count resume countdown after a pause. It also advances the score once a frame, so the score
// grows exactly while the display is up. The power-up timers (UIPowerupHandler) and the run-start
// booster offer (SlideinPowerupHelper) are components of the same template.
//
// The countdown runs on real time, because the run stays frozen (time scale 0) until it ends; whole
// milliseconds are taken from the clock each frame and the remainder is carried, so the count does
// not drift with the frame rate.
#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/UIBaseScreen.h"

namespace engine::ui {
class UILabel;
class UISprite;
}  // namespace engine::ui
class SlideinPowerupHelper;

class IngameScreen : public UIBaseScreen {
    ENGINE_COMPONENT(IngameScreen, UIBaseScreen)
public:
    IngameScreen() { _wantsLateUpdate = false; }
    void OnDestroy() override;

    static IngameScreen* Instance();

    // Leading zeros by digit count - 1 (six digits or more: none).
    static constexpr std::array<const char*, 5> kScorePrefix = {"00000", "0000", "000", "00", "0"};
    static constexpr float kCountdownSpeed = 1.75f;

    engine::Color SCOREBOOSTER_ACTIVE_COLOR{191 / 255.f, 233 / 255.f, 253 / 255.f, 1};
    engine::Color MULTIPLIER_LABEL_ORIGINAL_COLOR{1, 219 / 255.f, 0, 1};
    engine::Color SCOREBOOSTER_ELECTRICBLUE{0, 156 / 255.f, 1, 1};
    engine::Color SCOREBOOSTER_WHITE{1, 1, 1, 1};

    engine::Ref<engine::ui::UILabel> scoreLabel, multiplierLabel, coinLabel;
    engine::Ref<engine::ui::UILabel> countdownStartingLabel, countdownLabel;
    // The dark disc the digit stands on, so it reads over the coins and the sky; up while it counts.
    engine::Ref<engine::GameObject> countdownBackdrop;
    engine::Ref<engine::GameObject> pauseButton, bottonRight;

    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void Update() override;

    // Used by the revive offer.
    void SetPauseButtonVisibility(bool isActive);
    // The on-screen helmet button: wears a helmet as a double tap does.
    void ThemeBtnClick();
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
    // Shows the multiplier (and steps the booster's count-up).
    void resetMultiplierLabel();

    // --- what the display shows (tests)
    static void FormatScore(int score, std::string& out);
    bool countingDown() const { return _countingDown; }
    float countdownSeconds() const { return _countdownSeconds; }
    bool isMultiplierLabelUpdated() const { return _isMultiplierLabelUpdated; }
    SlideinPowerupHelper* slideinPowerupHelper() const;

private:
    void MultiplierStep();
    void CountdownStep();
    void RefreshScore();
    void OnCoinsChanged();
    void OnGameStarted();

    float _countdownSeconds = 3;
    bool _countingDown = false;
    bool _isMultiplierLabelUpdated = false;
    bool doLastIteration = false;
    int digits = 0;
    int lastKnowDigits = 0;
    float lerpFactor = 0;
    double mActual = 0;
    float mTimeDelta = 0;
    float mTimeStart = 0;
    bool mTimeStarted = false;
    int score = -1;
    engine::Vector2 _cachedCountdownLabelScale{0, 0};
    std::string _scoreText;
    std::string _coinText;

    engine::EventHandle _multiplierHandle = 0, _coinsHandle = 0, _startedHandle = 0;
    bool _subscribed = false;
};
