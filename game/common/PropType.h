#pragma once
// Power-ups, pickups and consumables; the numbers are stored in the save file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PropType : std::int32_t {
    _notset = 0,
    helmet = 1,
    headstart500 = 2,
    headstart2000 = 3,
    chest = 4,
    superchest = 5,
    flypack = 6,
    supershoes = 7,
    coinmagnet = 8,
    letters = 9,
    doubleMultiplier = 10,
    skiptask1 = 11,
    skiptask2 = 12,
    skiptask3 = 13,
    doubleCoins = 14,
    scorebooster = 15,
    easteregg = 16,
    gem = 17,
    springJump = 18,
    headstartShort = 19,
    headstartLong = 20,
    headstart = 21,
    turboHeadstart1 = 22,
    turboHeadstart2 = 23,
    mysteryPowerup = 24,
    doubleCoinsMysteryPowerup = 25,
    doubleJump = 26,
    plusMultiplier = 27,
    characterLetter = 28,
};

// The identifier's name as stored and shown ("" for a value without one).
std::string_view ToString(PropType v);
// Parses a name (case-insensitive); nothing for an unknown name.
std::optional<PropType> ParsePropType(std::string_view name);
