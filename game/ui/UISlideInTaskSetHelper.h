#pragma once
// The slide-in panel for a completed mission set and for the daily word. A set shows the new score
// multiplier ("x4"); several sets completed at once show consecutive multipliers, one per notice,
// counted back from the notices still waiting. Once the storyline sets are done a set shows the super
// chest instead. The daily word shows its key or coin amount (set beforehand by the profile through
// NewKeyAmount / NewCoinAmount) or the chest.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
class UISprite;
}  // namespace engine::ui

class UISlideInTaskSetHelper : public UISlideIn {
    ENGINE_COMPONENT(UISlideInTaskSetHelper, UISlideIn)
public:
    static constexpr const char* kSetText = "Task Set\ncomplete";
    static constexpr const char* kDailyText = "Daily Challenge\ncomplete";

    engine::Ref<engine::ui::UILabel> line1;
    engine::Ref<engine::ui::UILabel> lineReward;
    engine::Ref<engine::ui::UILabel> lineRewardShadow;
    engine::Ref<engine::ui::UISprite> superChest;
    engine::Ref<engine::ui::UISprite> background;
    engine::Ref<engine::ui::UISprite> coinIcon;
    engine::Ref<engine::ui::UILabel> coinLabel;
    engine::Ref<engine::GameObject> coinGroup;

    void SetupSlideInTaskSet(int multiplier);
    void SetupDailyChallengeAmount();
    void SetupDailyChallengeChest();
    void NewKeyAmount(int amount);
    void NewCoinAmount(int amount);

    int displayedMultiplier() const { return _displayedMultiplier; }
    int tasksInStoryLineSet() const { return _tasksInStoryLineSet; }

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    int DisplayedMultiplier(int multiplier);
    void ShowReward(bool multiplier, bool chest, engine::Vector2 chestAt, bool coins);
    void SetAmount(int amount, const char* sprite);

    int _displayedMultiplier = 0;
    int _tasksInStoryLineSet = 0;
    bool _multiplierIsIncrementing = false;
    int _queuedTaskSetSlideIns = 0;
};
