/*
 * Declares the counters along with their conversion to and from text, and plugs that conversion
 * into the EnumText template.
 */
#pragma once
// The lifetime counters of the profile; the names are stored in the save file.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/profile/EnumText.h"

// The numbers are explicit, so the order of lines carries no meaning. Ranks 1 to 10 are 13 plus
// the rank, so rank 5 is 18, but TopRunRank0 is 28 and falls outside that rule.
enum class Stat : std::int32_t {
    NotSet = 0,
    Diamond = 1,
    Goldbar = 2,
    GoldChainClock = 3,
    GoldChainDollar = 4,
    GoldSkull = 5,
    Headphones = 6,
    LpBlack = 7,
    TapeBlack = 8,
    CoinsFriends = 9,
    AllCoinsJetpack = 10,
    OwnCharacters = 11,
    TaskSetCompleted = 12,
    TaskCompleted = 13,
    TopRunRank1 = 14,
    TopRunRank2 = 15,
    TopRunRank3 = 16,
    TopRunRank4 = 17,
    TopRunRank5 = 18,
    TopRunRank6 = 19,
    TopRunRank7 = 20,
    TopRunRank8 = 21,
    TopRunRank9 = 22,
    TopRunRank10 = 23,
    TopRunRank5orBetter = 24,
    PickupPowerup = 25,
    PokeFriend = 26,
    KeysCollected = 27,
    TopRunRank0 = 28,
    ChestesOpened = 29,
    TopRunFriendsBeaten = 30,
    WordyWeekendChallengesCompleted = 31,
};

std::string_view ToString(Stat v);
// Any letter case; nothing for an unknown name.
std::optional<Stat> ParseStat(std::string_view name);

// Lets code written against EnumText handle Stat; forwarding keeps the one name table as the
// source.
template <>
struct EnumText<Stat> {
    static std::string_view Name(Stat v) { return ToString(v); }
    static std::optional<Stat> Parse(std::string_view name) { return ParseStat(name); }
};
