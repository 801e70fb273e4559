// Scripted input tracks: "F:NAME" entries parse in frame order (keys and gestures by name, bad
// entries refused), and the headless back end plays them on its own frame numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InputScript.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;
using Gesture = KeyGestures::Gesture;

namespace {

// Writes one letter a frame: the keys pressed this frame and the phase of the first touch.
class InputRecorder : public Component {
    ENGINE_COMPONENT(InputRecorder, Component)
public:
    void Update() override {
        const Input& in = world().input;
        std::string frame;
        if (in.GetKeyDown(Key::Left)) frame += 'L';
        if (in.GetKeyDown(Key::Escape)) frame += 'X';
        if (in.touchCount() > 0) frame += "bmsec"[int(in.GetTouch(0).phase)];
        if (in.touchCount() > 0 && in.GetTouch(0).phase == Touch::Phase::Moved)
            swipe += in.GetTouch(0).deltaPosition;
        if (in.touchCount() > 0 && in.GetTouch(0).phase == Touch::Phase::Began)
            lastBegan = in.GetTouch(0).position;
        log += frame.empty() ? "." : frame;
        log += ' ';
    }
    std::string log;
    Vector2 swipe{0};
    Vector2 lastBegan{0};
};

}  // namespace

TEST(InputScript, ParsesKeysAndGesturesInFrameOrderAndRefusesBadEntries) {
    std::vector<ScriptedInput> track;
    ASSERT_TRUE(
        InputScript::Parse("5:Left, 2:space,9:esc,7:SwipeUp,8:double-tap,1:tap,11:Tap@200:650", track));
    ASSERT_EQ(track.size(), 7u);
    // clang-format off
    const struct { int frame; Key key; std::optional<Gesture> gesture; } expected[] = {
        {1, Key::None,   Gesture::Tap},
        {2, Key::Space,  std::nullopt},
        {5, Key::Left,   std::nullopt},
        {7, Key::None,   Gesture::SwipeUp},
        {8, Key::None,   Gesture::DoubleTap},
        {9, Key::Escape, std::nullopt},
        {11, Key::None,  Gesture::Tap},
    };
    // clang-format on
    for (std::size_t i = 0; i < track.size(); ++i) {
        EXPECT_EQ(track[i].frame, expected[i].frame) << i;
        EXPECT_EQ(track[i].key, expected[i].key) << i;
        EXPECT_EQ(track[i].gesture, expected[i].gesture) << i;
        EXPECT_EQ(track[i].at.has_value(), i == 6) << i;
    }
    EXPECT_EQ(*track[6].at, Vector2(200, 650));
    for (const char* bad : {"Left", "x:Left", "3:Banana", "-1:Up", "3:", "99999999999:Up", "3:Tap@200",
                            "3:Tap@-1:5", "3:Tap@a:5", "3:Left@10:10"}) {
        std::vector<ScriptedInput> kept(1);
        EXPECT_FALSE(InputScript::Parse(bad, kept)) << bad;
        EXPECT_EQ(kept.size(), 1u) << "a refused track leaves the old one: " << bad;
    }
    EXPECT_TRUE(InputScript::Parse(" , ", track));
    EXPECT_TRUE(track.empty());
}

class HeadlessScriptTest : public WorldFixture {};

TEST_F(HeadlessScriptTest, KeysAndGesturesArrivePerFrameAsTheWindowWouldSendThem) {
    InputRecorder& recorder = world().CreateObject("recorder").AddComponent<InputRecorder>();
    std::vector<ScriptedInput> track;
    ASSERT_TRUE(InputScript::Parse("1:Left,6:Escape,7:Tap,10:DoubleTap", track));
    headless().Play(track);
    Step(15);
    // Frame 1: Left is pressed and swipes (began, moved, ended); Escape is a key only; a tap is
    // began and ended; a double tap two of them.
    EXPECT_EQ(recorder.log, ". Lb m e . . X b e . b e b e . ");
    EXPECT_LT(recorder.swipe.x, -50.f) << "the Left key swipes to the left";
    EXPECT_TRUE(headless().scriptIdle());
    EXPECT_EQ(recorder.lastBegan,
              Vector2(world().input.screenWidth * 0.5f, world().input.screenHeight * 0.5f))
        << "a bare gesture lands in the middle";
    // A placed tap lands where a screenshot shows the point: y is counted from the top.
    ASSERT_TRUE(InputScript::Parse("1:Tap@100:40", track));
    headless().Play(track);
    Step(4);
    EXPECT_EQ(recorder.lastBegan, Vector2(100, world().input.screenHeight - 40.f));
}
