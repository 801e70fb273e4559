/*
 * Runs purchases through the shop handler against a real profile and checks everything a purchase
 * touches: balance, goods, mission reports, button callbacks and the copy on disk. Tests start
 * from a funded, saved profile with an empty report list, so what is seen afterwards comes from
 * the purchase. A successful purchase charges, grants, reports and saves in one call. A short
 * balance leaves an offer with the amount lacking, while a purchase that cannot be made at all is
 * refused with a log line and no offer. Expected prices come from the shipped tables, so a change
 * to those tables changes the numbers here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/HelmetThemes.h"
#include "game/data/TasksData.h"
#include "game/data/Upgrades.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/PurchaseHandler.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {

using Report = MissionRecorder::Report;
using CT = Characters::CharacterType;
using HT = Helmets::HelmType;

// Both overrides call the base method first, so the tests count the callbacks without replacing
// what the button normally does.
struct RecordingButton : PurchaseHandler::Button {
    int successes = 0, failures = 0;
    void PurchaseSuccessful() override {
        PurchaseHandler::Button::PurchaseSuccessful();
        ++successes;
    }
    void PurchaseFailure() override {
        PurchaseHandler::Button::PurchaseFailure();
        ++failures;
    }
};

}  // namespace

class PurchaseHandlerTest : public WorldFixture {
protected:
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    PurchaseHandler& handler() { return PurchaseHandler::Instance(); }
    // The recorder is created on the first call, so reports made before that are not in the list.
    // The reference gives access to the recorder's own list, which is why clearing it in Fund
    // starts a new recording.
    std::vector<Report>& reports() {
        if (!_missions) _missions.emplace();
        return _missions->reports;
    }
    // Saving here leaves the profile clean, so a later check of dirty() speaks about the purchase
    // alone. The reports are cleared last, so nothing raised by the setup itself is counted.
    void Fund(int coins, int keys) {
        profile().SetAmountOfCoins(coins);
        profile().SetAmountOfKeys(keys);
        profile().SaveIfDirty();
        reports().clear();
    }

private:
    std::optional<MissionRecorder> _missions;
};

TEST_F(PurchaseHandlerTest, UpgradesChargeTheNextTierOrOneUnitAndReportTheSpending) {
    struct Case {
        PropType type;
        int tierBefore;
        int price;  // of the shipped table
        // The whole list is compared, so the order matters and an extra report fails the case.
        std::vector<Report> reports;
    };
    // clang-format off
    const Case cases[] = {
        {PropType::flypack,       0, 1000, {{TaskTarget::SpendCoin, 1000, -1}, {TaskTarget::HaveUpgrades, 1, -1}}},
        {PropType::coinmagnet,    4, 16000, {{TaskTarget::SpendCoin, 16000, -1}, {TaskTarget::HaveUpgrades, 1, -1}}},
        {PropType::helmet,        0, 500,  {{TaskTarget::SpendCoin, 500, -1}}},
        {PropType::headstart2000, 0, 6000, {{TaskTarget::SpendCoin, 6000, -1}, {TaskTarget::HaveHeadStartLarge, 1, -1}}},
        {PropType::scorebooster,  0, 3000, {{TaskTarget::SpendCoin, 3000, -1}}},
        {PropType::chest,         0, 500,  {{TaskTarget::SpendCoin, 500, -1}, {TaskTarget::BuyMysterybox, 1, -1}}},
        {PropType::skiptask2,     0, 2000, {{TaskTarget::SpendCoin, 2000, 1}, {TaskTarget::SkipTask, 1, -1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        // Tiers can only be raised one at a time. For coinmagnet this goes from 0 to 4, and the
        // purchase then pays 16000 for the fifth tier.
        for (int i = profile().GetCurrentTier(c.type); i < c.tierBefore; ++i)
            profile().IncreasePowerupTier(c.type);
        const int stockBefore = profile().GetUpgradeAmount(c.type);
        // The 7 extra coins make the remainder the same for every row and show that exactly the
        // price was taken, not the whole balance.
        Fund(c.price + 7, 0);
        int notified = 0;
        const auto handle = handler().AddOnUpgradePurchase([&] { ++notified; });
        RecordingButton button;
        // Set beforehand so that the false checked below shows that the purchase ended the
        // button's waiting state.
        button.purchaseInProgress = true;

        EXPECT_TRUE(handler().PurchaseUpgrade(c.type, &button));
        // The callback refers to a counter local to this round, so it has to be removed before the
        // round ends. Left in place, the next purchase would write to a dead variable.
        handler().RemoveOnUpgradePurchase(handle);
        EXPECT_EQ(profile().amountOfCoins(), 7);
        EXPECT_EQ(reports(), c.reports);
        EXPECT_EQ(button.successes, 1);
        EXPECT_FALSE(button.purchaseInProgress);
        EXPECT_EQ(notified, 1);
        EXPECT_FALSE(profile().dirty()) << "a purchase is saved at once";
        const bool tiered = c.type == PropType::flypack || c.type == PropType::coinmagnet;
        if (tiered) EXPECT_EQ(profile().GetCurrentTier(c.type), c.tierBefore + 1);
        // Chest and skiptask2 are neither tiered nor stocked: they are paid for and reported, but
        // their amount in the profile stays as it was. The tiered types do not change their amount
        // either.
        const bool stocked = c.type == PropType::helmet || c.type == PropType::headstart2000 ||
                             c.type == PropType::scorebooster;
        EXPECT_EQ(profile().GetUpgradeAmount(c.type), stockBefore + (stocked ? 1 : 0));
    }
}

TEST_F(PurchaseHandlerTest, PricesRiseWithTheStorylineSetsReachedAndStopAtTheirEnd) {
    TasksData::Instance().EnsureLoaded();
    // Four sets give the price rise a known end. The list is loaded first, so the resize works on
    // the filled list.
    TasksData::Instance().singleuseTasks.resize(4);
    const Upgrade& magnet = *Upgrades::Instance().Find(PropType::coinmagnet);
    // clang-format off
    const struct { int set; int price; } cases[] = {{-1, 1000}, {0, 1000}, {3, 1150}, {4, 1200}, {9, 1200}};
    // clang-format on
    for (const auto& c : cases) {
        // Nothing is bought in this loop, so the tier to buy stays the first one at 1000 and only
        // the set moves the price. Each set reached adds 50: set 3 gives 1000 + 3 * 50 = 1150, and
        // set 4 gives 1200. Set 9 is held at the four sets there are, and -1 counts as none.
        profile().InitCurrentTaskSet(c.set, 3, true);
        EXPECT_EQ(PurchaseHandler::Price(magnet, PurchaseHandler::TierToBuy(magnet, PropType::coinmagnet)),
                  c.price)
            << "set " << c.set;
    }
}

TEST_F(PurchaseHandlerTest, AShortBalanceOpensTheNoticeOfTheAmountMissingAndChangesNothing) {
    // One coin below the 1000 of the first flypack tier, the closest balance that must still be
    // refused.
    Fund(999, 3);
    const int stock = profile().GetUpgradeAmount(PropType::helmet);
    RecordingButton button;
    button.purchaseInProgress = true;
    EXPECT_FALSE(handler().PurchaseUpgrade(PropType::flypack, &button));
    EXPECT_FALSE(button.purchaseInProgress);
    // An ASSERT, because the lines below read through the offer and must not run without one. Each
    // refusal replaces the last offer, so its checks have to come before the next purchase.
    ASSERT_TRUE(handler().lastOffer());
    EXPECT_EQ(handler().lastOffer()->price, 1000);
    EXPECT_EQ(handler().lastOffer()->missing, 1);
    EXPECT_EQ(handler().lastOffer()->currency, PurchaseHandler::Currency::coins);

    EXPECT_FALSE(handler().PurchaseCharacter(CT::ollie, 0));
    // The character costs 15 keys and 3 are there, so 12 are lacking.
    EXPECT_EQ(handler().lastOffer()->missing, 12);
    EXPECT_EQ(handler().lastOffer()->currency, PurchaseHandler::Currency::keys);

    // Two helmets at 500 each cost 1000 against 999 coins, so the price is worked out for the
    // whole pack and 1 coin is lacking.
    button.number = 2;
    EXPECT_FALSE(handler().PurchaseHelmet(button));
    EXPECT_EQ(handler().lastOffer()->title, "Helmet");
    EXPECT_EQ(handler().lastOffer()->missing, 1);

    // This call buys nothing by itself: with 3 keys of the 5 needed it only opens the notice for
    // the other 2.
    handler().PurchaseKeysIfNeeded(5);
    EXPECT_EQ(handler().lastOffer()->title, "Keys popup");
    EXPECT_EQ(handler().lastOffer()->missing, 2);

    EXPECT_EQ(profile().amountOfCoins(), 999);
    EXPECT_EQ(profile().amountOfKeys(), 3);
    EXPECT_EQ(profile().GetCurrentTier(PropType::flypack), 0);
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::helmet), stock);
    EXPECT_FALSE(profile().IsCollectionComplete(int(CT::ollie)));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(button.successes, 0);
}

TEST_F(PurchaseHandlerTest, CharactersAndOutfitsAreBoughtInTheirOwnCurrency) {
    struct Case {
        CT character;
        int outfit;
        // Each row is funded anew, so the amounts do not build up from row to row, while
        // characters and outfits bought earlier stay owned.
        int coins, keys;  // left after the purchase from 50000 coins and 100 keys
        std::vector<Report> reports;
    };
    // clang-format off
    const Case cases[] = {
        {CT::mira,  0, 49000, 100, {{TaskTarget::SpendCoin, 1000, -1}, {TaskTarget::HaveMira, 1, -1}}},
        {CT::ollie, 0, 50000, 85,  {{TaskTarget::SpendKeys, 15, -1}}},
        {CT::dash,  1, 49000, 100, {{TaskTarget::SpendCoin, 1000, -1}}},
        {CT::dash,  2, 50000, 80,  {{TaskTarget::SpendKeys, 20, -1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Characters::ToString(c.character)) + " outfit " + std::to_string(c.outfit));
        Fund(50000, 100);
        // Taken before the purchase, because an outfit must leave the symbol count alone whereas
        // buying a character raises it.
        const int symbols = profile().GetCollectedSymbols(int(c.character));
        EXPECT_TRUE(handler().PurchaseCharacter(c.character, c.outfit));
        EXPECT_EQ(profile().amountOfCoins(), c.coins);
        EXPECT_EQ(profile().amountOfKeys(), c.keys);
        EXPECT_EQ(reports(), c.reports);
        EXPECT_TRUE(profile().IsCollectionComplete(int(c.character)));
        if (c.outfit > 0) {
            EXPECT_TRUE(profile().IsThemeUnlockedForCharacter(int(c.character), c.outfit));
            EXPECT_EQ(profile().GetCollectedSymbols(int(c.character)), symbols)
                << "an outfit buys no symbols";
        }
        EXPECT_FALSE(profile().dirty());
    }
}

TEST_F(PurchaseHandlerTest, ACharacterBoughtAfterSomeSymbolsEndsAboveItsPrice) {
    // Collected before Fund, so that whatever this step reports is cleared along with the rest of
    // the setup.
    profile().CollectSymbol(int(CT::mira), 3);
    Fund(1000, 0);
    EXPECT_TRUE(handler().PurchaseCharacter(CT::mira, 0));
    // The purchase adds the full price of 1000 in symbols on top of the 3 already there instead of
    // filling up to 1000, and a count above the price still counts as complete.
    EXPECT_EQ(profile().GetCollectedSymbols(int(CT::mira)), 1003);
    EXPECT_TRUE(profile().IsCollectionComplete(int(CT::mira)));
}

TEST_F(PurchaseHandlerTest, HelmetsThemesAndPacksAreBoughtAndGranted) {
    Fund(50000, 100);
    RecordingButton button;
    // Theme 0 stands for the helmet itself: it sets the unlock flag and costs 50000 - 48500 = 1500
    // coins.
    EXPECT_TRUE(handler().PurchaseHelmetTheme(HT::bouncer, 0, &button));
    EXPECT_TRUE(profile().IsHelmetUnlockFlagSet(HT::bouncer));
    EXPECT_EQ(profile().amountOfCoins(), 48500);

    // Theme number 2 of hotrod is its second slot, bought with keys.
    EXPECT_TRUE(handler().PurchaseHelmetTheme(HT::hotrod, 2, &button));
    EXPECT_TRUE(
        profile().helmetUserData().IsThemeOwned(HT::hotrod, HelmetThemes::ThemeIdentifier::hotrodChrome));
    // Buying a theme only makes it owned. It is not put on by the purchase.
    EXPECT_FALSE(
        profile().helmetUserData().IsThemeActive(HT::hotrod, HelmetThemes::ThemeIdentifier::hotrodChrome));
    EXPECT_EQ(profile().amountOfKeys(), 80);
    EXPECT_EQ(button.successes, 2);

    const int stock = profile().GetUpgradeAmount(PropType::helmet);
    button.number = 5;
    EXPECT_TRUE(handler().PurchaseHelmet(button));
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::helmet), stock + 5);
    EXPECT_EQ(profile().amountOfCoins(), 48500 - 2500);
    // The reports of the earlier purchases are still in the list, so only the last entry belongs
    // to the pack: one report of 5 * 500 = 2500, not five of 500.
    EXPECT_EQ(reports().back(), (Report{TaskTarget::SpendCoin, 2500, -1}));
    EXPECT_FALSE(profile().dirty());
}

TEST_F(PurchaseHandlerTest, PurchasesThatCannotBeMadeAreRefusedBeforeAnythingIsCharged) {
    // Plenty of both currencies, so that no row can be refused merely for a short balance.
    Fund(100000, 100);
    profile().CollectSymbol(int(CT::mira), 1000);
    profile().UnlockTheme(int(CT::mira), 1);
    profile().UnlockTheme(HT::normal, HelmetThemes::ThemeIdentifier::normalSparkle);
    // Five raises take supershoes to its last tier, which leaves no next tier to buy.
    for (int i = 0; i < 5; ++i) profile().IncreasePowerupTier(PropType::supershoes);
    profile().SaveIfDirty();
    RecordingButton button;
    button.number = 0;
    struct Case {
        const char* what;
        // Held as a function so that each purchase runs inside the loop, after the button was set
        // and the log cleared for it. The button is captured by reference, so the pack row sees
        // its number of 0.
        std::function<bool()> purchase;
        bool hasButton = true;  // character purchases answer the character screen instead
    };
    // clang-format off
    const Case cases[] = {
        {"the last tier",                 [&] { return handler().PurchaseUpgrade(PropType::supershoes, &button); }},
        {"an upgrade without prices",     [&] { return handler().PurchaseUpgrade(PropType::letters, &button); }},
        {"a type the shop does not sell", [&] { return handler().PurchaseUpgrade(PropType::gem, &button); }},
        {"a type without a row",          [&] { return handler().PurchaseUpgrade(PropType::easteregg, &button); }},
        {"a character already owned",     [&] { return handler().PurchaseCharacter(CT::mira, 0); }, false},
        {"a free character",              [&] { return handler().PurchaseCharacter(CT::dash, 0); }, false},
        {"an outfit already owned",       [&] { return handler().PurchaseCharacter(CT::mira, 1); }, false},
        {"an outfit past the list",       [&] { return handler().PurchaseCharacter(CT::mira, 2); }, false},
        {"an outfit of a locked runner",  [&] { return handler().PurchaseCharacter(CT::tomo, 1); }, false},
        {"a runner won with symbols",     [&] { return handler().PurchaseCharacter(CT::nova, 0); }, false},
        {"a helmet always unlocked",      [&] { return handler().PurchaseHelmetTheme(HT::normal, 0, &button); }},
        {"a hidden helmet",               [&] { return handler().PurchaseHelmetTheme(HT::daisy, 0, &button); }},
        {"a helmet theme already owned",  [&] { return handler().PurchaseHelmetTheme(HT::normal, 1, &button); }},
        {"a helmet theme past the list",  [&] { return handler().PurchaseHelmetTheme(HT::stubby, 2, &button); }},
        {"a pack of no helmets",          [&] { return handler().PurchaseHelmet(button); }},
    };
    // clang-format on
    const int helmets = profile().GetUpgradeAmount(PropType::helmet);
    // Balances and reports are checked once after the loop: since every row must leave them
    // untouched, a single charge in any row would show in the totals.
    for (const Case& c : cases) {
        button.purchaseInProgress = true;
        // Cleared for each row, so the entry found afterwards was written by this refusal and not
        // by an earlier one.
        world().log.Clear();
        EXPECT_FALSE(c.purchase()) << c.what;
        EXPECT_FALSE(world().log.Entries().empty()) << c.what << " is refused with a log line";
        if (c.hasButton) EXPECT_FALSE(button.purchaseInProgress) << c.what;
    }
    // A negative pack must be refused before its price is worked out into a charge, since a
    // negative charge would add coins and take helmets away.
    button.number = -3;
    EXPECT_FALSE(handler().PurchaseHelmet(button));
    EXPECT_EQ(profile().amountOfCoins(), 100000);
    EXPECT_EQ(profile().amountOfKeys(), 100);
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::helmet), helmets);
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(handler().lastOffer()) << "a refusal is not a short balance";
    EXPECT_EQ(button.successes, 0);
}

TEST_F(PurchaseHandlerTest, TiersGoUpOneAtATimeAndAnOwnedCharacterIsNotChargedAgain) {
    // Exactly the 1000 + 2000 of the first two tiers, so the second purchase also shows that a
    // balance equal to the price is enough.
    Fund(3000, 0);
    RecordingButton button;
    EXPECT_TRUE(handler().PurchaseUpgrade(PropType::flypack, &button));
    EXPECT_EQ(profile().GetCurrentTier(PropType::flypack), 1);
    EXPECT_TRUE(handler().PurchaseUpgrade(PropType::flypack, &button));
    EXPECT_EQ(profile().amountOfCoins(), 0) << "tier 1 cost 1000, tier 2 cost 2000";
    EXPECT_EQ(profile().GetCurrentTier(PropType::flypack), 2);
    // This one fails because the balance is 0, which leaves the character unowned for the funded
    // attempt below.
    EXPECT_FALSE(handler().PurchaseCharacter(CT::mira, 0));
    Fund(5000, 0);
    EXPECT_TRUE(handler().PurchaseCharacter(CT::mira, 0));
    // The 4000 coins left would cover the price of 1000 again, so this refusal comes from
    // ownership and not from the balance.
    EXPECT_FALSE(handler().PurchaseCharacter(CT::mira, 0));
    EXPECT_EQ(profile().amountOfCoins(), 4000) << "the second tap charges nothing";
}

TEST_F(PurchaseHandlerTest, APurchaseIsOnDiskBeforeTheGameCouldStop) {
    // Fund saves the starting balance, so a purchase that was not written would show up after the
    // restart as the full 20000 coins.
    Fund(20000, 50);
    // A purchase without a button is allowed and is charged and saved like any other.
    EXPECT_TRUE(handler().PurchaseUpgrade(PropType::coinmagnet, nullptr));
    EXPECT_TRUE(handler().PurchaseCharacter(CT::ollie, 0));
    EXPECT_TRUE(handler().PurchaseHelmetTheme(HT::retro, 1, nullptr));
    RestartWorld();  // no save moment in between: the purchases were written when they were made
    // 1000 for the magnet tier and 800 for the helmet theme leave 18200 coins. The character took
    // 15 of the 50 keys, hence 35 on the next line.
    EXPECT_EQ(profile().amountOfCoins(), 20000 - 1000 - 800);
    EXPECT_EQ(profile().amountOfKeys(), 35);
    EXPECT_EQ(profile().GetCurrentTier(PropType::coinmagnet), 1);
    EXPECT_TRUE(profile().IsCollectionComplete(int(CT::ollie)));
    EXPECT_TRUE(profile().helmetUserData().IsThemeOwned(HT::retro, HelmetThemes::ThemeIdentifier::retroWave));
}
