#pragma once
// The character table "Characters/data": one row per playable character with its name, the look its
// runner wears (modelName), price and unlock rule, symbol sprites, mission target and place in the
// display order. A service of the running world, read once at start-up and only read afterwards.
// The enumerator names are the table's keys and are stored in the save file: they never change.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/EnumNames.h"
#include "game/common/TaskTarget.h"
#include "game/text/LanguageKey.h"

class Characters {
public:
    enum class CharacterType : std::int32_t {
        dash = 0,
        mira = 1,
        tomo = 2,
        zara = 3,
        ollie = 4,
        kai = 5,
        nova = 6,
        bruno = 7,
        lux = 8,
        pepper = 9,
        juno = 10,
        rex = 11,
        suki = 12,
        none = 13,
    };
    static constexpr int kCharacterCount = 13;
    // The character every profile starts with and falls back to.
    static constexpr CharacterType kDefaultCharacter = CharacterType::dash;

    enum class UnlockType : std::int32_t { free = 0, symbols = 1, coins = 2, keys = 3 };

    // One character row.
    struct Model {
        LanguageKey name = LanguageKey::Null;
        std::string modelName;  // the look of the runner ("Characters/Models/" + modelName)
        int Price = 0;          // symbols to collect, or coins or keys to pay
        UnlockType unlockType = UnlockType::free;
        std::string symbolName;
        std::string symbolSprite2dName;
        TaskTarget taskTargetKey = TaskTarget::none;  // reported with 1 when bought with coins
        int order = 0;                                // 0-based place in the display order

        // Nothing for empty text, text that is not a JSON object, or an empty object. A member of the
        // wrong kind or an unknown name throws DataTable::Error naming the member.
        static std::optional<Model> Parse(const std::string& json);
        // "" for no row.
        static std::string ToJson(const Model* row);
    };

    static Characters& Instance();

    // Reads "Characters/data". False (logged with the file and entry) when the text is missing,
    // empty, not an object, holds no rows, or has a faulty row or order; the previous table stays
    // when nothing could be read.
    bool LoadFile();
    bool LoadText(std::string_view text);
    bool loaded() const { return _loaded; }

    // The row of a character, or nullptr (reads the table first when nothing has read it yet).
    const Model* Find(CharacterType type);
    // Authoring writer: the canonical text, or nothing for an empty table or one holding none.
    std::optional<std::string> ToText() const;

    static constexpr std::array<std::string_view, 14> kTypeNames{"dash", "mira", "tomo",  "zara", "ollie",
                                                                 "kai",  "nova", "bruno", "lux",  "pepper",
                                                                 "juno", "rex",  "suki",  "none"};
    static constexpr std::array<std::string_view, 4> kUnlockNames{"free", "symbols", "coins", "keys"};
    static std::string_view ToString(CharacterType type) { return NameOf(kTypeNames, type); }
    static std::string_view ToString(UnlockType type) { return NameOf(kUnlockNames, type); }
    // Exact names, as the tables spell them.
    static std::optional<CharacterType> ParseCharacterType(std::string_view name) {
        return ExactValueOf<CharacterType>(kTypeNames, name);
    }
    static std::optional<UnlockType> ParseUnlockType(std::string_view name) {
        return ExactValueOf<UnlockType>(kUnlockNames, name);
    }

    std::map<CharacterType, Model> characterData;
    std::vector<CharacterType> characterOrder;  // index = a row's order

    static constexpr const char* kPath = "Characters/data";

private:
    bool _loaded = false;
};
