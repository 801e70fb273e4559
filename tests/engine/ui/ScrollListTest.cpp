// Scroll lists: drags move the content along the list's direction and stay between its ends, a
// fling coasts and stops, empty and short lists stay put, items are clipped to the list in drawing
// and in touches, and a tap on an item still clicks it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UISprite.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollListTest : public WorldFixture {
protected:
    // A 400 x 300 list in the middle of the screen (x 440..840, y 210..510) with `items` buttons
    // 100 high stacked from its top (horizontal: 100 wide from its left).
    UIScrollList& Build(int items, UIScrollList::Direction direction = UIScrollList::Direction::Vertical) {
        UIScrollList& list = world().CreateObject("List").AddComponent<UIScrollList>();
        list.size = {400, 300};
        list.direction = direction;
        for (int i = 0; i < items; ++i) {
            UIButton& b =
                world().CreateObject("Item" + std::to_string(i), &list.transform()).AddComponent<UIButton>();
            b.clickSound.clear();
            if (direction == UIScrollList::Direction::Vertical) {
                b.anchor = {0.5f, 1};
                b.pivot = {0.5f, 1};
                b.position = {0, -100.f * float(i)};
                b.size = {380, 100};
            } else {
                b.anchor = {0, 0.5f};
                b.pivot = {0, 0.5f};
                b.position = {100.f * float(i), 0};
                b.size = {100, 280};
            }
            items_.push_back(&b);
        }
        Step();
        return list;
    }
    UIWidget::Context context;
    std::vector<UIButton*> items_;
};

}  // namespace

TEST_F(ScrollListTest, DragsMoveTheContentAndStopAtItsEnds) {
    struct Case {
        const char* what;
        int items;
        UIScrollList::Direction direction;
        Vector2 from, to;
        float expected;
    };
    const auto V = UIScrollList::Direction::Vertical;
    const auto H = UIScrollList::Direction::Horizontal;
    const Case cases[] = {
        {"up by 200", 10, V, {640, 300}, {640, 500}, 200},
        {"far past the end", 10, V, {640, 220}, {640, 2000}, 700},
        {"back before the start", 10, V, {640, 500}, {640, 220}, 0},
        {"sideways on a vertical list", 10, V, {500, 360}, {800, 360}, 0},
        {"left on a horizontal list", 10, H, {800, 360}, {600, 360}, 200},
        {"no children", 0, V, {640, 300}, {640, 500}, 0},
        {"shorter than the list", 2, V, {640, 300}, {640, 500}, 0},
    };
    for (const Case& c : cases) {
        RestartWorld();
        items_.clear();
        UIScrollList& list = Build(c.items, c.direction);
        // The finger stops before it is lifted, so nothing coasts on.
        for (int i = 0; i < 16; ++i) {
            Touch t;
            t.phase = i == 0 ? Touch::Phase::Began : i == 15 ? Touch::Phase::Ended : Touch::Phase::Moved;
            t.position = c.from + (c.to - c.from) * std::min(1.f, float(i) / 8.f);
            world().input.SetTouches({t});
            Step();
        }
        Step(3);
        EXPECT_NEAR(list.scroll(), c.expected, 0.5f) << c.what;
        EXPECT_GE(list.scroll(), 0.f) << c.what;
        EXPECT_LE(list.scroll(), list.MaxScroll(context) + 0.001f) << c.what;
        for (UIButton* b : items_) EXPECT_EQ(b->clickCount(), 0) << c.what << ": a drag clicks nothing";
    }
}

TEST_F(ScrollListTest, FlingCoastsOnAndSlowsToAStop) {
    UIScrollList& list = Build(30);
    headless().Swipe({640, 250}, {640, 400}, 4);
    Step(4);
    const float atRelease = list.scroll();
    EXPECT_GT(list.velocity(), 100.f);
    world().clock.timeScale = 0;  // the list coasts on real time
    StepSeconds(3.f);
    EXPECT_GT(list.scroll(), atRelease + 50.f);
    EXPECT_FLOAT_EQ(list.velocity(), 0.f);
    const float settled = list.scroll();
    Step(10);
    EXPECT_FLOAT_EQ(list.scroll(), settled);
    // A touch stops a coasting list.
    headless().Swipe({640, 250}, {640, 450}, 4);
    Step(5);
    headless().HoldTouch({640, 300}, 3);
    Step(3);
    EXPECT_FLOAT_EQ(list.velocity(), 0.f);
}

TEST_F(ScrollListTest, ItemsAreClippedToTheListAndTappable) {
    UIScrollList& list = Build(10);
    // Item 3 lies below the list (y 110..210 unscrolled): not drawn, not touchable.
    std::vector<UiQuad> quads;
    EXPECT_FALSE(items_[3]->HitTest(context, {640, 160}));
    headless().Tap({640, 160});
    Step(3);
    EXPECT_EQ(items_[3]->clickCount(), 0);
    // Scrolled by 200 it sits at y 310..410: a tap clicks it and only it.
    list.SetScroll(200, context);
    const UIWidget::Rect r = items_[3]->ScreenRect(context);
    EXPECT_FLOAT_EQ(r.y0, 310.f);
    headless().Tap({640, 360});
    Step(3);
    EXPECT_EQ(items_[3]->clickCount(), 1);
    for (int i : {1, 2, 4}) EXPECT_EQ(items_[i]->clickCount(), 0);

    // Scrolled by 200, item i spans y 610 - 100 i .. 710 - 100 i: items 0 and 5 lie wholly outside.
    UIWidget::Rect clip;
    ASSERT_TRUE(items_[1]->ClipRect(context, clip));
    EXPECT_FLOAT_EQ(clip.y1, 510.f);
    for (int i : {0, 5}) {
        quads.clear();
        items_[i]->AppendQuads(context, quads);
        ClipQuads(quads, 0, clip.x0, clip.y0, clip.x1, clip.y1);
        EXPECT_TRUE(quads.empty()) << "item " << i;
    }
    list.SetScroll(250, context);  // item 2 (460..560) now half out over the top
    quads.clear();
    items_[2]->AppendQuads(context, quads);
    ClipQuads(quads, 0, clip.x0, clip.y0, clip.x1, clip.y1);
    ASSERT_FALSE(quads.empty());
    EXPECT_FLOAT_EQ(quads[0].y1, 510.f);
    EXPECT_FLOAT_EQ(quads[0].y0, 460.f);
}

TEST_F(ScrollListTest, ListsLoadFromTemplates) {
    const auto description = nlohmann::json::parse(R"({"name": "Shop", "components": [
        {"type": "UIScrollList", "direction": "Horizontal", "deceleration": 6, "size": [600, 200]}]})");
    GameObject* g = world().InstantiateJson(description);
    ASSERT_NE(g, nullptr);
    const UIScrollList* list = g->GetComponent<UIScrollList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->direction, UIScrollList::Direction::Horizontal);
    EXPECT_FLOAT_EQ(list->deceleration, 6.f);
    ExpectNoErrors();
}
