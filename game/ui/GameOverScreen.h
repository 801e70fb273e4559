#pragma once
// The game-over screen ("GameoverUI"): the run's score and coins, then, once the rewards found in
// the run have been celebrated, the coins booked and the final numbers (the coins' score added),
// a rewarded video to double the coins, a free gift when its cooldown is over, the leaderboard and
// the next run, with the player's runner standing beside the numbers and, once, a request to rate
// the game. The controller splits the arrival in two steps around the celebration
// (SetupBeforeChest, SetupAfterChest); `hasBeenSetupAfterAGame` makes the booking happen once per
// game over, and doubling is paid at most once, whatever the video reports.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/platform/AdEventType.h"
#include "game/ui/UIBaseScreen.h"

namespace engine::ui {
class UILabel;
class UIWidget;
}  // namespace engine::ui

class GameOverScreen : public UIBaseScreen {
    ENGINE_COMPONENT(GameOverScreen, UIBaseScreen)
public:
    GameOverScreen() { _wantsLateUpdate = false; }

    enum class ActiveTabState { leaderHelm = 0, topRun = 1 };
    static constexpr const char* kRatingKey = "RATEING";
    static constexpr float kDoubleLabelDelay = 0.8f;

    engine::Color yellow{1.0f, 223 / 255.f, 12 / 255.f, 1};
    engine::Ref<engine::ui::UILabel> scoreLabel, collectedCoinLabel, doubcoinlable, FreeDelayTime,
        playButtonLabel;
    engine::Ref<engine::ui::UIWidget> doubleBtnBox, giftBtnBox;
    engine::Ref<engine::GameObject> iconsParrent, RatePanel, RateSubmitPanel, redPoint;
    // Where the runner stands (the model is fitted into it) and the thanks after a rating.
    engine::Ref<engine::ui::UIWidget> modelFrame;
    engine::Ref<engine::GameObject> rateThanks;
    // The rating the stars show while the submit strip is up (1..5).
    static constexpr int kDefaultStars = 5;

    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Before rewards are shown: the run's bare score.
    virtual void SetupBeforeChest();
    // After the rewards (or at once without any): the coins booked, the final numbers counted up.
    virtual void SetupAfterChest();
    void StopCoinsCountUp();
    void SetDoubleBtnActive(bool active);

    void DoubleOnClick();
    void FreeRewardOnClick();
    void GameOverShowLeardboard();
    void BadBtnOnClick();
    void GoodBtnOnClick();
    void SubmitBtnOnClick();
    // Chooses how many rating stars light up.
    void SetRatingStars(int stars);
    int ratingStars() const { return _stars; }
    // The advertising package's notification: a finished video of reward id 3 doubles the coins.
    void RewardAdSuc(AdEventType type, int id, const std::string& tag);

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // --- state (tests)
    int collectedCoinsTo = 0;
    int scoreTo = 0;
    bool hasBeenSetupAfterAGame = false;
    bool giftEnable = false;
    bool doubled() const { return _doubled; }
    bool doubleButtonActive() const { return _doubleActive; }
    bool giftAnimating() const { return _giftAnimating; }

private:
    engine::Sequence CountUpCoins();
    engine::Sequence ShowDoubledCoins(int amount);
    void SetGiftAnimation(bool on);
    void SetNumber(engine::ui::UILabel* label, int value);
    // The runner of the profile on the model anchor, fitted into the frame.
    void ShowModel();
    // The rating request is answered: it is not asked again, here or on the character screen.
    void RatingAnswered();

    int _runCoins = 0;
    int _runScore = 0;
    bool _doubled = false;
    bool _doubleActive = false;
    bool _giftAnimating = false;
    float _giftPhase = 0;
    engine::Vector2 _giftScale{1, 1};
    engine::SequenceHandle _countUp = 0;
    engine::EventHandle _adHandle = 0;
    bool _adSubscribed = false;
    engine::EventHandle _selectedHandle = 0;
    bool _selectedSubscribed = false;
    int _stars = kDefaultStars;
};
