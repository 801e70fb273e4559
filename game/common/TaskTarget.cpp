/*
 * Converts mission targets to names and back by linear search through one constant table, so both
 * directions agree on the listed values. Writing compares enumerators and gives the table's
 * spelling, while parsing compares names without regard to case. The table is the only shared
 * state and never changes, so calls can come in any order.
 */
#include "game/common/TaskTarget.h"

#include <cctype>

namespace {
// Pairs an enumerator with its name. The view points at a string literal, so a name handed out by
// ToString stays valid for the whole run and needs no owner.
struct Entry {
    TaskTarget value;
    std::string_view name;
};
// A new enumerator needs a row here, or neither search can find it. Both searches stop at the
// first match, so values must stay unique, and so must names when compared without case.
constexpr Entry kNames[] = {
    {TaskTarget::none, "none"},
    {TaskTarget::EarnCoin, "EarnCoin"},
    {TaskTarget::SpendCoin, "SpendCoin"},
    {TaskTarget::Score, "Score"},
    {TaskTarget::JumpTrain, "JumpTrain"},
    {TaskTarget::Jump, "Jump"},
    {TaskTarget::Roll, "Roll"},
    {TaskTarget::RollLeft, "RollLeft"},
    {TaskTarget::RollCenter, "RollCenter"},
    {TaskTarget::RollRight, "RollRight"},
    {TaskTarget::RollUnderBarriers, "RollUnderBarriers"},
    {TaskTarget::JumpBarriers, "JumpBarriers"},
    {TaskTarget::DieToTrain, "DieToTrain"},
    {TaskTarget::Jetpack, "Jetpack"},
    {TaskTarget::SuperSneakers, "SuperSneakers"},
    {TaskTarget::Letters, "Letters"},
    {TaskTarget::Magnets, "Magnets"},
    {TaskTarget::Chestes, "Chestes"},
    {TaskTarget::BeatFriends, "BeatFriends"},
    {TaskTarget::DailyQuests, "DailyQuests"},
    {TaskTarget::Symbols, "Symbols"},
    {TaskTarget::DodgeBarriers, "DodgeBarriers"},
    {TaskTarget::CrashBarriers, "CrashBarriers"},
    {TaskTarget::CrashTrains, "CrashTrains"},
    {TaskTarget::Powerups, "Powerups"},
    {TaskTarget::Headstart, "Headstart"},
    {TaskTarget::CoinsWithMagnet, "CoinsWithMagnet"},
    {TaskTarget::BuyMysterybox, "BuyMysterybox"},
    {TaskTarget::CollectCoinPouch, "CollectCoinPouch"},
    {TaskTarget::TimeDeath, "TimeDeath"},
    {TaskTarget::BumpTrain, "BumpTrain"},
    {TaskTarget::BumpBush, "BumpBush"},
    {TaskTarget::BumpLightSignal, "BumpLightSignal"},
    {TaskTarget::BumpBarrier, "BumpBarrier"},
    {TaskTarget::Helmet, "Helmet"},
    {TaskTarget::HelmetExpire, "HelmetExpire"},
    {TaskTarget::NoCoinsWithoutScore, "NoCoinsWithoutScore"},
    {TaskTarget::HaveTrophiesFirstAchievements, "HaveTrophiesFirstAchievements"},
    {TaskTarget::DoubleMultiplier, "DoubleMultiplier"},
    {TaskTarget::ReachTaskSet, "ReachTaskSet"},
    {TaskTarget::GuardJump, "GuardJump"},
    {TaskTarget::HaveUpgrades, "HaveUpgrades"},
    {TaskTarget::HaveHeadStartLarge, "HaveHeadStartLarge"},
    {TaskTarget::PokeFriend, "PokeFriend"},
    {TaskTarget::ChestGrandPrize, "ChestGrandPrize"},
    {TaskTarget::TaskSetSingleRun, "TaskSetSingleRun"},
    {TaskTarget::TaskSet, "TaskSet"},
    {TaskTarget::ActivePowerups, "ActivePowerups"},
    {TaskTarget::LandOnTrainInRow, "LandOnTrainInRow"},
    {TaskTarget::StayInOneLane, "StayInOneLane"},
    {TaskTarget::DailyQuestInRow, "DailyQuestInRow"},
    {TaskTarget::NoJumpsWithoutScore, "NoJumpsWithoutScore"},
    {TaskTarget::NoRollsWithoutScore, "NoRollsWithoutScore"},
    {TaskTarget::NoPowerUpsWithoutScore, "NoPowerUpsWithoutScore"},
    {TaskTarget::OneOfEachPowerup, "OneOfEachPowerup"},
    {TaskTarget::ScoreBooster, "ScoreBooster"},
    {TaskTarget::BeatOwnHighscore, "BeatOwnHighscore"},
    {TaskTarget::SkipTask, "SkipTask"},
    {TaskTarget::PickupKeys, "PickupKeys"},
    {TaskTarget::SpendKeys, "SpendKeys"},
    {TaskTarget::CoinsWithJetpack, "CoinsWithJetpack"},
    {TaskTarget::ScoreWithScorebooster, "ScoreWithScorebooster"},
    {TaskTarget::EarnCoinWithoutTouchingGround, "EarnCoinWithoutTouchingGround"},
    {TaskTarget::CollectCoinsLeftLane, "CollectCoinsLeftLane"},
    {TaskTarget::CollectCoinsCenterLane, "CollectCoinsCenterLane"},
    {TaskTarget::CollectCoinsRightLane, "CollectCoinsRightLane"},
    {TaskTarget::GetExactlyAmountOfCoins, "GetExactlyAmountOfCoins"},
    {TaskTarget::PickUpPowerJumpers, "PickUpPowerJumpers"},
    {TaskTarget::PickUpPowerJumpersSingleRun, "PickUpPowerJumpersSingleRun"},
    {TaskTarget::CollectCoinsWithPowerJumper, "CollectCoinsWithPowerJumper"},
    {TaskTarget::WinDuels, "WinDuels"},
    {TaskTarget::DuelFriends, "DuelFriends"},
    {TaskTarget::WinDuelsInARow, "WinDuelsInARow"},
};
// Compares lengths first, then lowered characters. "rollleft" (8) fails against "Roll" (4) on
// length alone and later matches "RollLeft" character by character.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Also keeps b[i] in range below, since the loop bound comes from a.
    if (a.size() != b.size()) return false;
    // The casts to unsigned char are needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char can be negative.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}
}  // namespace

std::string_view ToString(TaskTarget v) {
    for (const auto& e : kNames)
        if (e.value == v) return e.name;
    // Reached for a value outside the table, such as an unlisted integer cast to TaskTarget;
    // nothing is thrown.
    return "";
}

// Matches whole names only, so "Jump" gives Jump although JumpTrain stands earlier in the table.
// Empty input finds nothing because each listed name has at least one character.
std::optional<TaskTarget> ParseTaskTarget(std::string_view n) {
    for (const auto& e : kNames)
        if (SameIgnoringCase(e.name, n)) return e.value;
    return std::nullopt;
}
