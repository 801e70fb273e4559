// The revive offer in the real scene: the layout by price and video readiness, the clock and the
// cancel guard, paying with keys, the key store when keys are short, and a video through the bridge.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/platform/LocalAdsPackage.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/UIScreenController.h"
#include "support/FakeAdsPackage.h"
#include "support/GameSceneFixture.h"

namespace {

// On the ordinary track: a tutorial run goes back to its checkpoint instead.
class SaveMeTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        auto fake = std::make_unique<FakeAdsPackage>();
        ads = fake.get();
        OlvarSdk::Instance().SetAdsPackage(std::move(fake));
    }
    // Starts a run from the menu or the game-over screen, by its play button.
    void StartRun() {
        const bool over = ui->TopScreen() == "GameoverUI";
        ASSERT_TRUE(TapButton(ui->TopScreen(), over ? "Play" : "PlayButton", 0));
        ASSERT_TRUE(headless().RunUntil([&] { return Running(); }, 600));
    }
    // Starts a run when none is on and crashes it; returns once the offer is in front.
    void CrashIntoTheOffer() {
        if (!game->IsInGame.Value()) StartRun();
        game->OnCriticalHit(Character::CriticalHitType::Train);
        ASSERT_TRUE(headless().RunUntil([&] { return offer() && offer()->IsOffering(); }, 600));
    }
    SaveMePopup* offer() { return SaveMePopup::Instance(); }
    std::string ClockText() {
        engine::Transform* t = offer()->transform().Find("ClockTime");
        return t ? t->gameObject().GetComponent<engine::ui::UILabel>()->text : "";
    }
    float FaceX(const char* button) {
        return offer()
            ->transform()
            .Find(button)
            ->gameObject()
            .GetComponent<engine::ui::UIWidget>()
            ->position.x;
    }
    bool Running() {
        return game->characterState.get() == static_cast<CharacterState*>(game->running.get()) &&
               !game->isDead;
    }

    FakeAdsPackage* ads = nullptr;
};

TEST_F(SaveMeTest, FirstOfferShowsOneCentredButtonThenBothAtAHigherPrice) {
    PlayerInfo& profile = PlayerInfo::Instance();
    ads->ready = false;
    profile.SetAmountOfKeys(2);
    CrashIntoTheOffer();
    EXPECT_TRUE(offer()->keysButtonShown());
    EXPECT_FALSE(offer()->videoButtonShown());
    EXPECT_EQ(FaceX("UseKeys"), 0.f) << "the one button is centred";
    offer()->UseKeys();
    EXPECT_EQ(profile.amountOfKeys(), 0) << "exactly the price";
    EXPECT_EQ(SaveMeManager::Instance().GetNumberOfKeysToSaveMe(), 4);
    ASSERT_TRUE(headless().RunUntil([&] { return Running(); }, 120));

    // The second offer of the run: both buttons where the template puts them, at price 4.
    ads->ready = true;
    CrashIntoTheOffer();
    EXPECT_TRUE(offer()->keysButtonShown());
    EXPECT_TRUE(offer()->videoButtonShown());
    EXPECT_LT(FaceX("WatchVideo"), 0.f);
    EXPECT_GT(FaceX("UseKeys"), 0.f);
    EXPECT_EQ(offer()->transform().Find("Price")->gameObject().GetComponent<engine::ui::UILabel>()->text,
              "4");
}

TEST_F(SaveMeTest, ClockCountsDownAndCancelWaitsOutTheFirstSecond) {
    CrashIntoTheOffer();
    EXPECT_TRUE(offer()->videoButtonShown()) << "a video is ready: the first offer shows only it";
    EXPECT_FALSE(offer()->keysButtonShown());
    EXPECT_EQ(FaceX("WatchVideo"), 0.f);
    Step();
    EXPECT_EQ(ClockText(), "10");
    struct Case {
        float until;  // seconds left
        bool declined;
    };
    // clang-format off
    const Case cases[] = {{9.1f, false}, {8.9f, true}};
    // clang-format on
    for (const Case& c : cases) {
        while (offer()->getAnimationTimeLeft() > c.until) Step();
        offer()->Cancel();
        EXPECT_EQ(ui->GetCurrentPopupName() != "SaveMePopup", c.declined) << c.until;
    }
    ASSERT_TRUE(headless().RunUntil([&] { return ui->TopScreen() == "GameoverUI"; }, 300));
    EXPECT_EQ(SaveMeManager::Instance().GetNumberOfKeysToSaveMe(), 2);

    // Let the next run's offer run out: 1 s left shows "1", then "0", and 0.2 s after "0" it closes.
    CrashIntoTheOffer();
    while (offer()->getAnimationTimeLeft() > 0.5f) Step();
    EXPECT_EQ(ClockText(), "0");
    while (offer()->getAnimationTimeLeft() > 0.02f) Step();
    EXPECT_EQ(ui->GetCurrentPopupName(), "SaveMePopup");
    Step(15);
    EXPECT_NE(ui->GetCurrentPopupName(), "SaveMePopup") << "closed 0.2 s after reaching 0";
    ASSERT_TRUE(headless().RunUntil([&] { return ui->TopScreen() == "GameoverUI"; }, 300));
}

TEST_F(SaveMeTest, AVideoRevivesOnceAndOnlyWhenTheOfferAskedForIt) {
    CrashIntoTheOffer();
    const int keys = PlayerInfo::Instance().amountOfKeys();
    ads->EndVideo();  // nobody asked: nothing happens
    StepSeconds(0.3f);
    EXPECT_TRUE(offer()->IsOffering());
    offer()->WatchVideo();
    ASSERT_EQ(ads->requests.back(), "reward");
    ads->EndVideo();
    ads->EndVideo();  // a repeated event
    ASSERT_TRUE(headless().RunUntil([&] { return Running(); }, 120));
    EXPECT_EQ(PlayerInfo::Instance().amountOfKeys(), keys) << "no keys for a video revive";
    EXPECT_EQ(SaveMeManager::Instance().GetNumberOfKeysToSaveMe(), 4);
    EXPECT_NE(ui->GetCurrentPopupName(), "SaveMePopup");
    StepSeconds(1);
    EXPECT_TRUE(Running()) << "one revive, and the run goes on";
}

TEST_F(SaveMeTest, ShortOfKeysTheKeyStoreEndsInARevive) {
    PlayerInfo& profile = PlayerInfo::Instance();
    ads->ready = false;
    profile.SetAmountOfKeys(1);
    CrashIntoTheOffer();
    offer()->UseKeys();
    Step(2);
    EXPECT_EQ(profile.amountOfKeys(), 1) << "no keys taken";
    ASSERT_EQ(ui->GetCurrentPopupName(), "NotEnoughCurencyPopup");
    EXPECT_TRUE(SaveMeManager::Instance().IS_PURCHASE_MADE_FROM_INGAME);
    EXPECT_FALSE(Child("NotEnoughCurencyPopup", "TopUp")->activeSelf()) << "the revive waits on this notice";
    profile.SetAmountOfKeys(5);  // bought in the store
    ui->ClosePopup();
    ASSERT_TRUE(headless().RunUntil([&] { return Running(); }, 120));
    EXPECT_EQ(profile.amountOfKeys(), 3);
    EXPECT_FALSE(SaveMeManager::Instance().IS_PURCHASE_MADE_FROM_INGAME);
    // Leaving the store without keys (its back key) ends the run instead.
    CrashIntoTheOffer();
    offer()->UseKeys();
    Step(2);
    ASSERT_EQ(ui->GetCurrentPopupName(), "NotEnoughCurencyPopup");
    headless().TapKey(engine::Key::Escape);
    ASSERT_TRUE(headless().RunUntil([&] { return ui->TopScreen() == "GameoverUI"; }, 300));
    EXPECT_EQ(profile.amountOfKeys(), 3);
}

// With the game's own local package (a video that plays through), as `--ads ready` runs it.
TEST_F(SaveMeTest, TheLocalPackagesVideoRevivesTheRun) {
    OlvarSdk::Instance().SetAdsPackage(
        std::make_unique<LocalAdsPackage>(world(), LocalAdsPackage::Mode::ready, false));
    CrashIntoTheOffer();
    ASSERT_TRUE(offer()->videoButtonShown());
    offer()->WatchVideo();
    ASSERT_TRUE(headless().RunUntil([&] { return Running(); }, 1200));
    EXPECT_EQ(world().clock.timeScale, 1.f);
    EXPECT_EQ(SaveMeManager::Instance().GetNumberOfKeysToSaveMe(), 4);
}

TEST(SaveMeManagerTest, PriceDoublesAndSaturates) {
    SaveMeManager m;
    m._numberOfUsedKeysInCurrentRun = 0;
    m.IncrementNumberOfUsedKeys();
    EXPECT_EQ(m.GetNumberOfKeysToSaveMe(), 2);
    m.IncrementNumberOfUsedKeys();
    EXPECT_EQ(m.GetNumberOfKeysToSaveMe(), 4);
    for (int i = 0; i < 40; ++i) m.IncrementNumberOfUsedKeys();
    EXPECT_EQ(m.GetNumberOfKeysToSaveMe(), SaveMeManager::kMaxPrice);
}

}  // namespace
