// The shipped data tables and texts obey the rules the game relies on: every table loads cleanly,
// every reference between them resolves, every text key has English text the font can draw, and
// everything on sale has a price. Each failure names the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/data/CharacterThemes.h"
#include "game/data/Characters.h"
#include "game/data/HelmetThemes.h"
#include "game/data/Helmets.h"
#include "game/data/Upgrades.h"
#include "game/run/CharacterLook.h"
#include "game/run/Game.h"
#include "game/text/Strings.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using Type = Characters::CharacterType;
using Unlock = Characters::UnlockType;

class DataContentTest : public WorldFixture {
protected:
    // The tables load in one go before each test. A failed ASSERT here makes GoogleTest skip the
    // test body, so the tests can use the tables without checking the loads again. The warning
    // count comes last in order to cover the texts and all five tables.
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(Strings::Instance().SetLanguage("english"));
        ASSERT_TRUE(Upgrades::Instance().LoadFile());
        ASSERT_TRUE(Characters::Instance().LoadFile());
        ASSERT_TRUE(CharacterThemes::Instance().LoadFile());
        ASSERT_TRUE(Helmets::Instance().Load());
        ASSERT_TRUE(HelmetThemes::Instance().Load());
        EXPECT_EQ(world().log.Count(engine::Log::Level::Warning), 0) << "the tables load without a warning";
        ExpectNoErrors();
    }

    // A key that must have English text the shipped font can draw (Latin-1).
    void ExpectText(LanguageKey key, const std::string& where) {
        // An ASSERT in a helper returns from the helper only. The calling test goes on, so one run
        // can report several bad keys.
        ASSERT_NE(key, LanguageKey::Null) << where << " names no text";
        EXPECT_TRUE(Strings::Instance().HasText(key)) << where << ": no text for " << ToString(key);
        const std::string& text = Strings::Instance().Get(key);
        EXPECT_FALSE(text.empty()) << where << ": the text of " << ToString(key) << " is empty";
        EXPECT_TRUE(IsLatin1(text)) << where << ": " << ToString(key) << " has characters the font lacks";
    }

    // Walks the UTF-8 bytes. U+0080 to U+00FF are encoded with the lead bytes C2 and C3, so "é"
    // (C3 A9) passes, while "€" (E2 82 AC) is refused at its first byte. An empty string passes
    // here; ExpectText checks for that separately.
    static bool IsLatin1(const std::string& utf8) {
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c < 0x80) continue;
            // Two-byte sequences up to U+00FF only.
            if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size()) return false;
            // The increment also consumes the second byte, so the loop goes on at the next
            // character. That byte must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(utf8[++i]) & 0xC0) != 0x80) return false;
        }
        return true;
    }
};

TEST_F(DataContentTest, EveryKeyHasEnglishTextTheFontCanDraw) {
    // Null stands for "no text" and would fail the first check of ExpectText, so it is skipped.
    for (LanguageKey key : AllLanguageKeys())
        if (key != LanguageKey::Null) ExpectText(key, "the english texts");
}

TEST_F(DataContentTest, TheRosterHasThirteenCharactersEachWithItsOwnLookAndOutfits) {
    Characters& characters = Characters::Instance();
    ASSERT_EQ(int(characters.characterData.size()), Characters::kCharacterCount);
    // A set drops repeats: an order that names one character twice in place of another comes out
    // one short.
    std::set<Type> ordered(characters.characterOrder.begin(), characters.characterOrder.end());
    EXPECT_EQ(int(ordered.size()), Characters::kCharacterCount)
        << "each character has its own place in the order";

    std::map<std::string, std::string> looks;  // the look's text -> the character wearing it
    // Starts far above the limit tested at the end, so a roster with no character for coins fails
    // that test too.
    int cheapest = 1 << 30;
    for (int t = 0; t < Characters::kCharacterCount; ++t) {
        const Type type = Type(t);
        const std::string name(Characters::ToString(type));
        const Characters::Model* row = characters.Find(type);
        ASSERT_NE(row, nullptr) << name;
        ExpectText(row->name, name);
        // Only the first character (free) and numbers 6 and 8 (symbols) have a fixed unlock type.
        // The others are compared with their own value, so what limits them is the check below
        // that they are not free.
        const Unlock expected = t == 0               ? Unlock::free
                                : (t == 6 || t == 8) ? Unlock::symbols
                                                     : row->unlockType;
        EXPECT_EQ(row->unlockType, expected) << name;
        if (t != 0) {
            EXPECT_NE(row->unlockType, Unlock::free) << name << ": only the first character is free";
            EXPECT_GT(row->Price, 0) << name;
        }
        // Only prices in coins count here, and only those of characters, not of their outfits.
        if (row->unlockType == Unlock::coins) cheapest = std::min(cheapest, row->Price);
        EXPECT_FALSE(row->symbolName.empty()) << name;

        const auto* outfits = CharacterThemes::Instance().TryGetCustomThemesForChar(type);
        ASSERT_NE(outfits, nullptr) << name << " has no outfit list";
        // A character has one or two outfits besides its plain look; the checks on prices and
        // colours below go through this list.
        EXPECT_GE(outfits->size(), 1u) << name;
        EXPECT_LE(outfits->size(), 2u) << name;
        for (std::size_t i = 0; i < outfits->size(); ++i) {
            const CharacterTheme& o = (*outfits)[i];
            const std::string where = name + " outfit " + std::to_string(i + 1);
            ExpectText(o.title, where);
            ExpectText(o.unlockDescription, where);
            EXPECT_TRUE(o.unlockType == Unlock::coins || o.unlockType == Unlock::keys) << where;
            EXPECT_GT(o.price, 0) << where;
        }

        // Cleared for each character, so that the entry count below covers this one look and a
        // message names the right character.
        world().log.Clear();
        const auto look = CharacterLook::Load(row->modelName);
        ASSERT_TRUE(look) << name << ": no look \"" << row->modelName << "\"";
        EXPECT_EQ(world().log.Entries().size(), 0u) << name << "'s look loads without a warning";
        // One variant is for the character without an outfit and one for each outfit: two outfits
        // need three variants.
        EXPECT_GE(look->variants.size(), outfits->size() + 1) << name << ": every outfit has its colours";
        const nlohmann::json* text = world().resources.LoadJson(CharacterLook::ResourcePath(row->modelName));
        // Looks are compared by the whole text of their file. emplace does not replace an entry
        // that exists, so on a clash the iterator points at the earlier character, which the
        // message then names.
        auto [it, fresh] = looks.emplace(text->dump(), name);
        EXPECT_TRUE(fresh) << name << " looks exactly like " << it->second;
    }
    EXPECT_LE(cheapest, 1500) << "a first character is within a few runs' coins";
}

TEST_F(DataContentTest, EveryHelmetIsListedOnceAndEveryThemeMatchesItsBoard) {
    Helmets& helmets = Helmets::Instance();
    HelmetThemes& themes = HelmetThemes::Instance();
    // A multiset keeps repeats, so count() below tells a helmet listed twice from one listed once.
    std::multiset<Helmets::HelmType> order(helmets.helmOrder.begin(), helmets.helmOrder.end());

    // The boards the run builds for each helmet and its themes.
    const nlohmann::json* powerups = world().resources.LoadJson("Prefabs/CharacterPowerups");
    ASSERT_NE(powerups, nullptr);
    std::map<std::string, nlohmann::json> boards;
    for (const auto& component : (*powerups)["components"])
        if (component.contains("HelmetSelector"))
            for (const auto& s : component["HelmetSelector"]) boards[s["helmType"]] = s;

    // Filled across all helmets, so an identifier used by two different helmets is caught as well.
    std::set<HelmetThemes::ThemeIdentifier> identifiers;
    int cheapest = 1 << 30;
    // Runs from 1 to glider, so the value 0 is left out. A helmet type added after glider is not
    // visited until this bound is moved.
    for (int h = 1; h <= int(Helmets::HelmType::glider); ++h) {
        const auto type = Helmets::HelmType(h);
        const std::string name(Helmets::ToString(type));
        const Helmets::Helm* row = helmets.Find(type);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(order.count(type), 1u) << name << " in the display order";
        ExpectText(row->name, name);
        ExpectText(row->description, name);
        ASSERT_TRUE(boards.count(name)) << name << " has no board in the run";
        // The table and the run each name the helmet's model. They have to agree, or the run would
        // show another helmet than the table does.
        EXPECT_EQ(row->helmModelName, boards[name]["helmetTemplate"]) << name;
        EXPECT_NE(world().resources.LoadJson(row->helmModelName), nullptr) << name;
        if (row->unlockType == Helmets::UnlockType::coins) {
            EXPECT_GT(row->price, 0) << name;
            cheapest = std::min(cheapest, row->price);
        }
        if (type == Helmets::HelmType::normal)
            EXPECT_EQ(row->unlockType, Helmets::UnlockType::alwaysUnlocked);

        const auto* list = themes.ThemesOf(type);
        // Themes are optional; a helmet without a list is done here.
        if (!list) continue;
        // Theme i of the table belongs to set i + 1 of the board, so set 0 is matched to no theme.
        // A helmet with two themes needs at least three sets.
        const auto& sets = boards[name]["customSets"];
        for (std::size_t i = 0; i < list->size(); ++i) {
            const HelmetThemes::HelmetTheme& t = (*list)[i];
            const std::string where = name + " theme " + std::to_string(i + 1);
            EXPECT_NE(t.identifier, HelmetThemes::ThemeIdentifier::none) << where;
            // insert() reports false in its second value when the identifier was there already.
            EXPECT_TRUE(identifiers.insert(t.identifier).second) << where << " reuses an identifier";
            EXPECT_TRUE(std::string(HelmetThemes::ToString(t.identifier)).rfind(name, 0) == 0)
                << where << ": the identifier is named after its helmet";
            ExpectText(t.powerName, where);
            EXPECT_TRUE(t.unlockType == Helmets::UnlockType::coins ||
                        t.unlockType == Helmets::UnlockType::keys)
                << where;
            EXPECT_GT(t.price, 0) << where;
            // An ASSERT, because the next check indexes the set, and reading past the end of a
            // const JSON array is undefined.
            ASSERT_GT(sets.size(), i + 1) << where << " has no set on the board";
            EXPECT_EQ(sets[i + 1]["ability"], Helmet::ToString(t.power))
                << where << ": the board gives another ability";
            // Shares the minimum with the helmets: one helmet or one theme within the limit is
            // enough.
            if (t.unlockType == Helmets::UnlockType::coins) cheapest = std::min(cheapest, t.price);
        }
    }
    // Each helmet was found exactly once above, so equal sizes leave no room in the order for an
    // entry the table lacks.
    EXPECT_EQ(order.size(), helmets.helmData.size()) << "the order lists only helmets of the table";
    // No identifier was reused and none was "none", so reaching the full count means that each one
    // belongs to a theme.
    EXPECT_EQ(int(identifiers.size()), HelmetThemes::kThemeCount) << "every theme identifier is used";
    EXPECT_LE(cheapest, 1500) << "a first helmet or theme is within a few runs' coins";
}

TEST_F(DataContentTest, EveryUpgradeTheGameAsksForHasARowAndEveryTierOnSaleAPrice) {
    Upgrades& upgrades = Upgrades::Instance();
    // These types only need a row. Prices are checked further down, for the types that are sold.
    for (PropType type :
         {PropType::helmet, PropType::headstart500, PropType::headstart2000, PropType::chest,
          PropType::scorebooster, PropType::flypack, PropType::supershoes, PropType::coinmagnet,
          PropType::letters, PropType::doubleMultiplier, PropType::skiptask1, PropType::skiptask2,
          PropType::skiptask3, PropType::gem, PropType::springJump})
        EXPECT_NE(upgrades.Find(type), nullptr) << ToString(type);
    for (const auto& [type, row] : upgrades.upgrades) {
        const std::string name(ToString(type));
        ExpectText(row.name, name);
        // These three texts are optional, unlike the name, but a key that is given must be a good
        // one.
        for (LanguageKey k : {row.nameTwoLines, row.description, row.mysteryBoxDescription})
            if (k != LanguageKey::Null) ExpectText(k, name);
        if (row.numberOfTiers > 0) {
            // The durations are optional in the row, so they are asserted before being read. A row
            // without tiers may leave them out.
            ASSERT_TRUE(row.durations) << name;
            EXPECT_GE(int(row.durations->size()), row.numberOfTiers) << name << ": a duration per tier";
        }
    }
    // The upgrade shop sells tiers 1 .. n-1 of these, and one at a time the rest.
    for (PropType type :
         {PropType::flypack, PropType::supershoes, PropType::coinmagnet, PropType::doubleMultiplier}) {
        const Upgrade* row = upgrades.Find(type);
        ASSERT_TRUE(row && row->pricesRaw) << ToString(type);
        // The list has a price for tier 0 too, though the loop starts at 1: with four tiers there
        // must be four prices, and tiers 1, 2 and 3 must cost something.
        EXPECT_GE(int(row->pricesRaw->size()), row->numberOfTiers) << ToString(type) << ": a price per tier";
        for (int tier = 1; tier < row->numberOfTiers; ++tier)
            EXPECT_GT(row->getPrice(tier, 0, 0), 0) << ToString(type);
    }
    for (PropType type :
         {PropType::helmet, PropType::headstart500, PropType::headstart2000, PropType::chest,
          PropType::scorebooster, PropType::skiptask1, PropType::skiptask2, PropType::skiptask3}) {
        const Upgrade* row = upgrades.Find(type);
        ASSERT_TRUE(row && row->pricesRaw) << ToString(type);
        // These are bought singly, so the price asked for is that of tier 0.
        EXPECT_GT(row->getPrice(0, 0, 0), 0) << ToString(type);
    }
}

TEST_F(DataContentTest, PlayingWritesNothingIntoTheAssets) {
    auto snapshot = [&] {
        // Maps each file's path to its size and last write time. Comparing two such maps shows a
        // file that was added, removed, resized or written again with the same size.
        std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
        for (const auto& e : fs::recursive_directory_iterator(world().resources.root()))
            if (e.is_regular_file()) files[e.path().string()] = {e.file_size(), e.last_write_time()};
        return files;
    };
    // Taken before Boot, so that writes during start-up are caught as well as those during the
    // run.
    const auto before = snapshot();
    CommandLine options;
    options.headless = true;
    ASSERT_TRUE(Boot(world(), options));
    ASSERT_NE(Game::Instance(), nullptr);
    Game::Instance()->StartNewRun(false);
    StepSeconds(5);
    EXPECT_EQ(snapshot(), before);
}
