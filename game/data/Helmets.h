#pragma once
// The helmets: the board-like helmets the character can ride, their table "Text/Helm" (one Helm row
// per type: name, model, price, unlock rule, description) and their display order "Text/HelmOrder".
// A service of the running world, read once at start-up. The enumerator names are the keys of the
// tables and of the save file, so they never change once shipped.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/EnumNames.h"
#include "game/text/LanguageKey.h"

class Helmets {
public:
    enum class HelmType : std::int32_t {
        notset = 0,
        normal = 1,
        bouncer = 2,
        stubby = 3,
        hotrod = 4,
        twinjet = 5,
        blink = 6,
        shiny = 7,
        retro = 8,
        rocket = 9,
        skater = 10,
        daisy = 11,
        ninja = 12,
        glider = 13,
    };
    // The helmet whose speed boost is switched off during a flight.
    static constexpr HelmType HighSpeedType = HelmType::rocket;
    // The helmet whose gliding holds the long-range coin magnet.
    static constexpr HelmType GliderType = HelmType::glider;

    enum class UnlockType : std::int32_t {
        alwaysUnlocked = 0,
        free = 1,
        coins = 2,
        hiddenUntillUnlocked = 3,
        keys = 4
    };

    // One helmet row.
    struct Helm {
        LanguageKey name = LanguageKey::Null;
        std::string helmModelName;
        int price = 0;
        UnlockType unlockType = UnlockType::alwaysUnlocked;
        LanguageKey description = LanguageKey::Null;

        // A row of defaults for text that is not a JSON object. An unknown text key or unlock type is
        // logged and leaves the field 0; a member of the wrong kind is skipped with a warning. Both
        // messages start with context (the file and entry).
        static Helm Parse(const std::string& json, const std::string& context = "Text/Helm");
        static std::string ToJson(const Helm& row);
    };

    static constexpr const char* path = "Text/Helm";
    static std::string OrderPath() { return std::string(path) + "Order"; }

    static Helmets& Instance();

    // Reads the helmets and their order. False when either file is missing, empty or not of its
    // shape, or names a helmet that does not exist or twice; the entries read before stay.
    bool Load();
    bool LoadText(std::string_view helmText, std::string_view orderText);
    bool loaded() const { return _loaded; }

    // The row of a helmet, or nullptr (reads the tables first when nothing has read them yet).
    const Helm* Find(HelmType type);
    // Authoring writers: the canonical texts of the two files.
    std::string ToText() const;
    std::string OrderToText() const;

    static constexpr std::array<std::string_view, 14> kNames{
        "notset", "normal", "bouncer", "stubby", "hotrod", "twinjet", "blink",
        "shiny",  "retro",  "rocket",  "skater", "daisy",  "ninja",   "glider"};
    static constexpr std::array<std::string_view, 5> kUnlockNames{"alwaysUnlocked", "free", "coins",
                                                                  "hiddenUntillUnlocked", "keys"};
    static std::string_view ToString(HelmType type) { return NameOf(kNames, type); }
    static std::string_view ToString(UnlockType type) { return NameOf(kUnlockNames, type); }
    // Case-insensitive; nothing for an unknown name.
    static std::optional<HelmType> Parse(std::string_view name) { return ValueOf<HelmType>(kNames, name); }
    // Exact names, as the tables spell them.
    static std::optional<HelmType> ParseExact(std::string_view name) {
        return ExactValueOf<HelmType>(kNames, name);
    }
    static std::optional<UnlockType> ParseUnlockType(std::string_view name) {
        return ExactValueOf<UnlockType>(kUnlockNames, name);
    }

    std::map<HelmType, Helm> helmData;
    std::vector<HelmType> helmOrder;

private:
    bool LoadHelms(std::string_view text);
    bool LoadOrder(std::string_view text);

    bool _loaded = false;
};
