#include "game/rewards/DailyLandingPayout.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "game/data/DailyLandingAwards.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/rewards/RewardManager.h"
#include "game/ui/UIScreenController.h"

const DailyLandingAward* DailyLandingPayout::TodaysAward() {
    DailyLandingAwards& table = DailyLandingAwards::Instance();
    if (!table.GetDailyLandingAwardByID(1)) return nullptr;
    const int streak = std::max(0, PlayerInfo::Instance().dailyLandingInRow());
    return table.GetDailyLandingAwardByID(std::min(streak + 1, int(table.awards.size())));
}

void DailyLandingPayout::RecordPayout() {
    PlayerInfo& profile = PlayerInfo::Instance();
    bool today = false;
    const int streak = profile.GetDailyLandingDaysInRow(today);
    if (today && profile.dailyLandingPayedOut()) return;
    profile.SetDailyLandingLastPayoutDayOfYear(
        engine::DateTime::FromWallTime(engine::Time::Now()).DayOfYear());
    profile.SetDailyLandingInRow(streak + 1);
    profile.SetDailyLandingPayedOut(true);
    TasksManager::Instance().PlayerDidThis(TaskTarget::DailyQuests, 1, -1);
    TasksManager::Instance().PlayerDidThis(TaskTarget::DailyQuestInRow, 1, -1);
}

bool DailyLandingPayout::ReceiveDailyLandingPayout(std::function<void()> done) {
    PlayerInfo& profile = PlayerInfo::Instance();
    bool today = false;
    profile.GetDailyLandingDaysInRow(today);
    if (today && profile.dailyLandingPayedOut()) return false;
    const DailyLandingAward* award = TodaysAward();
    if (!award) return false;
    if (award->type == DailyLandingAward::DailyLandingRewardType::Chest) {
        using CT = DailyLandingAward::ChestType;
        const CelebrationRewardOrigin box =
            award->chestType == CT::Super  ? CelebrationRewardOrigin::SuperChest
            : award->chestType == CT::Mini ? CelebrationRewardOrigin::ChestMini
                                           : CelebrationRewardOrigin::Chest;
        RewardManager::Instance().AddRewardToUnlock(box);
        RecordPayout();
        profile.SaveIfDirty();
        if (UIScreenController* screens = UIScreenController::Instance()) screens->QueueChest();
        if (done) done();
        return true;
    }
    FreeRewardManager::Instance().SetFreeRewardType(*award, [done = std::move(done)] {
        RecordPayout();
        if (done) done();
    });
    return true;
}
