// The scene's track pieces are built after the menu's first frames, one a frame, or all at once when
// something is to be laid; the pieces the track names are found once they exist, and the content
// check looks at them then, ending the game when no run could start on them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/ContentCheck.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"
#include "support/ScratchAssets.h"

namespace {

class DeferredPiecesTest : public ::testing::Test {
protected:
    void TearDown() override {
        headless.reset();
        world.reset();
    }
    // A scene whose track defers `pieces` pieces starting at z `zMinimum` (the last is the tutorial).
    void Load(int pieces, float zMinimum) {
        std::string children = R"({"name": "TrackLeft", "position": [-20, 0, 0]},
                                   {"name": "TrackRight", "position": [20, 0, 0]})";
        for (int i = 0; i < pieces; ++i) {
            const std::string name = i + 1 == pieces ? "Tutorial" : "Piece" + std::to_string(i);
            children += R"(, {"name": ")" + name +
                        R"(", "deferred": true, "components": [{"type": "TrackPiece",
                "zSize": 100, "probability": 1, "zMinimum": )" +
                        std::to_string(zMinimum) + "}]}";
        }
        _scratch.Write("Scenes/Main", R"({"objects": [{"name": "Track", "components": [{"type": "Track",
            "trackLeft": "TrackLeft", "trackRight": "TrackRight", "tutorialTrackPiece": "Tutorial"}],
            "children": [)" + children + "]}]}");
        world = _scratch.MakeWorld();
        world->MakeCurrent();
        ASSERT_TRUE(world->LoadSceneNow("Main"));
        headless = std::make_unique<engine::Headless>(*world);
        track = Track::Instance();
        ASSERT_NE(track, nullptr);
    }
    std::size_t Pooled() const { return TrackPieceController::Shared().trackPieces.size(); }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Headless> headless;
    Track* track = nullptr;

private:
    ScratchAssets _scratch{"pieces"};
};

}  // namespace

TEST_F(DeferredPiecesTest, PiecesComeOneAFrameAfterTheMenuShowsOrAllAtOnceBeforeLaying) {
    Load(4, 0);
    int built = 0;
    track->OnPiecesBuilt.Add([&] { ++built; });
    EXPECT_TRUE(track->PiecesPending());
    EXPECT_EQ(track->tutorialTrackPiece.get(), nullptr);
    track->Restart();  // the game's start on the menu lays nothing and builds nothing
    EXPECT_EQ(Pooled(), 0u);
    headless->Run(10);
    EXPECT_EQ(Pooled(), 0u) << "the menu's first frames are left alone";
    headless->Run(2);
    EXPECT_EQ(Pooled(), 2u) << "then one piece a frame";
    EXPECT_EQ(built, 0);

    track->LayTrackPieces(0);
    EXPECT_FALSE(track->PiecesPending());
    EXPECT_EQ(Pooled(), 4u);
    EXPECT_EQ(built, 1);
    ASSERT_NE(track->tutorialTrackPiece.get(), nullptr);
    EXPECT_EQ(track->tutorialTrackPiece->gameObject().name, "Tutorial");
    EXPECT_FALSE(track->activeTrackPieces.empty()) << "laid on the pieces just built";
    headless->Run(3);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(world->log.Contains("not found"));
}

TEST_F(DeferredPiecesTest, TheContentCheckWaitsForThePiecesAndEndsTheGameWhenNoneCanStartARun) {
    // clang-format off
    const struct { const char* what; float zMinimum; bool fails; } cases[] = {
        {"a piece from z 0", 0,   false},
        {"none from z 0",    500, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(2, c.zMinimum);
        bool trackErrorNow = false;
        for (const std::string& e : ContentCheck::Run().errors)
            trackErrorNow |= e.find("track piece") != std::string::npos;
        EXPECT_FALSE(trackErrorNow) << "nothing to judge before the pieces are built";
        ContentCheck::CheckTrackWhenBuilt();
        track->BuildAllPieces();
        EXPECT_EQ(ContentCheck::FailedLater(), c.fails);
        EXPECT_EQ(world->quitRequested, c.fails);
        headless.reset();
        world.reset();
    }
}
