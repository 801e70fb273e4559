/*
 * Converts power-up kinds to text and back by scanning one shared table in both directions, so a
 * name that is written out parses back to the same value.
 */
#include "game/common/PropType.h"

#include "game/common/EnumNames.h"

namespace {
// Rows are matched by value, not position, so their order is free. An enumerator added without a
// row still compiles, but prints as "" and can't be parsed.
constexpr EnumName<PropType> kNames[] = {
    {PropType::_notset, "_notset"},
    {PropType::helmet, "helmet"},
    {PropType::headstart500, "headstart500"},
    {PropType::headstart2000, "headstart2000"},
    {PropType::chest, "chest"},
    {PropType::superchest, "superchest"},
    {PropType::flypack, "flypack"},
    {PropType::supershoes, "supershoes"},
    {PropType::coinmagnet, "coinmagnet"},
    {PropType::letters, "letters"},
    {PropType::doubleMultiplier, "doubleMultiplier"},
    {PropType::skiptask1, "skiptask1"},
    {PropType::skiptask2, "skiptask2"},
    {PropType::skiptask3, "skiptask3"},
    {PropType::doubleCoins, "doubleCoins"},
    {PropType::scorebooster, "scorebooster"},
    {PropType::easteregg, "easteregg"},
    {PropType::gem, "gem"},
    {PropType::springJump, "springJump"},
    {PropType::headstartShort, "headstartShort"},
    {PropType::headstartLong, "headstartLong"},
    {PropType::headstart, "headstart"},
    {PropType::turboHeadstart1, "turboHeadstart1"},
    {PropType::turboHeadstart2, "turboHeadstart2"},
    {PropType::mysteryPowerup, "mysteryPowerup"},
    {PropType::doubleCoinsMysteryPowerup, "doubleCoinsMysteryPowerup"},
    {PropType::doubleJump, "doubleJump"},
    {PropType::plusMultiplier, "plusMultiplier"},
    {PropType::characterLetter, "characterLetter"},
};
}  // namespace

// The view points at a string literal, so it stays valid for the whole program.
std::string_view ToString(PropType v) { return NameOf(kNames, v); }

// "GEM" gives gem; "_notset" gives a real value, not nullopt.
std::optional<PropType> ParsePropType(std::string_view n) { return ValueOf(kNames, n); }
