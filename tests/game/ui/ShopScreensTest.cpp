// The shops and reward popups on the real scene and templates: buying from the upgrade shop, the
// short-balance notice, and the free-reward popup's fades and buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/app/Settings.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/run/Game.h"
#include "game/ui/GetFreeRewardPopup.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"
#include "game/ui/UpgradeHelper.h"
#include "game/ui/UpgradeScreen.h"
#include "support/WorldFixture.h"

namespace {

class ShopScreensTest : public WorldFixture {
public:
    void SetUp() override {
        WorldFixture::SetUp();
        CommandLine options;
        options.headless = true;
        ASSERT_TRUE(Boot(world(), options));
        ui = UIScreenController::Instance();
        ASSERT_NE(ui, nullptr);
    }
    engine::GameObject* Child(const std::string& screen, const std::string& child) {
        UIBaseScreen* s = ui->GetScreenFromCache(screen);
        engine::Transform* t = s ? s->transform().Find(child) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // Taps where a button is drawn; false when it is not there.
    bool Tap(engine::GameObject* g, int frames = 3) {
        engine::ui::UIButton* b = g ? g->GetComponent<engine::ui::UIButton>() : nullptr;
        if (!b) return false;
        engine::ui::UIWidget::Context context{world().input.screenWidth, world().input.screenHeight, nullptr};
        const auto r = b->ScreenRect(context);
        headless().Tap({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
        Step(frames);
        return true;
    }
    bool Tap(const std::string& screen, const std::string& child, int frames = 3) {
        return Tap(Child(screen, child), frames);
    }
    std::string Text(const std::string& screen, const std::string& child) {
        engine::GameObject* g = Child(screen, child);
        auto* l = g ? g->GetComponent<engine::ui::UILabel>() : nullptr;
        return l ? l->text : "";
    }
    UIScreenController* ui = nullptr;
};

TEST_F(ShopScreensTest, TheUpgradeShopSellsTheNextTierAndAShortBalanceShowsTheNotice) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetAmountOfCoins(1500);
    ASSERT_TRUE(Tap("FrontUI", "UpgradesButton"));
    ASSERT_EQ(ui->TopScreen(), "UpgradesUI_shop");
    UpgradeScreen* shop = Child("UpgradesUI_shop", "List")->GetComponentInParent<UpgradeScreen>();
    ASSERT_NE(shop, nullptr);
    const auto rows = shop->Rows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0]->gameObject().name, "000");
    EXPECT_EQ(rows[8]->gameObject().name, "008");
    EXPECT_EQ(rows[0]->type(), PropType::flypack);
    auto price = [&](UpgradeHelper* row) {
        return row->transform().Find("Price")->gameObject().GetComponent<engine::ui::UILabel>()->text;
    };
    auto pips = [&](UpgradeHelper* row, const char* prefix) {
        int n = 0;
        for (engine::Transform* c : row->transform().Find("Tiers")->children())
            n += c->gameObject().name.rfind(prefix, 0) == 0;
        return n;
    };
    EXPECT_EQ(price(rows[0]), "1,000") << "the first tier is priced at tier 1";
    EXPECT_EQ(pips(rows[0], "slot"), 5);
    EXPECT_EQ(pips(rows[0], "ActiveSlot"), 0);

    ASSERT_TRUE(Tap(&rows[0]->transform().Find("Buy")->gameObject()));
    EXPECT_EQ(profile.GetCurrentTier(PropType::flypack), 1);
    EXPECT_EQ(profile.amountOfCoins(), 500);
    EXPECT_EQ(pips(rows[0], "ActiveSlot"), 1);
    EXPECT_EQ(price(rows[0]), "2,000");
    EXPECT_EQ(price(rows[1]), "1,000") << "each upgrade keeps its own tier";

    ASSERT_TRUE(Tap(&rows[0]->transform().Find("Buy")->gameObject()));
    EXPECT_EQ(ui->GetCurrentPopupName(), "NotEnoughCurencyPopup");
    EXPECT_EQ(Text("NotEnoughCurencyPopup", "Missing"), "1,500");
    EXPECT_EQ(profile.amountOfCoins(), 500);
    EXPECT_EQ(profile.GetCurrentTier(PropType::flypack), 1);
    ASSERT_TRUE(Tap("NotEnoughCurencyPopup", "Close"));
    EXPECT_TRUE(ui->IsPopupQueueEmpty());

    // The next run's jetpack lasts the new tier's time.
    EXPECT_FLOAT_EQ(profile.GetPowerupDuration(PropType::flypack), 12.f);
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

    const int coins = profile.amountOfCoins();
    // A video finished while the first popup is open waits its turn.
    FreeRewardManager::Instance().SetFreeRewardType(FreeRewardType::viewkeys);
    StepSeconds(0.4f);
    ASSERT_TRUE(Tap(FreeRewardManager::kPopup, "getBtn"));
    EXPECT_EQ(profile.amountOfCoins(), coins + 500);
    StepSeconds(0.1f);
    EXPECT_EQ(Text(FreeRewardManager::kPopup, "FreeMessageLabel"), " 500 Coins Reward") << "still fading out";
    StepSeconds(0.3f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    EXPECT_EQ(Text(FreeRewardManager::kPopup, "FreeMessageLabel"), " 5 Gems Reward");

    const int keys = profile.amountOfKeys();
    Tap(FreeRewardManager::kPopup, "getBtn", 2);
    EXPECT_EQ(profile.amountOfKeys(), keys) << "a tap during the opening fade does nothing";
    StepSeconds(0.4f);
    ASSERT_TRUE(Tap(FreeRewardManager::kPopup, "getBtn"));
    EXPECT_EQ(profile.amountOfKeys(), keys + 5);
    StepSeconds(0.5f);
    EXPECT_TRUE(ui->IsPopupQueueEmpty());

    // The gift: closed with its close button, it grants nothing and the gift stays ready.
    ASSERT_TRUE(Tap("FrontUI", "GiftButton"));
    StepSeconds(0.4f);
    ASSERT_EQ(ui->GetCurrentPopupName(), FreeRewardManager::kPopup);
    ASSERT_TRUE(Tap(FreeRewardManager::kPopup, "closeBtn"));
    StepSeconds(0.5f);
    EXPECT_EQ(profile.amountOfKeys(), keys + 5);
    EXPECT_EQ(profile.amountOfCoins(), coins + 500);
    EXPECT_TRUE(FreeRewardManager::Instance().IsFreeGiftReady());
    EXPECT_FALSE(UIScreenController::isGetBtnPressed());
}

}  // namespace
