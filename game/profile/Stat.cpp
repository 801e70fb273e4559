/*
 * Turns counters into their names and back. Both directions search the same table, so a name that
 * is written can be parsed again.
 */
#include "game/profile/Stat.h"

#include "game/common/EnumNames.h"

namespace {
// Every Stat value needs a row here, or it has no name to be stored under. The spellings are part
// of the save format, ChestesOpened included: a renamed row would no longer match the entries in
// existing saves. Add new rows freely, but leave the present names as they are.
constexpr EnumName<Stat> kNames[] = {
    {Stat::NotSet, "NotSet"},
    {Stat::Diamond, "Diamond"},
    {Stat::Goldbar, "Goldbar"},
    {Stat::GoldChainClock, "GoldChainClock"},
    {Stat::GoldChainDollar, "GoldChainDollar"},
    {Stat::GoldSkull, "GoldSkull"},
    {Stat::Headphones, "Headphones"},
    {Stat::LpBlack, "LpBlack"},
    {Stat::TapeBlack, "TapeBlack"},
    {Stat::CoinsFriends, "CoinsFriends"},
    {Stat::AllCoinsJetpack, "AllCoinsJetpack"},
    {Stat::OwnCharacters, "OwnCharacters"},
    {Stat::TaskSetCompleted, "TaskSetCompleted"},
    {Stat::TaskCompleted, "TaskCompleted"},
    {Stat::TopRunRank1, "TopRunRank1"},
    {Stat::TopRunRank2, "TopRunRank2"},
    {Stat::TopRunRank3, "TopRunRank3"},
    {Stat::TopRunRank4, "TopRunRank4"},
    {Stat::TopRunRank5, "TopRunRank5"},
    {Stat::TopRunRank6, "TopRunRank6"},
    {Stat::TopRunRank7, "TopRunRank7"},
    {Stat::TopRunRank8, "TopRunRank8"},
    {Stat::TopRunRank9, "TopRunRank9"},
    {Stat::TopRunRank10, "TopRunRank10"},
    {Stat::TopRunRank5orBetter, "TopRunRank5orBetter"},
    {Stat::PickupPowerup, "PickupPowerup"},
    {Stat::PokeFriend, "PokeFriend"},
    {Stat::KeysCollected, "KeysCollected"},
    {Stat::TopRunRank0, "TopRunRank0"},
    {Stat::ChestesOpened, "ChestesOpened"},
    {Stat::TopRunFriendsBeaten, "TopRunFriendsBeaten"},
    {Stat::WordyWeekendChallengesCompleted, "WordyWeekendChallengesCompleted"},
};
}  // namespace

std::string_view ToString(Stat v) { return NameOf(kNames, v); }

std::optional<Stat> ParseStat(std::string_view name) { return ValueOf(kNames, name); }
