// The UI widgets: placement from anchor, pivot and the reference height; panels give their depth
// and alpha to everything below them; a button clicks only on a tap that begins and ends on it;
// a progress bar stays within 0..1; labels lay their text inside their box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/text/FontCache.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

// Builds widgets in a test world and checks the values they compute: rectangles, depths, alphas,
// bar values and the quads they would draw. Most tests call the widget directly without running a
// frame, passing a Context that stands for the screen and font. AppendQuads adds to the caller's
// vector and never clears it, so a test either clears the vector between calls or counts the old
// quads in. The button test instead sends simulated swipes through whole frames, and the last test
// builds its widgets from a JSON template.
class WidgetTest : public WorldFixture {
protected:
    template <typename T>
    T& Add(const std::string& name, Transform* parent = nullptr) {
        return world().CreateObject(name, parent).AddComponent<T>();
    }
    // Fills in the font alone and leaves the screen at its defaults; the rectangle test sets its
    // own screen size and needs no font.
    UIWidget::Context Context() {
        UIWidget::Context c;
        c.font = world().Service<text::FontCache>().Get(world().resources);
        return c;
    }
};

// The anchor picks a point on the screen, the scaled position shifts it, and the pivot says which
// point of the widget lands there. In the second row the anchor point is (0, 720), the offset
// moves it to (10, 710), and the pivot makes that the top left corner, so y runs from 670 to 710.
// At 1024 x 768 the scale is 768 / 720, so 100 x 40 becomes 320/3 x 128/3. On the upright phone it
// is 720 / 960 = 0.75, so an offset of 10 becomes 7.5.
TEST_F(WidgetTest, RectFollowsAnchorPivotAndScreenSize) {
    struct Case {
        Vector2 anchor, pivot, position;
        int width, height;
        UIWidget::Rect expected;
    };
    // A 100 x 40 widget.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, 1280, 720, {590, 340, 690, 380}},
        {{0, 1}, {0, 1}, {10, -10}, 1280, 720, {10, 670, 110, 710}},
        {{1, 0}, {1, 0}, {0, 0}, 1280, 720, {1180, 0, 1280, 40}},
        // Twice the reference height: sizes and offsets double, anchors stay fractions of the screen.
        {{0, 1}, {0, 1}, {10, -10}, 2560, 1440, {20, 1340, 220, 1420}},
        // 4:3 still scales by the height (960 reference pixels wide)...
        {{1, 0}, {1, 0}, {0, 0}, 1024, 768, {1024 - 320 / 3.f, 0, 1024, 128 / 3.f}},
        // ...a phone held upright by its width, so its 960 reference pixels fit: 0.75 at 720 x 1280.
        {{1, 0}, {1, 0}, {-10, 10}, 720, 1280, {637.5f, 7.5f, 712.5f, 37.5f}},
        {{0, 1}, {0, 1}, {10, -10}, 720, 1280, {7.5f, 1242.5f, 82.5f, 1272.5f}},
    };
    for (const Case& c : cases) {
        UIWidget& w = Add<UIWidget>("Widget");
        w.anchor = c.anchor;
        w.pivot = c.pivot;
        w.position = c.position;
        w.size = {100, 40};
        UIWidget::Context context;
        context.screenWidth = c.width;
        context.screenHeight = c.height;
        const auto r = w.ScreenRect(context);
        EXPECT_FLOAT_EQ(r.x0, c.expected.x0);
        EXPECT_FLOAT_EQ(r.y0, c.expected.y0);
        EXPECT_FLOAT_EQ(r.x1, c.expected.x1);
        EXPECT_FLOAT_EQ(r.y1, c.expected.y1);
    }
}

// A widget's effective depth is its nearest panel's depth times 1000 plus its own: 2 * 1000 + 1 =
// 2001 on the screen, 5 * 1000 + 0 in the popup, where the outer panel's 2 plays no part. Without
// a panel the widget's own 7 stands. Alpha, by contrast, takes in each panel on the way up: 0.8 *
// 0.5 * 0.5 = 0.2.
TEST_F(WidgetTest, PanelsGiveDepthAndAlphaToTheirWidgets) {
    UIPanel& outer = Add<UIPanel>("Screen");
    outer.depth = 2;
    outer.alpha = 0.5f;
    UIPanel& inner = Add<UIPanel>("Popup", &outer.transform());
    inner.depth = 5;
    inner.alpha = 0.5f;
    UISprite& loose = Add<UISprite>("Loose");
    loose.depth = 7;
    UISprite& onScreen = Add<UISprite>("OnScreen", &outer.transform());
    onScreen.depth = 1;
    UISprite& inPopup = Add<UISprite>("InPopup", &inner.transform());
    inPopup.color.a = 0.8f;

    EXPECT_EQ(loose.EffectiveDepth(), 7);
    EXPECT_EQ(onScreen.EffectiveDepth(), 2001);
    EXPECT_EQ(inPopup.EffectiveDepth(), 5000) << "the nearest panel decides";
    EXPECT_FLOAT_EQ(onScreen.EffectiveAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(inPopup.EffectiveAlpha(), 0.2f) << "alphas multiply down the tree";

    std::vector<UiQuad> quads;
    inPopup.AppendQuads(Context(), quads);
    // Stops the test here on a wrong count, since the next lines index the first quad.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.2f);
    EXPECT_EQ(quads[0].depth, 5000);

    // The inner panel is still at 0.5; one zero anywhere up the tree makes the product zero, and
    // then no quad is added at all.
    outer.alpha = 0;
    quads.clear();
    inPopup.AppendQuads(Context(), quads);
    EXPECT_TRUE(quads.empty()) << "a faded-out panel hides its widgets";
    // The alpha goes back to 1 first, so that the inactive object is the only reason left for
    // drawing nothing. The vector is still empty from the check before.
    outer.alpha = 1;
    outer.gameObject().SetActive(false);
    inPopup.AppendQuads(Context(), quads);
    EXPECT_TRUE(quads.empty()) << "and so does an inactive one";
}

// Both ends inside the button are not enough: 595 to 685 stays within 590..690 but travels 90, too
// far for a tap, while the wobble of (10, 5) still counts. Each row must agree in three places:
// the button's own count, the OnClick handler and the sounds played.
TEST_F(WidgetTest, ButtonClicksOnlyOnATapThatStaysOnIt) {
    struct Case {
        const char* what;
        Vector2 from, to;
        bool interactable;
        int clicks;
    };
    // The button covers x 590..690, y 340..380 on the 1280 x 720 screen.
    const Case cases[] = {
        {"tap inside", {640, 360}, {640, 360}, true, 1},
        {"small wobble", {640, 360}, {650, 365}, true, 1},
        {"drag off the button", {600, 360}, {800, 360}, true, 0},
        {"drag within the button beyond the threshold", {595, 360}, {685, 360}, true, 0},
        {"press outside, release inside", {100, 100}, {640, 360}, true, 0},
        {"not interactable", {640, 360}, {640, 360}, false, 0},
    };
    for (const Case& c : cases) {
        RestartWorld();
        // The restart replaced the world, so the sound library has to be installed again for every
        // row.
        audio::SoundLibrary::Install(world());
        AudioSource& speaker = world().CreateObject("UI").AddComponent<AudioSource>();
        // The button is made a child of the object that carries the AudioSource.
        UIButton& button = Add<UIButton>("Button", &speaker.transform());
        button.interactable = c.interactable;
        int heard = 0;
        button.OnClick.Add([&] { ++heard; });
        headless().Swipe(c.from, c.to, 3);
        Step(4);
        EXPECT_EQ(button.clickCount(), c.clicks) << c.what;
        EXPECT_EQ(heard, c.clicks) << c.what;
        // Also after a release off the button, or a press that never began on it, the button must
        // not stay in its pressed state.
        EXPECT_FALSE(button.isPressed()) << c.what;
        int clickSounds = 0;
        // Adds 1 for each played clip named "click" and 0 for any other, so other sounds do not
        // disturb the count.
        for (const auto& p : world().audio.played) clickSounds += p.clip == "click";
        EXPECT_EQ(clickSounds, c.clicks) << c.what << ": a click plays the click sound";
    }
}

// Finite values are clamped to 0..1, but NaN and infinity are ignored and the bar keeps its last
// value.
TEST_F(WidgetTest, ProgressBarValueStaysInRange) {
    UIProgressBar& bar = Add<UIProgressBar>("Bar");
    bar.size = {200, 20};
    struct Case {
        float set, expected;
    };
    // The rows share one bar and their order matters: the last two expect 0.5 because the row
    // before them set it. Infinity is not treated as a very large number, which would give 1.
    const Case cases[] = {{0.25f, 0.25f},
                          {1.5f, 1.f},
                          {-2.f, 0.f},
                          {0.5f, 0.5f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.5f},
                          {std::numeric_limits<float>::infinity(), 0.5f}};
    for (const Case& c : cases) {
        bar.SetValue(c.set);
        EXPECT_FLOAT_EQ(bar.value(), c.expected) << c.set;
    }
    std::vector<UiQuad> quads;
    bar.AppendQuads(Context(), quads);
    ASSERT_EQ(quads.size(), 2u) << "background, then the fill over it";
    // The loop leaves the bar at 0.5, so the fill is half of the 200 wide background.
    EXPECT_FLOAT_EQ(quads[1].x1 - quads[1].x0, 100.f);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, 200.f);
}

// "Score 100" has nine characters, and the space between the words yields no quad, which leaves
// eight.
TEST_F(WidgetTest, LabelTextIsCentredInItsBox) {
    UILabel& label = Add<UILabel>("Label");
    label.text = "Score 100";
    label.fontSize = 30;
    label.size = {400, 60};
    label.shadow = false;
    std::vector<UiQuad> quads;
    label.AppendQuads(Context(), quads);
    ASSERT_EQ(quads.size(), 8u) << "one quad per visible glyph";
    // Start beyond any screen position, so the first quad replaces both.
    float left = 1e9f, right = -1e9f;
    for (const auto& q : quads) {
        EXPECT_EQ(q.fill, UiQuad::Fill::Text);
        // The band of 340..380 is tighter than the 60 high box around 360, which reaches from 330
        // to 390; one pixel of slack is allowed at each edge.
        EXPECT_GE(q.y0, 340.f - 1);
        EXPECT_LE(q.y1, 380.f + 1);
        left = std::min(left, q.x0);
        right = std::max(right, q.x1);
    }
    EXPECT_NEAR((left + right) / 2, 640.f, 4.f);
    label.shadow = true;
    // The vector is not cleared, so the 16 quads of the shadowed text come on top of the 8 from
    // before.
    label.AppendQuads(Context(), quads);
    EXPECT_EQ(quads.size(), 8u + 16u) << "with a shadow every glyph is drawn twice";
}

// Fields are set by their names in the JSON. An anchor may be given as a word, TopLeft for (0, 1)
// and BottomRight for (1, 0), since y grows upwards, while the pivot here is a pair of numbers.
TEST_F(WidgetTest, WidgetsLoadFromTemplatesByName) {
    const auto screen = nlohmann::json::parse(R"({
        "name": "Screen",
        "components": [{"type": "UIPanel", "depth": 3, "alpha": 0.5}],
        "children": [
            {"name": "Title", "components": [{"type": "UILabel", "text": "Laneway", "fontSize": 48,
                "anchor": "TopLeft", "pivot": [0, 1], "position": [10, -10], "alignment": "Left"}]},
            {"name": "Play", "components": [{"type": "UIButton", "text": "Play", "size": [200, 60],
                "clickSound": "coin", "color": "#336699"}]},
            {"name": "Bar", "components": [{"type": "UIProgressBar", "value": 2.5}]},
            {"name": "Icon", "components": [{"type": "UISprite", "spriteName": "coin", "anchor": "BottomRight"}]}
        ]})");
    GameObject* root = world().InstantiateJson(screen);
    ASSERT_NE(root, nullptr);
    const UIPanel* panel = root->GetComponent<UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->depth, 3);
    const UILabel* title = root->FindChild("Title")->GetComponent<UILabel>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Laneway");
    EXPECT_EQ(title->anchor, Vector2(0, 1));
    EXPECT_EQ(title->alignment, UILabel::Alignment::Left);
    const UIButton* play = root->FindChild("Play")->GetComponent<UIButton>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->clickSound, "coin");
    EXPECT_EQ(play->size, Vector2(200, 60));
    // The last two hex digits are blue: 0x99 is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(play->color.b, 0.6f, 0.01f);
    // The template asks for 2.5, so a loaded value is held to the same range as one passed to
    // SetValue.
    EXPECT_FLOAT_EQ(root->FindChild("Bar")->GetComponent<UIProgressBar>()->value(), 1.f);
    EXPECT_EQ(root->FindChild("Icon")->GetComponent<UISprite>()->anchor, Vector2(1, 0));
    ExpectNoErrors();
}
