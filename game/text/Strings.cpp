/*
 * Holds one language's texts in a table indexed by key number and answers look-ups from it.
 * SetLanguage fetches the file and passes it to LoadText, which empties the table, fills it entry
 * by entry and ends in Validate. Get reads the slots and selects English itself when nothing was
 * selected before. _values and _warned are sized together, so one bounds check in Get covers both.
 */
#include "game/text/Strings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/text/StringUtility.h"

namespace {
// Get returns references, so a miss needs a string that outlives the call.
const std::string kEmpty;

int LineOf(std::string_view text, int index) {
    return 1 + int(std::count(text.begin(),
                              text.begin() + std::min<std::size_t>(std::size_t(index), text.size()), '\n'));
}
}  // namespace

Strings& Strings::Instance() { return engine::World::Current().Service<Strings>(); }

std::string Strings::ResourcePath(const std::string& language) {
    return std::string(LOCALE_FILES_FOLDER) + "/" + language + std::string(LOCALE_FILES_MANDATORY_ENDING);
}

bool Strings::SetLanguage(const std::string& language) {
    if (language == _language) return true;
    const std::string path = ResourcePath(language);
    const auto text = engine::World::Current().resources.LoadText(path);
    if (!text) {
        // The name is recorded even though the file is missing. Get tests for an empty name, so it
        // does not try to load again on every look-up.
        _language = language;
        _values.assign(std::size_t(LanguageKeyMaxValue()) + 1, std::nullopt);
        _warned.assign(_values.size(), false);
        engine::Log::Error("The language file \"" + path + "\" is missing");
        return false;
    }
    return LoadText(language, *text);
}

bool Strings::LoadText(const std::string& language, std::string_view text) {
    _language = language;
    _values.assign(std::size_t(LanguageKeyMaxValue()) + 1, std::nullopt);
    _warned.assign(_values.size(), false);
    const std::string path = ResourcePath(language);
    std::string key;
    std::string value;
    int position = 0;
    while (position < int(text.size())) {
        const int next = StringUtility::GetNextKeyValuePair(text, position, key, value);
        if (next < 0) break;
        // The entry's own bracket is searched again because position may lie before it, on leading
        // text or blank lines, and the warning would then give too low a line.
        const int entryStart = StringUtility::NonEscapedIndexOf(text, position, '[');
        if (const auto parsed = ParseLanguageKey(key)) {
            // A key that occurs twice keeps its later text. An entry with nothing after the
            // bracket stores "", which Validate accepts as set.
            _values[std::size_t(*parsed)] = value;
        } else {
            LogWarning("\"" + key + "\" (line " + std::to_string(LineOf(text, entryStart)) +
                           ") is not a text key; the entry is skipped",
                       path);
        }
        position = next;
    }
    return Validate();
}

// Stops at the first problem, so the log names one key per load even when several are absent.
bool Strings::Validate() {
    if (_values[0]) {
        engine::Log::Error("Strings.Load: String set for NULL");
        return false;
    }
    for (LanguageKey key : AllLanguageKeys()) {
        if (key == LanguageKey::Null || _values[std::size_t(key)]) continue;
        engine::Log::Error("Strings.Load: String not set for " + std::string(ToString(key)));
        return false;
    }
    return true;
}

const std::string& Strings::Get(LanguageKey key) {
    if (_language.empty()) {
        engine::Log::Warning("Strings not loaded. Loading default language. Tried to get string: " +
                             std::string(ToString(key)));
        SetLanguage("english");
    }
    const int i = int(key);
    if (i <= 0 || i >= int(_values.size())) return kEmpty;
    if (const auto& v = _values[std::size_t(i)]) return *v;
    if (!_warned[std::size_t(i)]) {
        // Set before logging and cleared by the next load, so a screen that asks every frame logs
        // a gap once per load.
        _warned[std::size_t(i)] = true;
        LogWarning("no text for " + std::string(ToString(key)), ResourcePath(_language));
    }
    return kEmpty;
}

const std::string& Strings::Get(std::string_view keyString) {
    if (keyString.empty()) return kEmpty;
    const auto key = ParseLanguageKey(keyString);
    if (!key) {
        LogWarning("\"" + std::string(keyString) + "\" is not a text key", "Strings.Get");
        return kEmpty;
    }
    return Get(*key);
}

bool Strings::Exists(std::string_view keyString) const { return ParseLanguageKey(keyString).has_value(); }

bool Strings::HasText(LanguageKey key) const {
    const int i = int(key);
    return i > 0 && i < int(_values.size()) && _values[std::size_t(i)].has_value();
}

void Strings::LogWarning(std::string_view message, std::string_view context) {
    engine::Log::Warning(std::string(context) + ": " + std::string(message));
}
