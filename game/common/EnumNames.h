#pragma once
// Name tables of the stored enumerations (PropType, TaskTarget, TrackType): one table per type, and
// the two look-ups every such table needs — a value's name, and a name's value ignoring case.
// A table may also be a plain list of names whose index is the value; those sit in the headers
// beside their enumerations (characters, helmets, themes), so code that only names a value (the save
// file's readers) links none of the data tables.
#include <array>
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

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

template <typename E, std::size_t N>
std::optional<E> ValueOf(const EnumName<E> (&table)[N], std::string_view name) {
    for (const auto& e : table)
        if (SameNameIgnoringCase(e.name, name)) return e.value;
    return std::nullopt;
}

// Index tables: value i is called names[i].
template <typename E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    const int i = int(value);
    return i >= 0 && i < int(N) ? names[std::size_t(i)] : std::string_view{};
}

template <typename E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (SameNameIgnoringCase(names[i], name)) return E(int(i));
    return std::nullopt;
}

// The value called exactly `name` (same letter case), or nothing.
template <typename E, std::size_t N>
std::optional<E> ExactValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return E(int(i));
    return std::nullopt;
}
