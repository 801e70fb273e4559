#include "game/common/TrackType.h"

#include <cctype>

namespace {
struct Entry {
    TrackType value;
    std::string_view name;
};
constexpr Entry kNames[] = {
    {TrackType::Normal, "Normal"},
    {TrackType::Forest, "Forest"},
    {TrackType::RailWay, "RailWay"},
    {TrackType::None, "None"},
};
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}
}  // namespace

std::string_view ToString(TrackType v) {
    for (const auto& e : kNames)
        if (e.value == v) return e.name;
    return "";
}

std::optional<TrackType> ParseTrackType(std::string_view n) {
    for (const auto& e : kNames)
        if (SameIgnoringCase(e.name, n)) return e.value;
    return std::nullopt;
}
