// What the camera shows of the runner in a landscape and in a portrait window: the whole figure
// on the menu stage clear of the buttons, at the top of a jump, in a roll and in flight, and a flight
// that moves on from one frame to the next. The figure is found by difference: the same frozen moment drawn
// once with the runner and once without.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/pickups/CharacterAttachmentGrant.h"
#include "game/run/Character.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

struct Size {
    int width, height;
};

// The box around the pixels that differ between two pictures, and how many differ.
struct Figure {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, pixels = 0;
};

Figure Difference(const gl::Image& a, const gl::Image& b) {
    Figure f;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) continue;
            f.x0 = std::min(f.x0, x);
            f.y0 = std::min(f.y0, y);
            f.x1 = std::max(f.x1, x);
            f.y1 = std::max(f.y1, y);
            ++f.pixels;
        }
    return f;
}

std::string Name(const char* what, Size s) {
    return std::string(what) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
}

}  // namespace

class RunFramingTest : public WindowTest {
protected:
    // Boots the game scene for a window of `size`, into the menu stage.
    void BootFor(Size size) {
        RestartWorld();
        world().input.screenWidth = size.width;
        world().input.screenHeight = size.height;
        CommandLine options;
        options.headless = true;
        options.skipTutorial = true;
        ASSERT_TRUE(Boot(world(), options));
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
        character = game->character.get();
        ASSERT_NE(character, nullptr);
    }
    // Boots for `size` and starts a run (with a granted power-up when `grant` is given), waiting
    // until the run is under way.
    void StartRun(Size size, const char* grant = nullptr) {
        ASSERT_NO_FATAL_FAILURE(BootFor(size));
        if (grant) ASSERT_TRUE(CharacterAttachmentGrant::Request(grant));
        headless().Tap({float(size.width) / 2, float(size.height) / 2});
        ASSERT_TRUE(headless().RunUntil([&] { return game->IsInGame.Value() && game->characterState; }, 900));
        // Each picture opens a window, whose focus would otherwise bring up the pause screen.
        UIScreenController::isGetBtnPressed() = true;
    }
    sdl::WindowOptions Window(Size size) const {
        sdl::WindowOptions w;
        w.width = size.width;
        w.height = size.height;
        return w;
    }
    // This moment, frozen, drawn with and without the runner: where the runner's figure is.
    Figure RunnerFigure(const char* what, Size size) {
        world().clock.timeScale = 0;
        const gl::Image with = Shoot(Name(what, size), 1, Window(size));
        GameObject* model = character->characterModel.get();
        EXPECT_NE(model, nullptr);
        if (!model) return {};
        model->SetActive(false);
        const gl::Image without = Shoot(Name(what, size) + "-empty.png", 1, Window(size));
        model->SetActive(true);
        world().clock.timeScale = 1;
        return Difference(with, without);
    }
    void ExpectInside(const Figure& f, Size size, const char* what) {
        const int margin = 4;
        EXPECT_GT(f.pixels, size.width * size.height / 400) << what << ": the runner is drawn";
        EXPECT_GE(f.x0, margin) << what;
        EXPECT_GE(f.y0, margin) << what << ": the top of the figure is in the picture";
        EXPECT_LE(f.x1, size.width - 1 - margin) << what;
        EXPECT_LE(f.y1, size.height - 1 - margin) << what << ": the feet are in the picture";
    }

    Game* game = nullptr;
    Character* character = nullptr;
};

TEST_F(RunFramingTest, TheWholeRunnerIsInViewAtTheTopOfAJumpAndInARoll) {
    for (const Size size : {Size{1280, 720}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_NO_FATAL_FAILURE(StartRun(size));
        StepSeconds(0.5f);
        character->Jump();
        ASSERT_TRUE(headless().RunUntil([&] { return character->verticalSpeed <= 0; }, 120))
            << "the jump's top";
        ExpectInside(RunnerFigure("jump-top", size), size, "top of a jump");

        ASSERT_TRUE(headless().RunUntil([&] { return character->IsGrounded.Value(); }, 180));
        character->Roll();
        StepSeconds(0.15f);
        ASSERT_TRUE(character->IsRolling());
        ExpectInside(RunnerFigure("roll", size), size, "roll");
    }
}

// On the menu stage the whole runner stands in the open, clear of every menu button (it used to
// stand behind PLAY with its legs below the picture). The buttons are hidden for the two pictures and
// their rectangles compared with the figure.
TEST_F(RunFramingTest, OnTheMenuStageTheRunnerStandsClearOfTheButtons) {
    for (const Size size : {Size{1280, 720}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_NO_FATAL_FAILURE(BootFor(size));
        StepSeconds(1.5f);
        GameObject* menu = world().Find("FrontUI");
        ASSERT_NE(menu, nullptr);
        ui::UIWidget::Context context;
        context.screenWidth = size.width;
        context.screenHeight = size.height;
        std::vector<std::pair<std::string, ui::UIWidget::Rect>> buttons;
        for (ui::UIButton* b : menu->GetComponentsInChildren<ui::UIButton>())
            buttons.emplace_back(b->gameObject().name, b->ScreenRect(context));
        ASSERT_GE(buttons.size(), 5u);
        menu->SetActive(false);
        const Figure f = RunnerFigure("menu", size);
        ExpectInside(f, size, "menu stage");
        for (const auto& [name, r] : buttons) {
            // widget rectangles are y up from the bottom, pictures y down from the top
            const float top = float(size.height) - r.y1, bottom = float(size.height) - r.y0;
            const bool apart = f.x1 < r.x0 || f.x0 > r.x1 || f.y1 < top || f.y0 > bottom;
            EXPECT_TRUE(apart) << "the runner stands behind " << name;
        }
    }
}

// At the start of a run the guard runs close behind, beside the runner rather than in front of it as
// the camera sees them: most of the runner's figure stays in view (straight behind, the guard hid
// its legs and body).
TEST_F(RunFramingTest, AtTheStartOfARunTheGuardLeavesTheRunnerInView) {
    for (const Size size : {Size{1280, 720}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_NO_FATAL_FAILURE(StartRun(size));
        StepSeconds(0.3f);
        FollowingGuard* guard = FollowingGuard::Instance();
        ASSERT_NE(guard, nullptr);
        const Figure seen = RunnerFigure("start", size);
        for (auto& e : guard->enemies)
            if (GameObject* g = e.get()) g->SetActive(false);
        const Figure whole = RunnerFigure("start-without-guard", size);
        EXPECT_GT(whole.pixels, 0);
        EXPECT_GE(seen.pixels, whole.pixels * 4 / 5) << "the guard hides the runner";
    }
}

// In the air the camera keeps the runner in the picture (a pogo jump used to leave it above the top
// edge) and the picture moves on from frame to frame (a granted flight used to freeze it).
TEST_F(RunFramingTest, AFlightKeepsTheRunnerInViewAndItsFramesMoveOn) {
    for (const char* kind : {"jetpack", "pogo"}) {
        SCOPED_TRACE(kind);
        const Size size{1280, 720};
        ASSERT_NO_FATAL_FAILURE(StartRun(size, kind));
        ASSERT_TRUE(
            headless().RunUntil([&] { return game->IsInFlypackMode() || game->IsInSpringJumpMode(); }, 600));
        StepSeconds(1.f);
        ExpectInside(RunnerFigure(kind, size), size, kind);
        const gl::Image first = Shoot(Name("flight", size), 1, Window(size));
        const gl::Image next = Shoot(Name("flight", size) + "-next.png", 1, Window(size));
        EXPECT_GT(Difference(first, next).pixels, size.width * size.height / 50) << "the picture moves on";
    }
}
