/*
 * Translates between text keys and their names. The key list is included once as a macro table,
 * and everything else derives from it: compile-time checks, the list of all keys, and two look-up
 * tables built on first use. ToString indexes by number, while ParseLanguageKey does a binary
 * search over upper-case names.
 */
#include "game/text/LanguageKey.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

struct KeyName {
    LanguageKey key;
    std::string_view name;
};

constexpr KeyName kKeys[] = {
#define LANGUAGE_KEY(name, number) {LanguageKey::name, #name},
#include "game/text/LanguageKeys.inc"
#undef LANGUAGE_KEY
};

// ByNumber has one slot per number, so two keys sharing one would overwrite each other's name.
// Checking at compile time stops such a list from building.
constexpr bool NumbersAreUnique() {
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        for (std::size_t j = i + 1; j < std::size(kKeys); ++j)
            if (kKeys[i].key == kKeys[j].key) return false;
    return true;
}
static_assert(NumbersAreUnique(), "two text keys in LanguageKeys.inc share a number");
static_assert(kKeys[0].key == LanguageKey::Null && int(LanguageKey::Null) == 0, "key 0 is the empty key");

constexpr int MaxValue() {
    int m = 0;
    for (const KeyName& k : kKeys) m = std::max(m, int(k.key));
    return m;
}

constexpr std::array<LanguageKey, std::size(kKeys)> AllKeys() {
    std::array<LanguageKey, std::size(kKeys)> all{};
    for (std::size_t i = 0; i < std::size(kKeys); ++i) all[i] = kKeys[i].key;
    return all;
}
constexpr std::array<LanguageKey, std::size(kKeys)> kAll = AllKeys();

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast is needed because toupper is undefined for negative char values.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Names in upper case, sorted, for the case-insensitive look-up (built once; the list is constant).
const std::vector<std::pair<std::string, LanguageKey>>& ByName() {
    static const std::vector<std::pair<std::string, LanguageKey>> table = [] {
        std::vector<std::pair<std::string, LanguageKey>> t;
        t.reserve(std::size(kKeys));
        for (const KeyName& k : kKeys) t.emplace_back(Upper(ToString(k.key)), k.key);
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Index by number, for ToString.
const std::vector<std::string_view>& ByNumber() {
    static const std::vector<std::string_view> table = [] {
        // One slot for each number from 0 to the highest. Gaps in the numbering keep an empty
        // view, so ToString answers them like an out-of-range key.
        std::vector<std::string_view> t(std::size_t(MaxValue()) + 1);
        for (const KeyName& k : kKeys) t[std::size_t(k.key)] = k.name;
        t[0] = "NULL";
        return t;
    }();
    return table;
}

// Compares a table name with `name` read in upper case, in the table's own (std::string) order,
// without making the upper-case copy.
int CompareToUpper(std::string_view table, std::string_view name) {
    const std::size_t n = std::min(table.size(), name.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes because std::string orders them that way; a signed comparison
        // would disagree with the sorted table for bytes above 127.
        const auto a = static_cast<unsigned char>(table[i]);
        const auto b = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[i])));
        if (a != b) return a < b ? -1 : 1;
    }
    // When one name is the start of the other, the shorter sorts first, as in std::string.
    return table.size() == name.size() ? 0 : (table.size() < name.size() ? -1 : 1);
}

}  // namespace

// The view points at string literals, so it stays valid for the whole program.
std::string_view ToString(LanguageKey key) {
    const auto& t = ByNumber();
    const int i = int(key);
    return i >= 0 && i < int(t.size()) ? t[std::size_t(i)] : std::string_view{};
}

std::optional<LanguageKey> ParseLanguageKey(std::string_view name) {
    const auto& t = ByName();
    // The search only works because this comparison follows the order the table was sorted in. It
    // finds the first entry not below the name, which may be a different one, hence the equality
    // check afterwards. Both "null" and "Null" give LanguageKey::Null.
    auto it = std::lower_bound(t.begin(), t.end(), name, [](const auto& entry, std::string_view n) {
        return CompareToUpper(entry.first, n) < 0;
    });
    if (it == t.end() || CompareToUpper(it->first, name) != 0) return std::nullopt;
    return it->second;
}

int LanguageKeyMaxValue() { return MaxValue(); }

std::span<const LanguageKey> AllLanguageKeys() { return kAll; }
