/*
 * Fills one shared panel for three kinds of notice: a finished set with a multiplier or a chest,
 * and a daily challenge with an amount or a chest. Each Setup method activates the panel, picks
 * the visible parts through ShowReward, writes the heading and starts the slide. The multiplier
 * last shown is kept between notices, so a run of set notices counts up.
 */
#include "game/ui/UISlideInTaskSetHelper.h"

#include <algorithm>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UISliderInController.h"

ENGINE_REGISTER_COMPONENT(UISlideInTaskSetHelper);

namespace {
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
}  // namespace

void UISlideInTaskSetHelper::Load(const nlohmann::json& data) { UISlideIn::Load(data); }

void UISlideInTaskSetHelper::Awake() {
    line1 = Child<engine::ui::UILabel>("Line1");
    lineReward = Child<engine::ui::UILabel>("Reward");
    lineRewardShadow = Child<engine::ui::UILabel>("RewardShadow");
    superChest = Child<engine::ui::UISprite>("SuperChest");
    background = gameObject().GetComponent<engine::ui::UISprite>();
    coinIcon = Child<engine::ui::UISprite>("CoinIcon");
    coinLabel = Child<engine::ui::UILabel>("CoinLabel");
    coinGroup = FindChildObject("Coins");
    // With 29 story sets this is 30, so raw multipliers up to 29 take the first branch of
    // DisplayedMultiplier.
    _tasksInStoryLineSet = TasksManager::Instance().taskSetStoryCount() + 1;
    // Room for the longer of its two headings, so the first notice in play needs no heap.
    if (engine::ui::UILabel* l = line1.get())
        l->text.reserve(std::max(std::string_view(kSetText).size(), std::string_view(kDailyText).size()));
    UISlideIn::Awake();
}

// Counts back from the current multiplier by the set notices still waiting; the one being shown
// has already left the list. With a multiplier of 4 and two more waiting, this one shows 2 and the
// next two show 3 and 4.
int UISlideInTaskSetHelper::DisplayedMultiplier(int multiplier) {
    int q = 0;
    if (multiplier < _tasksInStoryLineSet) {
        UISliderInController* controller = UISliderInController::Instance();
        q = controller ? controller->NumberOfTaskSetSlideIns() : 0;
        _multiplierIsIncrementing = true;
    } else {
        // Past the story the last number shown leads. With _tasksInStoryLineSet at 30, a
        // multiplier of 30 and 27 last shown, q is 29 - 27 = 2 and the result is 28. With nothing
        // shown yet the full multiplier appears.
        q = _displayedMultiplier == 0 ? 0 : (_tasksInStoryLineSet - 1) - _displayedMultiplier;
    }
    _queuedTaskSetSlideIns = q;
    return multiplier - q;
}

// Sets every optional part on each call, so nothing stays visible from the previous notice. The
// chest's place depends on the caller, hence the offset.
void UISlideInTaskSetHelper::ShowReward(bool multiplier, bool chest, engine::Vector2 chestAt, bool coins) {
    Show(lineReward.get(), multiplier);
    Show(lineRewardShadow.get(), multiplier);
    Show(superChest.get(), chest);
    if (chest) SetLocal(superChest.get(), chestAt);
    if (engine::GameObject* g = coinGroup.get()) g->SetActive(coins);
}

void UISlideInTaskSetHelper::SetupSlideInTaskSet(int multiplier) {
    Activate();
    // The multiplier stops rising at the end of the storyline or at its cap, whichever comes first:
    // with as many storyline sets as the cap, the storyline's last multiplier is the cap itself.
    if (_displayedMultiplier >= std::min(_tasksInStoryLineSet, PlayerInfo::kHighestRawMultiplier))
        _multiplierIsIncrementing = false;
    // The sum is the profile's current total, while the flag follows what this panel has shown.
    // While the flag is set, the remaining notices go on counting up before the chest takes over.
    if (PlayerInfo::Instance().taskCompletedSum() > _tasksInStoryLineSet && !_multiplierIsIncrementing) {
        ShowReward(false, true, engine::Vector2(-52, 0), false);
    } else {
        ShowReward(true, false, {}, false);
        _displayedMultiplier = DisplayedMultiplier(multiplier);
        const std::string text = "x" + std::to_string(_displayedMultiplier);
        if (engine::ui::UILabel* l = lineReward.get()) l->text = text;
        if (engine::ui::UILabel* l = lineRewardShadow.get()) l->text = text;
    }
    if (engine::ui::UILabel* l = line1.get()) l->text = kSetText;
    SlideIn(nullptr);
}

void UISlideInTaskSetHelper::SetupDailyChallengeAmount() {
    Activate();
    ShowReward(false, false, {}, true);
    if (engine::ui::UILabel* l = line1.get()) l->text = kDailyText;
    SlideIn(nullptr);
}

void UISlideInTaskSetHelper::SetupDailyChallengeChest() {
    Activate();
    ShowReward(false, true, engine::Vector2(-58, 0), false);
    if (engine::ui::UILabel* l = line1.get()) l->text = kDailyText;
    SlideIn(nullptr);
}

void UISlideInTaskSetHelper::SetAmount(int amount, const char* sprite) {
    // Activated first so that Awake has found the coin label and icon; with empty references both
    // writes would be skipped.
    Activate();
    if (engine::ui::UILabel* l = coinLabel.get()) l->SetNumber(amount);
    if (engine::ui::UISprite* s = coinIcon.get()) s->spriteName = sprite;
    gameObject().SetActive(false);
}

void UISlideInTaskSetHelper::NewKeyAmount(int amount) { SetAmount(amount, "diamond"); }
void UISlideInTaskSetHelper::NewCoinAmount(int amount) { SetAmount(amount, "coins2"); }
