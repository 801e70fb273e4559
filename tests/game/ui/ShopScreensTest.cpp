// The shops and reward popups on the real scene and templates: buying from the upgrade shop, the
// short-balance notice, and the free-reward popup's fades and buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UISprite.h"
#include "game/app/CommandLine.h"
#include "game/app/Settings.h"
#include "game/data/HelmetThemes.h"
#include "game/data/TasksManager.h"
#include "game/pickups/HelmetManager.h"
#include "game/platform/LocalAdsPackage.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/run/Game.h"
#include "game/ui/CharacterScreenManager.h"
#include "game/ui/GetFreeRewardPopup.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"
#include "game/ui/UpgradeHelper.h"
#include "game/ui/UpgradeScreen.h"
#include "support/GameSceneFixture.h"

namespace {

// Adds label reading, popup clearing and a choice of ads mode to the game scene.
class ShopScreensTest : public GameSceneFixture {
public:
    // Passes the ads mode into the boot options, so a test class must choose its mode before the
    // base SetUp runs.
    void BootOptions(CommandLine& options) override {
        options.skipTutorial = false;
        options.ads = adsMode;
    }
    // A missing child, or one without a label, gives an empty string instead of a crash. A
    // comparison with an expected text then fails and names the text.
    std::string Text(const std::string& screen, const std::string& child) {
        engine::GameObject* g = Child(screen, child);
        auto* l = g ? g->GetComponent<engine::ui::UILabel>() : nullptr;
        return l ? l->text : "";
    }
    // Closes popups until the queue is empty, then lets two frames pass so the screen below can
    // settle before the next tap.
    void CloseAllPopups() {
        while (!ui->IsPopupQueueEmpty()) ui->ClosePopup();
        Step(2);
    }
    LocalAdsPackage::Mode adsMode = LocalAdsPackage::Mode::ready;
};

class ShopScreensWithoutVideosTest : public ShopScreensTest {
public:
    // The mode is set ahead of the base SetUp because the boot reads it there; set afterwards, the
    // game would already be running with videos ready.
    void SetUp() override {
        adsMode = LocalAdsPackage::Mode::unavailable;
        ShopScreensTest::SetUp();
    }
};

TEST_F(ShopScreensTest, TheUpgradeShopSellsTheNextTierAndAShortBalanceShowsTheNotice) {
    PlayerInfo& profile = PlayerInfo::Instance();
    // 1500 coins pay for the first tier at 1,000 and leave 500, which is too little for the second
    // tier at 2,000.
    profile.SetAmountOfCoins(1500);
    ASSERT_TRUE(TapButton("FrontUI", "UpgradesButton"));
    ASSERT_EQ(ui->TopScreen(), "UpgradesUI_shop");
    // The screen component sits on an ancestor of the list, so it is reached upwards from the
    // child.
    UpgradeScreen* shop = Child("UpgradesUI_shop", "List")->GetComponentInParent<UpgradeScreen>();
    ASSERT_NE(shop, nullptr);
    const auto rows = shop->Rows();
    // The later checks index into these rows, so a wrong count stops the test here.
    ASSERT_EQ(rows.size(), 12u) << "four upgrades, five items, a skip for each open mission";
    EXPECT_EQ(rows[0]->gameObject().name, "000");
    EXPECT_EQ(rows[11]->gameObject().name, "011");
    EXPECT_EQ(rows[0]->type(), PropType::flypack);
    // Reads the label afresh on each call, so the same helper shows the price before and after a
    // purchase.
    auto price = [&](UpgradeHelper* row) {
        return row->transform().Find("Price")->gameObject().GetComponent<engine::ui::UILabel>()->text;
    };
    // Counts the children of Tiers whose name begins with the prefix: rfind from position 0 can
    // match at the start alone. The comparison gives 0 or 1, which is added to n. "ActiveSlot"
    // does not count as "slot", as it neither starts that way nor shares its case.
    auto pips = [&](UpgradeHelper* row, const char* prefix) {
        int n = 0;
        for (engine::Transform* c : row->transform().Find("Tiers")->children())
            n += c->gameObject().name.rfind(prefix, 0) == 0;
        return n;
    };
    EXPECT_EQ(price(rows[0]), "1,000") << "the first tier is priced at tier 1";
    EXPECT_EQ(pips(rows[0], "slot"), 5);
    EXPECT_EQ(pips(rows[0], "ActiveSlot"), 0);

    // The button is passed as an object because each row has its own child named Buy, and a search
    // by name would not say which row is meant.
    ASSERT_TRUE(TapButton(&rows[0]->transform().Find("Buy")->gameObject()));
    EXPECT_EQ(profile.GetCurrentTier(PropType::flypack), 1);
    EXPECT_EQ(profile.amountOfCoins(), 500);
    EXPECT_EQ(pips(rows[0], "ActiveSlot"), 1);
    EXPECT_EQ(price(rows[0]), "2,000");
    EXPECT_EQ(price(rows[1]), "1,000") << "each upgrade keeps its own tier";

    ASSERT_TRUE(TapButton(&rows[0]->transform().Find("Buy")->gameObject()));
    EXPECT_EQ(ui->GetCurrentPopupName(), "NotEnoughCurencyPopup");
    // The notice shows the gap and not the price: 2,000 less the 500 in hand is 1,500. The two
    // checks after it confirm that a refused purchase takes no coins and raises no tier.
    EXPECT_EQ(Text("NotEnoughCurencyPopup", "Missing"), "1,500");
    EXPECT_EQ(profile.amountOfCoins(), 500);
    EXPECT_EQ(profile.GetCurrentTier(PropType::flypack), 1);
    ASSERT_TRUE(TapButton("NotEnoughCurencyPopup", "Close"));
    EXPECT_TRUE(ui->IsPopupQueueEmpty());
    // Tried again, the notice leads on to the quick coin shop.
    ASSERT_TRUE(TapButton(&rows[0]->transform().Find("Buy")->gameObject()));
    ASSERT_TRUE(TapButton("NotEnoughCurencyPopup", "TopUp"));
    EXPECT_EQ(ui->GetCurrentPopupName(), "CoinsUI_quick");
    ui->ClosePopup();
    Step(2);

    // The next run's jetpack lasts the new tier's time.
    EXPECT_FLOAT_EQ(profile.GetPowerupDuration(PropType::flypack), 12.f);
}

TEST_F(ShopScreensTest, SkipRowsFollowTheMissionsOfTheSetAndTheRowsBelowCloseUp) {
    PlayerInfo& profile = PlayerInfo::Instance();
    TasksManager& tasks = TasksManager::Instance();
    // Enough coins that no purchase in this test can run short.
    profile.SetAmountOfCoins(100000);
    ASSERT_TRUE(TapButton("FrontUI", "UpgradesButton"));
    UpgradeScreen* shop = Child("UpgradesUI_shop", "List")->GetComponentInParent<UpgradeScreen>();
    ASSERT_NE(shop, nullptr);
    // Takes the height of the row's card, which is what moves when rows above it go away.
    auto top = [](UpgradeHelper* row) {
        return row->transform().Find("Card")->gameObject().GetComponent<engine::ui::UISprite>()->position.y;
    };
    // Picks the skip rows by a range of types, which relies on skiptask1 to skiptask3 standing
    // next to each other in the enum. It asks the shop again on each call, since rows come and go.
    auto skipRows = [&] {
        std::vector<UpgradeHelper*> out;
        for (UpgradeHelper* r : shop->Rows())
            if (r->type() >= PropType::skiptask1 && r->type() <= PropType::skiptask3) out.push_back(r);
        return out;
    };
    auto skips = skipRows();
    ASSERT_EQ(skips.size(), 3u);
    // The places are noted before anything is bought, as the reference for both the closing up and
    // the next set.
    const float places[3] = {top(skips[0]), top(skips[1]), top(skips[2])};
    // Kept as a copy, so the mission's goal can be looked for in the row's text.
    const TaskInfo first = tasks.GetTaskInfo(0);
    const auto amount =
        skips[0]->transform().Find("Amount")->gameObject().GetComponent<engine::ui::UILabel>()->text;
    EXPECT_FALSE(amount.empty());
    EXPECT_NE(amount.find(std::to_string(first.task.aim)), std::string::npos) << amount;

    // Buying the first skip (at the list's end) completes that mission; its row goes and the two
    // below move up.
    auto* list = Child("UpgradesUI_shop", "List")->GetComponent<engine::ui::UIScrollList>();
    const engine::ui::UIWidget::Context context{world().input.screenWidth, world().input.screenHeight,
                                                nullptr};
    // The skip rows lie at the bottom of the list, so it is scrolled to its end, and one frame
    // passes before the tap.
    list->SetScroll(list->MaxScroll(context), context);
    Step();
    const int coins = profile.amountOfCoins();
    ASSERT_TRUE(TapButton(&skips[0]->transform().Find("Buy")->gameObject()));
    EXPECT_TRUE(tasks.GetTaskInfo(0).complete);
    EXPECT_LT(profile.amountOfCoins(), coins);
    // The list of rows is fetched again because the first of the old pointers belongs to the row
    // just removed. What was second, skiptask2, now has to stand in the first place.
    skips = skipRows();
    ASSERT_EQ(skips.size(), 2u);
    EXPECT_EQ(skips[0]->type(), PropType::skiptask2);
    EXPECT_FLOAT_EQ(top(skips[0]), places[0]);
    EXPECT_FLOAT_EQ(top(skips[1]), places[1]);

    // The set's last missions done, the next set brings three new rows in the same places.
    const int set = tasks.currentTaskSet();
    // These two are skipped directly and not through the shop, so the shop has to notice the
    // change by itself. With mission 0 already bought, they finish the set and the set number goes
    // up by one.
    tasks.SkipTask(1);
    tasks.SkipTask(2);
    ASSERT_EQ(tasks.currentTaskSet(), set + 1);
    Step(2);
    skips = skipRows();
    ASSERT_EQ(skips.size(), 3u);
    // The first twelve rows were named 000 to 011, so the three new ones continue with 012, 013
    // and 014. Their names follow the order of creation, while their places are those noted at the
    // start.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(skips[std::size_t(i)]->type(), shop->powerupSkipTask[std::size_t(i)]);
        EXPECT_FLOAT_EQ(top(skips[std::size_t(i)]), places[i]);
        EXPECT_EQ(skips[std::size_t(i)]->gameObject().name, "01" + std::to_string(2 + i))
            << "named by creation";
    }
    EXPECT_EQ(shop->Rows().size(), 12u);
}

TEST_F(ShopScreensTest, TheQuickCoinShopTopsUpWithAVideoOrTheGiftOverItself) {
    PlayerInfo& profile = PlayerInfo::Instance();
    // The balance is read first and the checks are relative to it, so the test does not depend on
    // the starting number of keys.
    const int keys = profile.amountOfKeys();
    ui->QueuePopup("CoinsUI_quick");
    Step(3);
    ASSERT_EQ(ui->GetCurrentPopupName(), "CoinsUI_quick");
    EXPECT_EQ(Text("CoinsUI_quick", "Keys"), std::to_string(keys));
    EXPECT_EQ(Text("CoinsUI_quick", "KeysVideoTitle"), "5 keys");
    EXPECT_EQ(Text("CoinsUI_quick", "CoinsVideoTitle"), "500 coins");

    // The video plays, then its reward opens over the shop; taken, the shop shows the new balance.
    ASSERT_TRUE(TapButton("CoinsUI_quick", "VideoKeys"));
    // Five seconds are enough for the video to finish and its reward popup to open.
    StepSeconds(5.f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    EXPECT_EQ(Text(FreeRewardManager::kPopup, "FreeMessageLabel"), " 5 Gems Reward");
    ASSERT_TRUE(TapButton(FreeRewardManager::kPopup, "getBtn"));
    // The reward popup needs time to fade out before the shop is the current popup again.
    StepSeconds(0.6f);
    EXPECT_EQ(profile.amountOfKeys(), keys + 5);
    ASSERT_EQ(ui->GetCurrentPopupName(), "CoinsUI_quick");
    EXPECT_EQ(Text("CoinsUI_quick", "Keys"), std::to_string(keys + 5));

    // The gift opens over it too, and the shop stays behind.
    ASSERT_TRUE(TapButton("CoinsUI_quick", "GiftOffer"));
    StepSeconds(0.4f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    // The current popup is now the gift, so the shop is looked for in the queue: it must still be
    // there to come back to.
    EXPECT_TRUE(ui->IsPopupAlreadyQueued("CoinsUI_quick"));
}

TEST_F(ShopScreensTest, TheMenusCoinShopPageOffersTheSameTopUps) {
    PlayerInfo& profile = PlayerInfo::Instance();
    const int coins = profile.amountOfCoins();
    ASSERT_TRUE(TapButton("FrontUI", "CoinShopButton"));
    ASSERT_EQ(ui->TopScreen(), "CoinsUI_shop");
    EXPECT_EQ(Text("CoinsUI_shop", "CoinsVideoTitle"), "500 coins");
    ASSERT_TRUE(TapButton("CoinsUI_shop", "VideoCoins"));
    StepSeconds(5.f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    ASSERT_TRUE(TapButton(FreeRewardManager::kPopup, "getBtn"));
    StepSeconds(0.6f);
    EXPECT_EQ(profile.amountOfCoins(), coins + 500);
    // This shop is a screen and not a popup, so it stays the top screen while the reward popup
    // opens and closes over it.
    EXPECT_EQ(ui->TopScreen(), "CoinsUI_shop") << "the page stays open under the reward";
}

TEST_F(ShopScreensWithoutVideosTest, TheQuickCoinShopSaysWhenNoVideoCanPlay) {
    const int keys = PlayerInfo::Instance().amountOfKeys();
    ui->QueuePopup("CoinsUI_quick");
    Step(3);
    const auto* video = Child("CoinsUI_quick", "VideoKeys")->GetComponent<engine::ui::UIButton>();
    EXPECT_EQ(video->text, "No video now");
    EXPECT_FALSE(video->interactable);
    // The result of the tap is left unchecked, since the button cannot be used. The wait that
    // follows is as long as the one for a real video, so a reward that came late would still be
    // caught.
    TapButton("CoinsUI_quick", "VideoKeys");
    StepSeconds(5.f);
    EXPECT_EQ(ui->GetCurrentPopupName(), "CoinsUI_quick");
    EXPECT_EQ(PlayerInfo::Instance().amountOfKeys(), keys);
}

TEST_F(ShopScreensTest, AFreeRewardIsTakenOnlyAfterTheFadeAndTheCloseButtonGrantsNothing) {
    PlayerInfo& profile = PlayerInfo::Instance();
    Settings::debugRewardKeys() = true;
    headless().TapKey(Game::kDebugRewardKey);
    StepSeconds(1.0f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    EXPECT_EQ(Text(FreeRewardManager::kPopup, "FreeMessageLabel"), " 500 Coins Reward");
    EXPECT_FALSE(Child(FreeRewardManager::kPopup, "closeBtn")->activeSelf())
        << "a video reward cannot be left";

    // Read with the popup already open, which shows that opening it has paid nothing yet.
    const int coins = profile.amountOfCoins();
    // A video finished while the first popup is open waits its turn.
    FreeRewardManager::Instance().SetFreeRewardType(FreeRewardType::viewkeys);
    // The opening fade has to end before getBtn takes a tap.
    StepSeconds(0.4f);
    ASSERT_TRUE(TapButton(FreeRewardManager::kPopup, "getBtn"));
    // The coins are paid at the tap itself, before the popup has faded out.
    EXPECT_EQ(profile.amountOfCoins(), coins + 500);
    // At 0.1 s after the tap the old text must still stand; at 0.4 s the waiting reward has taken
    // its place. A text changed too early would flash the next reward during the fade.
    StepSeconds(0.1f);
    EXPECT_EQ(Text(FreeRewardManager::kPopup, "FreeMessageLabel"), " 500 Coins Reward") << "still fading out";
    StepSeconds(0.3f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    EXPECT_EQ(Text(FreeRewardManager::kPopup, "FreeMessageLabel"), " 5 Gems Reward");

    const int keys = profile.amountOfKeys();
    // The popup has only just changed to the second reward, so this tap falls into its opening
    // fade. The return value is ignored and the key balance is the proof.
    TapButton(FreeRewardManager::kPopup, "getBtn", 2);
    EXPECT_EQ(profile.amountOfKeys(), keys) << "a tap during the opening fade does nothing";
    StepSeconds(0.4f);
    ASSERT_TRUE(TapButton(FreeRewardManager::kPopup, "getBtn"));
    EXPECT_EQ(profile.amountOfKeys(), keys + 5);
    StepSeconds(0.5f);
    EXPECT_TRUE(ui->IsPopupQueueEmpty());

    // The gift: closed with its close button, it grants nothing and the gift stays ready.
    ASSERT_TRUE(TapButton("FrontUI", "GiftButton"));
    StepSeconds(0.4f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    ASSERT_TRUE(TapButton(FreeRewardManager::kPopup, "closeBtn"));
    StepSeconds(0.5f);
    // Both balances are compared with their values after the two video rewards, so a gift of
    // either kind would show.
    EXPECT_EQ(profile.amountOfKeys(), keys + 5);
    EXPECT_EQ(profile.amountOfCoins(), coins + 500);
    EXPECT_TRUE(FreeRewardManager::Instance().IsFreeGiftReady());
    // The flag for a pressed get button must not stay set after a close, or it would outlast the
    // popup.
    EXPECT_FALSE(UIScreenController::isGetBtnPressed());
}

TEST_F(ShopScreensTest, TheCharacterScreenBuysShowsAndSelectsARunner) {
    PlayerInfo& profile = PlayerInfo::Instance();
    // 1200 coins buy the runner at 1,000 and leave 200, too little for the outfit tried later.
    profile.SetAmountOfCoins(1200);
    // Puts the rating counter at the value for which opening the character screen asks for a
    // rating; the screen then moves it on to 2, checked below.
    world().prefs.SetInt("RATEING", 1);
    ASSERT_TRUE(TapButton("FrontUI", "CharactersButton"));
    ASSERT_EQ(ui->TopScreen(), "CharacterScreen");
    EXPECT_TRUE(ui->IsPopupAlreadyQueued("RatePopup")) << "the rating request after the first game over";
    EXPECT_EQ(world().prefs.GetInt("RATEING"), 2);
    // The rating popup lies over the screen and has to go before the buttons below it are used.
    CloseAllPopups();
    EXPECT_EQ(Text("CharacterScreen", "CharacterName"), "Dash");

    ASSERT_TRUE(TapButton("CharacterScreen", "Next"));
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    ASSERT_EQ(m.shownCharacter(), Characters::CharacterType::mira);
    EXPECT_EQ(Text("CharacterScreen", "SelectPrice"), "1,000");
    EXPECT_TRUE(Child("CharacterScreen", "SelectCoin")->activeSelf());
    EXPECT_TRUE(Child("CharacterScreen", "Outfit1Lock")->activeSelf());

    ASSERT_TRUE(TapButton("CharacterScreen", "SelectButton"));
    EXPECT_EQ(profile.amountOfCoins(), 200);
    // Ownership is kept as a completed collection, also for a runner bought with coins.
    EXPECT_TRUE(profile.IsCollectionComplete(int(Characters::CharacterType::mira)));
    EXPECT_EQ(profile.currentCharacter(), int(Characters::CharacterType::mira)) << "a new runner is selected";
    EXPECT_TRUE(ui->IsPopupAlreadyQueued("CelebrationPopup")) << "the unlock is celebrated";
    CloseAllPopups();

    // An outfit too dear shows the notice and keeps the runner as it was.
    ASSERT_TRUE(TapButton("CharacterScreen", "Outfit1"));
    EXPECT_EQ(m.shownTheme(), 1);
    ASSERT_TRUE(TapButton("CharacterScreen", "SelectButton"));
    EXPECT_EQ(ui->GetCurrentPopupName(), "NotEnoughCurencyPopup");
    EXPECT_EQ(profile.amountOfCoins(), 200);
    // A refused purchase has to end as well, or the screen would go on treating it as running.
    EXPECT_FALSE(m.purchaseInProgress());
    CloseAllPopups();

    // Upgrade tiers belong to the runner shown; leaving the screen shows the selected one again.
    ASSERT_TRUE(TapButton("CharacterScreen", "Previous"));
    EXPECT_EQ(m.shownCharacter(), Characters::CharacterType::dash);
    ASSERT_TRUE(TapButton("CharacterScreen", "BackButton"));
    // Browsing had moved back to Dash without selecting him. Leaving the screen drops that and
    // returns to Mira, the runner in use.
    EXPECT_EQ(m.shownCharacter(), Characters::CharacterType::mira);
    ExpectNoErrors();
}

TEST_F(ShopScreensTest, TheHelmetScreenBuysEquipsAndSwitchesThemes) {
    PlayerInfo& profile = PlayerInfo::Instance();
    // The whole test spends from this sum: 1,500 for the helmet leaves 3,500, and the theme takes
    // another 1,500 down to 2,000.
    profile.SetAmountOfCoins(5000);
    ASSERT_TRUE(TapButton("FrontUI", "HelmetsButton"));
    ASSERT_EQ(ui->TopScreen(), "HelmScreen");
    HelmetManager& m = HelmetManager::Instance();
    ASSERT_EQ(m.CurrentlyDisplayedHelmet(), Helmets::HelmType::normal);
    // Steps through the helmets until the wanted one is shown, so the test does not depend on how
    // many stand between. A tap that fails ends the test at once.
    while (m.CurrentlyDisplayedHelmet() != Helmets::HelmType::bouncer)
        ASSERT_TRUE(TapButton("HelmScreen", "Next"));
    EXPECT_EQ(Text("HelmScreen", "SelectPrice"), "1,500");

    ASSERT_TRUE(TapButton("HelmScreen", "SelectButton"));  // buy
    EXPECT_TRUE(m.isHelmetUnlocked(Helmets::HelmType::bouncer));
    EXPECT_EQ(profile.amountOfCoins(), 3500);
    CloseAllPopups();
    EXPECT_EQ(m.CurrentlyDisplayedHelmet(), Helmets::HelmType::bouncer)
        << "still shown after the celebration";
    // The same button has changed its meaning: with the helmet unlocked, a press now equips it and
    // costs nothing.
    ASSERT_TRUE(TapButton("HelmScreen", "SelectButton"));  // equip
    EXPECT_EQ(m.CurrentlyEquippedHelmet(), Helmets::HelmType::bouncer);

    ASSERT_TRUE(TapButton("HelmScreen", "Theme1"));
    ASSERT_TRUE(TapButton("HelmScreen", "SelectButton"));  // buy the first theme
    EXPECT_TRUE(profile.helmetUserData().IsThemeOwned(Helmets::HelmType::bouncer,
                                                      HelmetThemes::ThemeIdentifier::bouncerSpring));
    EXPECT_EQ(profile.amountOfCoins(), 2000);
    CloseAllPopups();
    ASSERT_TRUE(TapButton("HelmScreen", "SelectButton"));  // switch it on
    // Themes are counted from 0 here, so the button named Theme1 stands for index 0.
    EXPECT_TRUE(m.IsCustomSetEquippedForHelm(Helmets::HelmType::bouncer, 0));
    ASSERT_TRUE(TapButton("HelmScreen", "SelectButton"));  // and off again
    EXPECT_FALSE(m.IsCustomSetEquippedForHelm(Helmets::HelmType::bouncer, 0));

    // A free helmet is taken without a charge.
    while (m.CurrentlyDisplayedHelmet() != Helmets::HelmType::shiny)
        ASSERT_TRUE(TapButton("HelmScreen", "Next"));
    ASSERT_TRUE(TapButton("HelmScreen", "SelectButton"));
    EXPECT_TRUE(m.isHelmetUnlocked(Helmets::HelmType::shiny));
    // The balance is the same as after the theme, although the free helmet went through the same
    // button as a purchase.
    EXPECT_EQ(profile.amountOfCoins(), 2000);
    EXPECT_FALSE(profile.dirty());
    ExpectNoErrors();
}

}  // namespace
