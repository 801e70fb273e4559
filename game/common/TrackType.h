#pragma once
// The kind of track section being laid.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class TrackType : std::int32_t {
    Normal = 0,
    Forest = 1,
    RailWay = 2,
    None = 3,
};

// The identifier's name as stored and shown ("" for a value without one).
std::string_view ToString(TrackType v);
// Parses a name (case-insensitive); nothing for an unknown name.
std::optional<TrackType> ParseTrackType(std::string_view name);
