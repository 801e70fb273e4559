// Mystery boxes: the scripted first prizes, the weighted draw at its edges (with forced random draws),
// what the draw does when no prize can come up, and the table loader's errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/Characters.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Chest.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {

using Type = CelebrationRewardType;

// One box of prize entries as the table file writes it: a string holding a list of strings.
std::string Box(const std::vector<nlohmann::json>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) list.push_back(e.dump());
    return list.dump();
}

// Position decides which box a list belongs to: ordinary, super, mini. Each box is already JSON
// text when it goes into the outer array, so dump escapes it once more. A box left out becomes
// "[]", which the loader accepts.
std::string Tables(const std::vector<nlohmann::json>& ordinary, const std::vector<nlohmann::json>& super = {},
                   const std::vector<nlohmann::json>& mini = {}) {
    return nlohmann::json::array({Box(ordinary), Box(super), Box(mini)}).dump();
}

// The weight goes in as a string while min and max are numbers. The power-up key is written only
// when a name is given, so other entries do not carry it.
nlohmann::json Entry(const char* type, const char* weight, int min, int max, const char* powerup = nullptr) {
    nlohmann::json e{{"itemType", type}, {"weight", weight}, {"min", min}, {"max", max}};
    if (powerup) e["powerupType"] = powerup;
    return e;
}

// Starts each test with the character table loaded and a profile for which every box is drawn from
// the prize tables. A test that wants the scripted prizes has to wind the counters and key flags
// back itself.
class ChestTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Symbol prizes need this table: it supplies the characters, their prices and the default
        // symbol weights.
        ASSERT_TRUE(Characters::Instance().LoadFile());
        // Past the scripted first prizes.
        PlayerInfo& p = PlayerInfo::Instance();
        p.SetAmountOfChestesOpened(10);
        p.SetHasReceivedFirstMBKey(true);
        p.SetHasReceivedFirstSMBKey(true);
        p.SetAmountOfMiniChestesOpened(10);
    }
    // Looked up on each call rather than stored, so no reference is carried over a world restart.
    Chest& chest() { return Chest::Instance(); }
};

TEST_F(ChestTest, FirstBoxesOfANewProfileHoldTheScriptedPrizes) {
    PlayerInfo& p = PlayerInfo::Instance();
    p.SetAmountOfChestesOpened(0);
    p.SetHasReceivedFirstMBKey(false);
    p.SetHasReceivedFirstSMBKey(false);
    p.SetAmountOfMiniChestesOpened(0);
    // Each box gets a different table amount, 7, 8 or 9, so a prize shows both that the script is
    // over and which table it came from.
    ASSERT_TRUE(chest().LoadPrizeTables(
        Tables({Entry("coins", "1", 7, 7)}, {Entry("coins", "1", 8, 8)}, {Entry("coins", "1", 9, 9)})));
    struct Case {
        Chest::Type box;
        Type type;
        int amount;
        int character;
        PropType powerup;
    };
    // clang-format off
    const Case cases[] = {
        {Chest::Type::Normal, Type::coins,   1000, 0, PropType::_notset},
        {Chest::Type::Normal, Type::symbol,  1,    6, PropType::_notset},
        {Chest::Type::Normal, Type::powerup, 2,    0, PropType::scorebooster},
        {Chest::Type::Normal, Type::keys,    1,    0, PropType::_notset},
        {Chest::Type::Normal, Type::coins,   7,    0, PropType::_notset},  // from the table
        {Chest::Type::Super,  Type::keys,    2,    0, PropType::_notset},
        {Chest::Type::Super,  Type::coins,   8,    0, PropType::_notset},
        {Chest::Type::Mini,   Type::powerup, 1,    0, PropType::scorebooster},
        {Chest::Type::Mini,   Type::keys,    1,    0, PropType::_notset},
        {Chest::Type::Mini,   Type::coins,   9,    0, PropType::_notset},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        const auto r = chest().Roll(c.box);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->rewardType, c.type);
        EXPECT_EQ(r->amount, c.amount);
        EXPECT_EQ(r->characterType, c.character);
        EXPECT_EQ(r->powerupType, c.powerup);
        // Roll only draws the prize. The origin stays Notset here and is filled in when the reward
        // queue takes the box.
        EXPECT_EQ(r->CelebrationRewardOrigin, CelebrationRewardOrigin::Notset);
    }
    EXPECT_EQ(p.amountOfSuperChestesOpened(), 1) << "the first super box's keys do not count it";

    // The second box's symbol goes to the other character once the first one's collection is full.
    RestartWorld();
    // The restart drops what was loaded and collected, so the table is read again and the profile
    // is fetched anew instead of through p.
    ASSERT_TRUE(Characters::Instance().LoadFile());
    PlayerInfo& fresh = PlayerInfo::Instance();
    // One box already opened makes the next one the second, whose scripted prize is the symbol.
    fresh.SetAmountOfChestesOpened(1);
    // Collecting as many symbols as the character's price fills the collection of character 6, so
    // the scripted symbol moves on to character 8.
    fresh.CollectSymbol(6, Characters::Instance().Find(Characters::CharacterType(6))->Price);
    EXPECT_EQ(Chest::Instance().Roll(Chest::Type::Normal)->characterType, 8);
}

TEST_F(ChestTest, WeightedDrawAtItsBoundaries) {
    // The weights 1, 0 and 3 add up to 4, and the entry draw is scaled by that total. 0.25 gives
    // 1.0, still within the first entry's share; 0.2501 gives 1.0004, which passes the first two
    // entries and lands on the third.
    ASSERT_TRUE(chest().LoadPrizeTables(
        Tables({Entry("coins", "1", 10, 11), Entry("keys", "0", 3, 3), Entry("coins", "3", 100, 200)})));
    engine::Random& random = world().random;
    struct Case {
        double entryDraw;
        double amountDraw;
        Type type;
        int amount;
    };
    // clang-format off
    const Case cases[] = {
        {0.0,    0.0,    Type::coins, 10},   // target 0: the first entry
        {0.25,   0.0,    Type::coins, 10},   // exactly the first entry's share
        {0.2501, 0.0,    Type::coins, 100},  // just past it: the weight-0 entry is skipped
        {0.9999, 0.9999, Type::coins, 199},  // max is excluded
        {0.9999, 0.0,    Type::coins, 100},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryDraw);
        // Forced values are used up in the order the draw asks for them: the entry first, then the
        // amount. For the range 100 to 200, an amount draw of 0.9999 gives 100 + 99 = 199.
        random.Force(c.entryDraw);
        random.Force(c.amountDraw);
        const auto r = chest().Roll(Chest::Type::Normal);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->rewardType, c.type);
        EXPECT_EQ(r->amount, c.amount);
    }
}

TEST_F(ChestTest, TheDrawNeverSpinsOrLosesABox) {
    // All weights 0: the first entry; min above max: min; a table of symbols with none useful: the
    // symbols are left out, and a box with nothing else holds the fallback coins.
    ASSERT_TRUE(chest().LoadPrizeTables(Tables({Entry("keys", "0", 5, 2), Entry("coins", "0", 1, 1)},
                                               {Entry("symbol", "5", 1, 1), Entry("keys", "1", 4, 4)},
                                               {Entry("symbol", "1", 1, 1)})));
    // The entry has min 5 and max 2. The amount falls back to min instead of drawing from an empty
    // range.
    EXPECT_EQ(chest().Roll(Chest::Type::Normal)->amount, 5);
    EXPECT_EQ(chest().Roll(Chest::Type::Normal)->rewardType, Type::keys);
    // Fills the collection of every character that has a symbol weight, so no symbol is useful any
    // more and symbol entries must drop out of the draw.
    PlayerInfo& p = PlayerInfo::Instance();
    for (const auto& [character, weight] : chest().characterSymbolWeight())
        p.CollectSymbol(character, Characters::Instance().Find(Characters::CharacterType(character))->Price);
    // With the symbols still in, keys would hold 1 of 6 weight parts, and twenty keys in a row
    // would be all but impossible. Repeating the roll therefore shows that the symbol entry is
    // really left out.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(chest().Roll(Chest::Type::Super)->rewardType, Type::keys);
    // The mini table holds nothing but a symbol, so leaving it out empties the draw and the
    // fallback coins take over.
    const auto mini = chest().Roll(Chest::Type::Mini);
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->rewardType, Type::coins);
    EXPECT_EQ(mini->amount, Chest::kFallbackCoins);
}

TEST_F(ChestTest, SymbolsGoToUsefulCharactersByWeight) {
    ASSERT_TRUE(chest().LoadPrizeTables(Tables({Entry("symbol", "1", 2, 3)})));
    // Weights 1 and 3 make a total of 4. A draw of 0.24 gives 0.96, cut to 0, which is nova
    // (character 6); 0.25 gives 1, the first of lux's three numbers (character 8). dash has weight
    // 0 and gets no number.
    chest().LoadSymbolWeights(std::string(R"({"nova": 1, "lux": 3, "dash": 0})"));
    engine::Random& random = world().random;
    // n in [0, 4): 0 is nova, 1..3 lux.
    // clang-format off
    const std::pair<double, int> cases[] = {{0.0, 6}, {0.24, 6}, {0.25, 8}, {0.99, 8}};
    // clang-format on
    for (const auto& [draw, character] : cases) {
        // A symbol roll takes three draws. Even with a single entry in the table the entry draw is
        // consumed, so it has to be forced too or the later values would shift by one.
        random.Force(0.5);   // the entry
        random.Force(0.0);   // the amount
        random.Force(draw);  // the character
        EXPECT_EQ(chest().Roll(Chest::Type::Normal)->characterType, character) << draw;
    }
    // Missing weights are built from the character table: every character unlocked by symbols.
    chest().LoadSymbolWeights(std::nullopt);
    // Built in the order of the character table with weight 1 each, because the comparison below
    // is between ordered lists.
    std::vector<std::pair<int, int>> expected;
    for (const auto& [type, row] : Characters::Instance().characterData)
        if (row.unlockType == Characters::UnlockType::symbols) expected.emplace_back(int(type), 1);
    // Guards the next check, which would also pass if both lists were empty.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(chest().characterSymbolWeight(), expected);
}

// The limit is inclusive: 4999 reports nothing and 5000 reports one. The report is made during the
// roll itself, before the prize is queued or paid.
TEST_F(ChestTest, CoinPrizesFromFiveThousandCountForTheGrandPrizeMission) {
    ASSERT_TRUE(chest().LoadPrizeTables(
        Tables({Entry("coins", "1", 4999, 4999)}, {Entry("coins", "1", 5000, 5000)})));
    MissionRecorder missions;
    chest().Roll(Chest::Type::Normal);
    EXPECT_EQ(missions.Total(TaskTarget::ChestGrandPrize), 0);
    chest().Roll(Chest::Type::Super);
    EXPECT_EQ(missions.Total(TaskTarget::ChestGrandPrize), 1);
}

// The limit is picked by the reward's origin: 120000 coins are a jackpot from an ordinary box but
// not from a super box, which reaches its own limit at exactly superchestGreatAmount.
TEST_F(ChestTest, JackpotDependsOnTheBox) {
    CelebrationReward r;
    r.rewardType = Type::coins;
    r.amount = 120000;
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
    EXPECT_TRUE(Chest::IsJackpot(r));
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::SuperChest;
    EXPECT_FALSE(Chest::IsJackpot(r));
    r.amount = Chest::superchestGreatAmount;
    EXPECT_TRUE(Chest::IsJackpot(r));
}

// One bad entry refuses the whole text, even when others in it are good. The message gives the box
// by number and kind and the entry by its index from 0, and the log is searched for that part
// only.
TEST_F(ChestTest, FaultyTablesAreRefusedNamingTheEntry) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string good = Box({Entry("coins", "1", 1, 2)});
    // clang-format off
    const std::vector<Case> cases = {
        {"{}",                                                     "is not a list of boxes"},
        {"[]",                                                     "is not a list of boxes"},
        {"[5]",                                                    "box 0 (ordinary) entry 0"},
        {Tables({Entry("coins", "1", 1, 2), {{"itemType", "coins"}, {"min", "3"}}}), "box 0 (ordinary) entry 1"},
        {Tables({}, {Entry("powerup", "1", 1, 2, "flypack")}),     "box 1 (super) entry 0: \"powerupType\": \"flypack\" is not a power-up the player can stock"},
        {Tables({}, {}, {Entry("gold", "1", 1, 2)}),               "box 2 (mini) entry 0: \"itemType\": \"gold\""},
    };
    // clang-format on
    ASSERT_TRUE(chest().LoadPrizeTables(Tables({Entry("keys", "1", 3, 3)})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check.
        world().log.Clear();
        EXPECT_FALSE(chest().LoadPrizeTables(c.text));
        EXPECT_TRUE(world().log.Contains(c.message));
        // The 3 keys come from the tables loaded before the loop, which a refused load must not
        // replace or half overwrite.
        EXPECT_EQ(chest().Roll(Chest::Type::Normal)->amount, 3) << "the tables before stay";
    }
    // An unknown key is skipped with a warning; the entry still loads.
    world().log.Clear();
    nlohmann::json extra = Entry("coins", "1", 4, 4);
    extra["colour"] = "red";
    EXPECT_TRUE(chest().LoadPrizeTables(Tables({extra})));
    EXPECT_TRUE(world().log.Contains("entry 0: unknown key \"colour\" skipped"));
    EXPECT_EQ(chest().Roll(Chest::Type::Normal)->amount, 4);
}

// Runs on the game's own table file instead of built text, so a faulty edit to that data shows up
// here.
TEST_F(ChestTest, ShippedTablesLoad) {
    ASSERT_TRUE(chest().LoadFile());
    for (Chest::Type t : {Chest::Type::Normal, Chest::Type::Super, Chest::Type::Mini})
        EXPECT_FALSE(chest().prizeTable(t).empty());
    EXPECT_FALSE(chest().characterSymbolWeight().empty());
    ExpectNoErrors();
}

}  // namespace
