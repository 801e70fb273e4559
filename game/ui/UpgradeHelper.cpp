/*
 * Fills one shop row and keeps it in step with the player's purchases. InitPermanent or InitSingle
 * sets the type and the fixed texts, then RefreshUpgrade redraws what a purchase can change. A tap
 * goes through OnBuy to PurchaseHandler, which answers through PurchaseSuccessful or
 * PurchaseFailure; success applies the item's own effect in UpgradePurchased. While enabled, the
 * row also listens for upgrade purchases made from other rows.
 */
#include "game/ui/UpgradeHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UISprite.h"
#include "game/data/TasksManager.h"
#include "game/data/Upgrades.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/text/Strings.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIScreenController.h"
#include "game/ui/UITierHelper.h"

ENGINE_REGISTER_COMPONENT(UpgradeHelper);

namespace {

bool IsTiered(PropType t) {
    return t == PropType::flypack || t == PropType::supershoes || t == PropType::coinmagnet ||
           t == PropType::letters || t == PropType::doubleMultiplier;
}

// The chest and the mission skips are neither tiered nor stocked, so RefreshUpgrade leaves the
// texts InitSingle gave them.
bool IsStocked(PropType t) {
    return t == PropType::helmet || t == PropType::headstart500 || t == PropType::headstart2000 ||
           t == PropType::scorebooster;
}

int SkipSlot(PropType t) {
    if (t == PropType::skiptask1) return 0;
    if (t == PropType::skiptask2) return 1;
    if (t == PropType::skiptask3) return 2;
    return -1;
}

std::string Upper(std::string s) {
    // The cast matters: toupper is undefined for negative char values.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Rounds to whole seconds, halves away from zero: 12.5 gives "13s".
std::string Seconds(float s) {
    const float r = std::round(s);
    return std::to_string(int(r)) + "s";
}

}  // namespace

UITierHelper* UpgradeHelper::tierHelper() {
    engine::Transform* t = transform().Find("Tiers");
    return t ? t->gameObject().GetComponent<UITierHelper>() : nullptr;
}

void UpgradeHelper::Setup(PropType type, bool upperCaseTitle) {
    _type = type;
    const Upgrade* row = Upgrades::Instance().Find(type);
    engine::GameObject& g = gameObject();
    // _type is already set here and the callers carry on, so later steps look the row up again and
    // test it.
    if (!row) {
        engine::Log::Error("Upgrade row missing for " + std::string(ToString(type)));
        return;
    }
    if (auto* icon = screen_parts::Find<engine::ui::UISprite>(g, "Icon")) icon->spriteName = row->iconName;
    const std::string title = Strings::Instance().Get(row->name);
    screen_parts::SetText(g, "Title", upperCaseTitle ? Upper(title) : title);
    screen_parts::SetText(g, "Description", Strings::Instance().Get(row->description));
}

void UpgradeHelper::ShowPrice(int price) {
    screen_parts::SetText(gameObject(), "Price", screen_parts::Thousands(price));
}

void UpgradeHelper::ShowStock() {
    screen_parts::SetText(gameObject(), "Amount",
                          Strings::Instance().Get(LanguageKey::UPGRADES_HELPER_YOU_HAVE) + " " +
                              std::to_string(PlayerInfo::Instance().GetUpgradeAmount(_type)));
}

void UpgradeHelper::InitPermanent(PropType type, engine::GameObject*) {
    Setup(type, true);
    // The pips come before RefreshUpgrade, whose ResetTiers draws for the type remembered here.
    if (UITierHelper* tiers = tierHelper()) tiers->SetupTiers(type);
    screen_parts::Show(gameObject(), "Amount", false);
    // Has to be set before the call below, which returns at once on a row that isn't initialised.
    _hasInited = true;
    RefreshUpgrade();
}

void UpgradeHelper::InitSingle(PropType type, engine::GameObject*) {
    Setup(type, false);
    screen_parts::Show(gameObject(), "Tiers", false);
    screen_parts::Show(gameObject(), "Complete", false);
    if (const Upgrade* row = Upgrades::Instance().Find(type)) ShowPrice(PurchaseHandler::Price(*row, 0));
    // A skip row shows its mission. The wording follows the goal, not what is left: goal 10 with
    // progress 4 takes the plural text and passes 10 and 6 to FormatText.
    if (const int slot = SkipSlot(type); slot >= 0) {
        const TaskInfo info = TasksManager::Instance().GetTaskInfo(slot);
        const int goal = info.task.aim;
        const std::string& text =
            Strings::Instance().Get(goal == 1 ? info.taskTemplate.ultraShortDescriptionSingle
                                              : info.taskTemplate.ultraShortDescription);
        screen_parts::SetText(gameObject(), "Amount",
                              TasksManager::FormatText(text, goal, goal - info.progress));
    } else if (type == PropType::chest)
        screen_parts::SetText(gameObject(), "Amount",
                              Strings::Instance().Get(LanguageKey::UPGRADES_HELPER_MYSTERY_BOX));
    else if (IsStocked(type))
        ShowStock();
    _hasInited = true;
    RefreshUpgrade();
}

void UpgradeHelper::RefreshUpgrade() {
    if (!_hasInited || int(_type) > 15) return;
    if (IsTiered(_type)) {
        const Upgrade* row = Upgrades::Instance().Find(_type);
        UITierHelper* tiers = tierHelper();
        // ResetTiers both redraws the pips and tells whether the top tier is reached. A row
        // without a tier helper counts as complete, which hides its buy button.
        const bool complete = tiers ? tiers->ResetTiers() : true;
        screen_parts::Show(gameObject(), "Buy", !complete);
        screen_parts::Show(gameObject(), "Complete", complete);
        if (row && !complete)
            ShowPrice(PurchaseHandler::Price(*row, PlayerInfo::Instance().GetCurrentTier(_type) + 1));
        // Replaces the description from Setup with the present duration and, if there is one, the
        // next tier's. At tier 1 the second figure is durations[2], as in "Lasts 10s  >  12s"; the
        // size test keeps a short table from being read past its end.
        if (row && row->durations && !row->durations->empty()) {
            PlayerInfo& p = PlayerInfo::Instance();
            const int t = p.GetCurrentTier(_type);
            std::string text = "Lasts " + Seconds(p.GetPowerupDuration(_type));
            if (!complete && t + 1 < int(row->durations->size()))
                text += "  >  " + Seconds((*row->durations)[std::size_t(t + 1)]);
            screen_parts::SetText(gameObject(), "Description", text);
        }
    } else if (IsStocked(_type)) {
        ShowStock();
    }
}

void UpgradeHelper::UpgradePurchased(PropType type) {
    switch (type) {
        case PropType::helmet:
        case PropType::headstart500:
        case PropType::headstart2000:
        case PropType::scorebooster: ShowStock(); break;
        case PropType::chest:
            // The reward is added before the screen controller is asked to queue the chest, and it
            // is added even when there is no controller.
            RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::Chest);
            if (UIScreenController* screens = UIScreenController::Instance()) screens->QueueChest();
            break;
        case PropType::skiptask1:
        case PropType::skiptask2:
        case PropType::skiptask3: TasksManager::Instance().SkipTask(SkipSlot(type)); break;
        default:
            if (IsTiered(type)) RefreshUpgrade();
            break;
    }
}

void UpgradeHelper::OnBuy() {
    // The flag is set before the purchase starts, so a second tap, or an answer that comes back
    // within the call, finds it already set. It isn't cleared in this class.
    if (purchaseInProgress || !_hasInited) return;
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseUpgrade(_type, this);
}

void UpgradeHelper::PurchaseSuccessful() {
    // The item's effect comes first, then the button's own handling of the answer, which both
    // overrides must keep calling.
    UpgradePurchased(_type);
    PurchaseHandler::Button::PurchaseSuccessful();
}

void UpgradeHelper::PurchaseFailure() { PurchaseHandler::Button::PurchaseFailure(); }

void UpgradeHelper::OnEnable() {
    // A handle of 0 means not listening, so enabling twice adds one listener. The refresh below
    // does nothing until the row has been initialised.
    if (!_listening)
        _listening = PurchaseHandler::Instance().AddOnUpgradePurchase([this] { RefreshUpgrade(); });
    RefreshUpgrade();
}

void UpgradeHelper::OnDisable() {
    // The listener captures this row, so it must not outlive the time the row is enabled.
    if (_listening) PurchaseHandler::Instance().RemoveOnUpgradePurchase(_listening);
    _listening = 0;
}
