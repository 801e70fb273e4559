#pragma once
// The keys of every player-visible text. Screens, popups and data tables name a text by its key and
// look it up in the loaded language (Strings); no text itself lives in the program. The list is kept
// in LanguageKeys.inc, one key per line with its fixed number, so a new key is one appended line.
//
// The key 0 means "no text" and is named "NULL" in the tables; the enumerator is `Null` because NULL
// is a macro in C++.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class LanguageKey : std::int32_t {
#define LANGUAGE_KEY(name, number) name = number,
#include "game/text/LanguageKeys.inc"
#undef LANGUAGE_KEY
};

// The key's name as written in tables and language files ("NULL" for Null; "" for a number that
// names no key).
std::string_view ToString(LanguageKey key);
// The key of a name, ignoring case; nothing for a name that is no key.
std::optional<LanguageKey> ParseLanguageKey(std::string_view name);
// The highest key number; the text table has one slot per number up to it.
int LanguageKeyMaxValue();
// Every key, in the order of the list.
std::span<const LanguageKey> AllLanguageKeys();
