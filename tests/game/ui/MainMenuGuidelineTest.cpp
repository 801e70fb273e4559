// The main menu's guideline buttons on the real scene: a due guideline wears its badge and explains
// itself once, and a guideline the menu's own arrival steps already took care of does the button's
// work instead of explaining again.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"

namespace {

class MainMenuGuidelineTest : public GameSceneFixture {
protected:
    engine::GameObject* Menu(const std::string& child) {
        UIBaseScreen* menu = ui->GetScreenFromCache("FrontUI");
        engine::Transform* t = menu ? menu->transform().Find(child) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    bool Badge(const std::string& button) {
        engine::Transform* icon = Menu(button)->transform().Find("GuidelineIcon");
        return icon && icon->gameObject().activeInHierarchy();
    }
    // Taps the menu's widget where it is drawn.
    void Tap(const std::string& child) {
        auto* w = Menu(child)->GetComponent<engine::ui::UIWidget>();
        ASSERT_NE(w, nullptr) << child;
        const auto r = w->ScreenRect({world().input.screenWidth, world().input.screenHeight, nullptr});
        headless().Tap({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
        Step(3);
    }
    // Leaves the main menu and comes back to it, which runs its arrival steps.
    void ComeBackToTheMenu() {
        ui->PushScreen("UpgradesUI_shop");
        Step();
        ui->BackToPrevious();
        Step(2);
    }
    void ClosePopup() {
        ui->ClosePopup();
        Step(2);
    }
};

TEST_F(MainMenuGuidelineTest, ADueGuidelineExplainsOnceAndOneTheMenuAlreadyExplainedDoesItsWork) {
    PlayerInfo& p = PlayerInfo::Instance();
    p.SetShouldShowHelmetPopup(true);
    ComeBackToTheMenu();
    ASSERT_TRUE(ui->IsPopupQueueEmpty());
    EXPECT_TRUE(Badge("HelmetPill"));
    EXPECT_FALSE(Badge("MissionsButton")) << "one guideline at a time";
    Tap("HelmetPill");
    EXPECT_EQ(ui->GetCurrentPopupName(), "TutorialPopup");
    EXPECT_TRUE(p.hasShownHelmetPopup());
    EXPECT_FALSE(Badge("HelmetPill"));
    ClosePopup();
    Tap("HelmetPill");
    EXPECT_EQ(ui->GetCurrentPopupName(), "HelmetPopup") << "explained once, then the button's own work";
    ClosePopup();

    // The missions' guideline comes due: arriving at the menu opens the mission list itself.
    p.SetShouldShowTask1Popup(true);
    ComeBackToTheMenu();
    EXPECT_EQ(ui->GetCurrentPopupName(), "Task_Popup");
    ClosePopup();
    EXPECT_FALSE(Badge("MissionsButton"));
    Tap("MissionsButton");
    EXPECT_EQ(ui->GetCurrentPopupName(), "Task_popup") << "the list again, not the explanation";
}

}  // namespace
