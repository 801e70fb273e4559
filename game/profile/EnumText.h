#pragma once
// How the save file names the values of a stored enumeration. Each stored enumeration provides one
// specialisation with two functions:
//   static std::string_view Name(E value);            // "" for a value without a name
//   static std::optional<E> Parse(std::string_view);  // any letter case
// The save codecs (Globals, FileUtil) then read and write maps and values of that type, matching
// names exactly or ignoring case as each encoding demands.
#include <optional>
#include <string_view>

#include "game/common/PropType.h"

template <typename E>
struct EnumText;

template <>
struct EnumText<PropType> {
    static std::string_view Name(PropType v) { return ToString(v); }
    static std::optional<PropType> Parse(std::string_view name) { return ParsePropType(name); }
};

// The value whose name is exactly `name` (same letter case), or nothing.
template <typename E>
std::optional<E> ParseEnumExact(std::string_view name) {
    const auto v = EnumText<E>::Parse(name);
    if (!v || EnumText<E>::Name(*v) != name) return std::nullopt;
    return v;
}

template <typename E>
std::optional<E> ParseEnumIgnoringCase(std::string_view name) {
    return EnumText<E>::Parse(name);
}
