#pragma once
// Name tables of the stored enumerations (PropType, TaskTarget, TrackType): one table per type, and
// the two look-ups every such table needs — a value's name, and a name's value ignoring case.
#include <cctype>
#include <cstddef>
#include <optional>
#include <string_view>

template <typename E>
struct EnumName {
    E value;
    std::string_view name;
};

template <typename E, std::size_t N>
std::string_view NameOf(const EnumName<E> (&table)[N], E value) {
    for (const auto& e : table)
        if (e.value == value) return e.name;
    return "";
}

template <typename E, std::size_t N>
std::optional<E> ValueOf(const EnumName<E> (&table)[N], std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
        return true;
    };
    for (const auto& e : table)
        if (same(e.name, name)) return e.value;
    return std::nullopt;
}
