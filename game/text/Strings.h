#pragma once
// The texts of the selected language, looked up by LanguageKey. A service of the running world: the
// start-up selects "english", which reads "Text/english_locale"; selecting another language reads
// that one's file. A look-up never gives a missing text as anything but "" (with one warning per
// key), so a screen cannot crash on a gap in a language file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/text/LanguageKey.h"

class Strings {
public:
    static constexpr std::string_view LOCALE_FILES_FOLDER = "Text";
    static constexpr std::string_view LOCALE_FILES_MANDATORY_ENDING = "_locale";

    static Strings& Instance();

    // The selected language; "" until one is selected.
    const std::string& Language() const { return _language; }
    // Selects a language and reads its texts (nothing happens when it is already selected). False
    // when its file is missing or lacks a text: what was read stays, and the language stays selected.
    bool SetLanguage(const std::string& language);
    // Reads a language's texts from the given file contents (what SetLanguage does with the file).
    bool LoadText(const std::string& language, std::string_view text);
    // The resource that holds a language's texts: "Text/" + language + "_locale".
    static std::string ResourcePath(const std::string& language);

    // The text of a key; "" for Null, and "" with a warning when the language has no text for it.
    // Selects "english" first (with a warning) when no language has been selected yet.
    const std::string& Get(LanguageKey key);
    // The text of a key given by name (any case); "" for an empty name, and "" with a warning for a
    // name that is no key.
    const std::string& Get(std::string_view keyString);
    // Whether the name (any case) is a key; "NULL" is one.
    bool Exists(std::string_view keyString) const;
    // Whether the language has a text for the key (without warning when it has none).
    bool HasText(LanguageKey key) const;

    static void LogWarning(std::string_view message, std::string_view context);

private:
    bool Validate();

    std::string _language;
    std::vector<std::optional<std::string>> _values;
    std::vector<bool> _warned;  // keys already reported as missing
};
