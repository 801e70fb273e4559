#pragma once
// The helmet themes "Text/HelmetThemes": for each helmet up to two themes, cosmetic sets that give
// the helmet an ability, each with its price, currency, button colours and identity. A helmet's list
// is in slot order (First, then Second), so theme number t >= 1 on the helmet screen is both list
// element t - 1 and the theme of slot t - 1; the loader refuses a list that breaks this. A service of
// the running world, read once at start-up.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/EnumNames.h"
#include "game/data/Color32.h"
#include "game/data/Helmets.h"
#include "game/pickups/Helmet.h"
#include "game/text/LanguageKey.h"

class HelmetThemes {
public:
    enum class ThemeIdentifier : std::int32_t {
        none = 0,
        normalSparkle = 1,
        normalGold = 2,
        bouncerSpring = 3,
        bouncerCloud = 4,
        stubbyFlame = 5,
        hotrodFlame = 6,
        hotrodChrome = 7,
        twinjetComet = 8,
        twinjetNeon = 9,
        blinkStar = 10,
        shinyGold = 11,
        shinyRainbow = 12,
        retroWave = 13,
        retroArcade = 14,
        rocketBlaze = 15,
        skaterStreet = 16,
        skaterPro = 17,
        daisyMeadow = 18,
        daisySunflower = 19,
        ninjaShadow = 20,
    };
    static constexpr int kThemeCount = 20;
    enum class UIOrder : std::int32_t { First = 0, Second = 1 };

    // One theme row.
    struct HelmetTheme {
        int price = 0;
        Helmets::UnlockType unlockType = Helmets::UnlockType::alwaysUnlocked;
        Color32 buttonBgColor;
        Color32 buttonIconColor;
        LanguageKey powerName = LanguageKey::Null;
        UIOrder uiOrder = UIOrder::First;
        Helmet::HelmAbility power = Helmet::HelmAbility::None;
        ThemeIdentifier identifier = ThemeIdentifier::none;
        std::string iconName;

        // A theme of defaults for text that is not a JSON object. An unknown name is logged and
        // leaves its field 0; a colour of four parts with one that is not a byte throws
        // DataTable::Error (the load stops).
        static HelmetTheme Parse(const std::string& json, const std::string& context = "Text/HelmetThemes");
        static std::string ToJson(const HelmetTheme& theme);
    };

    static constexpr const char* kPath = "Text/HelmetThemes";

    static HelmetThemes& Instance();

    // Reads "Text/HelmetThemes". False when it is missing, empty or not an object, names an unknown
    // helmet, holds a malformed colour, or lists a helmet's themes out of slot order.
    bool Load();
    bool LoadText(std::string_view text);

    // The identifier of the helmet's theme in slot tIndex; none when there is none, and none with
    // the warning "Theme index is smaller than 0" for a negative slot.
    ThemeIdentifier GetThemeIdentifier(Helmets::HelmType helmType, int tIndex);
    // The text of the name of the helmet's first theme with that ability; "" (with an error) when
    // the helmet has no themes or none with it.
    std::string GetHelmPowerName(Helmets::HelmType helm, Helmet::HelmAbility power);
    bool DoesHelmHaveThemes(Helmets::HelmType helmType);
    // Theme number t >= 1 of the helmet (list element t - 1); nullptr, with a warning for a number
    // past the list, when there is none.
    const HelmetTheme* GetTheme(Helmets::HelmType helmType, int themeNumber);
    // The helmet's themes, or nullptr.
    const std::vector<HelmetTheme>* ThemesOf(Helmets::HelmType helmType);
    // Authoring writer: the canonical text.
    std::string ToText() const;

    static constexpr std::array<std::string_view, 21> kThemeNames{
        "none",         "normalSparkle",  "normalGold",   "bouncerSpring", "bouncerCloud", "stubbyFlame",
        "hotrodFlame",  "hotrodChrome",   "twinjetComet", "twinjetNeon",   "blinkStar",    "shinyGold",
        "shinyRainbow", "retroWave",      "retroArcade",  "rocketBlaze",   "skaterStreet", "skaterPro",
        "daisyMeadow",  "daisySunflower", "ninjaShadow"};
    static constexpr std::array<std::string_view, 2> kOrderNames{"First", "Second"};
    static std::string_view ToString(ThemeIdentifier id) { return NameOf(kThemeNames, id); }
    static std::string_view ToString(UIOrder order) { return NameOf(kOrderNames, order); }
    static std::optional<ThemeIdentifier> ParseThemeIdentifier(std::string_view name) {
        return ExactValueOf<ThemeIdentifier>(kThemeNames, name);
    }
    static std::optional<UIOrder> ParseUIOrder(std::string_view name) {
        return ExactValueOf<UIOrder>(kOrderNames, name);
    }
    static std::optional<Helmet::HelmAbility> ParseAbility(std::string_view name);
    // "r,g,b,a": exactly four bytes; another number of parts gives transparent black; four parts
    // with one that is not a byte throws DataTable::Error.
    static Color32 ParseColour(const std::string& text);

    std::map<Helmets::HelmType, std::vector<HelmetTheme>> helmetThemes;

private:
    bool _loaded = false;
};
