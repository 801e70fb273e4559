/*
 * Converts track types to and from names by handing one constant table to the shared lookups, so a
 * new type needs a row here.
 */
#include "game/common/TrackType.h"

#include "game/common/EnumNames.h"

namespace {
constexpr EnumName<TrackType> kNames[] = {
    {TrackType::Normal, "Normal"},
    {TrackType::Forest, "Forest"},
    {TrackType::RailWay, "RailWay"},
    {TrackType::None, "None"},
};
}  // namespace

std::string_view ToString(TrackType v) { return NameOf(kNames, v); }

std::optional<TrackType> ParseTrackType(std::string_view n) { return ValueOf(kNames, n); }
