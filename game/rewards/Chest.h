#pragma once
// The contents of mystery boxes: one prize table per box type ("Text/Chest") and the weights that
// pick whose character symbol a symbol prize gives ("Text/CharacterSymbolWeight"). A box's prize is
// drawn when the box is found or bought; the first few boxes of a profile hold scripted prizes so a
// new player meets coins, a symbol, a booster and a key early. Per world, like every service.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/common/PropType.h"
#include "game/rewards/CelebrationReward.h"

class Chest {
public:
    enum class Type { Normal = 0, Super = 1, Mini = 2 };

    struct PrizeEntry {
        CelebrationRewardType itemType = CelebrationRewardType::_notset;
        float weight = 0;
        int min = 1;
        int max = 1;  // excluded from the draw unless it equals min
        PropType propType = PropType::_notset;
    };

    // Coin prizes from these amounts are a jackpot (an ordinary box / a super box).
    static constexpr int chestGreatAmount = 100000;
    static constexpr int superchestGreatAmount = 300000;
    // What a box holds when none of its prizes can be drawn (every symbol prize useless, no entries).
    static constexpr int kFallbackCoins = 500;

    static constexpr const char* kPrizePath = "Text/Chest";
    static constexpr const char* kSymbolWeightPath = "Text/CharacterSymbolWeight";

    static Chest& Instance();

    // Reads the prize tables, then the symbol weights. False (logged with the file and the entry)
    // when the prize tables are missing or faulty: start-up stops.
    bool LoadFile();
    // The prize tables from their text; false (logged) when the text cannot be used.
    bool LoadPrizeTables(std::string_view text);
    // The symbol weights from their text; missing or empty text builds them from the character table.
    void LoadSymbolWeights(const std::optional<std::string>& text);

    // Draws one box of the type: a scripted first prize, else from the table. Nothing only for an
    // unknown type.
    std::optional<CelebrationReward> Roll(Type type);

    // A coin prize big enough to be shown as a jackpot.
    static bool IsJackpot(const CelebrationReward& reward);

    const std::vector<PrizeEntry>& prizeTable(Type type) const { return _prizeTables[std::size_t(type)]; }
    // Character type and weight, in the file's order.
    const std::vector<std::pair<int, int>>& characterSymbolWeight() const { return _characterSymbolWeight; }
    bool loaded() const { return _loaded; }

private:
    std::optional<CelebrationReward> ScriptedReward(Type type);
    const PrizeEntry* Draw(const std::vector<const PrizeEntry*>& entries);
    int PickCharacter(const std::vector<std::pair<int, int>>& accessible);
    // Gives the draw's lists room for the largest table, so a box found in play needs no heap.
    void ReserveDrawLists();

    std::array<std::vector<PrizeEntry>, 3> _prizeTables;
    std::vector<std::pair<int, int>> _characterSymbolWeight;
    // The draw's working lists, refilled by each Roll: the characters whose symbols still count and
    // the prizes that can come up.
    std::vector<std::pair<int, int>> _accessible;
    std::vector<const PrizeEntry*> _drawable;
    bool _loaded = false;
};
