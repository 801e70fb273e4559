// The celebration in the window: the closed box stands on the popup's own model stage, drawn over the
// card, and after the reveal the prize and its label take its place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/rewards/RewardManager.h"
#include "game/ui/CelebrationPopup.h"
#include "game/ui/UIScreenController.h"
#include "window/WindowTestSupport.h"

TEST_F(WindowTest, CelebrationDrawsTheBoxAndThenThePrizeOverTheCard) {
    CommandLine options;
    ASSERT_TRUE(Boot(world(), options));
    RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::Chest);
    UIScreenController* ui = UIScreenController::Instance();
    ASSERT_NE(ui, nullptr);
    ui->QueueChest();
    ASSERT_EQ(ui->GetCurrentPopupName(), "CelebrationPopup");
    const engine::gl::Image closed = Shoot("closed.png", 20);
    // The box's brown body in the middle of the blue card.
    const auto& box = closed.At(640, 330);
    EXPECT_GT(box.r, box.b + 30) << "a brown box, not the card";
    auto* celebration =
        ui->GetScreenFromCache("CelebrationPopup")->gameObject().GetComponent<CelebrationPopup>();
    celebration->Tap();
    const engine::gl::Image open = Shoot("open.png", 60 * 6);
    EXPECT_EQ(celebration->prizeText(), "1,000 coins");
    const auto& coin = open.At(640, 300);
    EXPECT_GT(coin.r, 150) << "the gold coin";
    EXPECT_GT(coin.g, coin.b + 60);
}
