#include "game/common/PropType.h"

#include <cctype>

namespace {
struct Entry {
    PropType value;
    std::string_view name;
};
constexpr Entry kNames[] = {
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
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}
}  // namespace

std::string_view ToString(PropType v) {
    for (const auto& e : kNames)
        if (e.value == v) return e.name;
    return "";
}

std::optional<PropType> ParsePropType(std::string_view n) {
    for (const auto& e : kNames)
        if (SameIgnoringCase(e.name, n)) return e.value;
    return std::nullopt;
}
