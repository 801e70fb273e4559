#pragma once
// "CelebrationPopup": reveals the rewards waiting in the queue and pays them. A box (mystery box,
// super box, mini box) stands closed and bobbing until the player taps it; the prize then rises out
// of it in front of a spinning glow, a label names it, coins count up, and "Tap to continue" waits
// before the next box slides in. An unlock opens in one step. Each reward is paid in one step (granted,
// off the queue, saved) once its label is up; the coin count-up only displays, so stopping the app
// mid-celebration never pays twice. The box, prize and glow are models on the celebration layer,
// drawn by the popup's own camera above its card.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/rewards/CelebrationReward.h"
#include "game/ui/UIBaseScreen.h"

namespace engine {
class MeshRenderer;
namespace ui {
class UILabel;
}
}  // namespace engine

// The prize label: a big line naming the prize and a smaller one under it.
class CelebrationPopupLabelTemplate : public engine::Component {
    ENGINE_COMPONENT(CelebrationPopupLabelTemplate, engine::Component)
public:
    CelebrationPopupLabelTemplate() { _wantsUpdate = _wantsLateUpdate = false; }
    engine::Ref<engine::ui::UILabel> bigLabel, subLabel;

    void Init(int backgroundDepth);
    void SetupCoins();
    void SetupKeys(int amount);
    void SetupPowerup(PropType type, int amount);
    void SetupSymbol(int characterType, int amount);
    void SetupCharacter(const std::string& name);
    void SetupSpecialHelm(const std::string& name);
    // The presentations of a new high score, an award and a top run of the week.
    void SetupHighScore(int score);
    void SetupAward(int amount);
    void SetupTopRun(int rank, int score);
    void UpdateCoins(int amount, bool isMegaJackpot);
    void SetAlpha(float alpha);
    void Clear();
};

class CelebrationPopup : public UIBaseScreen {
    ENGINE_COMPONENT(CelebrationPopup, UIBaseScreen)
public:
    static inline const engine::Vector3 FIRST_SLOT_POSITION{0, 15, -50};
    static inline const engine::Vector3 OTHER_SLOT_OFFSET{0, 0, 9370};
    static inline const engine::Vector3 SUPERBOX_EFFECT_POSITION{0, 0, 180};

    // Rewards that a celebration would show now.
    static int RewardsWaiting();

    void Init() override;
    void Show() override;
    void Hide() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The open button: the finger goes down on the box, then comes up (the box opens).
    void OnPressed();
    void OnReleased();
    // The continue button during a reveal: fast-forward (time × 4) while that is allowed.
    void SkipNow();
    // A tap on the popup: opens, fast-forwards or continues, whichever the moment asks for.
    void Tap();

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // What the popup is doing, for the autopilot, tests and the trace.
    bool openEnabled() const { return _openEnabled; }
    bool isWaitingForInput() const { return _isWaitingForInput; }
    bool maySetTimeScale() const { return _maySetTimeScale; }
    int currentReward() const { return _currentReward; }
    int numberOfRewards() const { return int(rewardsToUnlock.size()); }
    std::string promptText() const;
    std::string prizeText() const;
    std::string prizeSubText() const;
    // The prize (or unlocked model) on the stage now, if any.
    engine::GameObject* prizeModel() const { return _prize.get(); }
    // The coin count the label shows now.
    int shownCoins() const { return _shownCoins; }

private:
    void Setup();
    void SetControls();
    void BuildBox(const CelebrationReward& reward);
    void BuildPrize(const CelebrationReward& reward);
    void BuildTrophy(engine::GameObject& prize, bool medal, int rank);
    void BuildCircularGlow(engine::GameObject& prize);
    void BuildUnlock(const CelebrationReward& reward);
    engine::GameObject* BuildRunner(engine::GameObject& holder, int characterType, int outfit);
    void ClearModels();
    void SetPrompt(const std::string& key, float alpha);
    void SetGlow(float white, bool shown);
    void End();
    engine::Sequence Reveal();
    engine::Sequence NextBoxSlidesIn();
    engine::Sequence CountUp(int amount);
    engine::Sequence Wait(float seconds);

    std::vector<CelebrationReward> rewardsToUnlock;
    int _currentReward = 0;
    bool anotherReward = true;
    bool celebrationHasStarted = false;
    bool _isFingerPressed = false;
    bool stopIdleAnim = false;
    bool _maySetTimeScale = false;
    bool _isWaitingForInput = false;
    bool skipWaitBackButtonPressed = false;
    bool _openEnabled = false;
    bool _releaseOnResume = false;
    float _timeScaleBeforeCelebrationPopup = 1;
    float _bobPhase = 0;
    int _shownCoins = 0;

    engine::Ref<engine::GameObject> _stage, boxParent, _box, _prize, _glow, _camera;
    engine::Ref<engine::GameObject> _turner;   // an unlocked model turns on it to show itself
    engine::Ref<engine::GameObject> _stripes;  // the background of an unlock
    engine::Ref<engine::ui::UILabel> _prompt;
    engine::Ref<CelebrationPopupLabelTemplate> rewardLabelTemplate;
};
