// Two worlds made one after the other share nothing: a world that played a run and ended leaves no
// track piece, pool entry, cached scene component or section state behind for the next one.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/AutoplaySession.h"
#include "game/pickups/Helmet.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/MovingTrain.h"
#include "game/track/RandomizerHold.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"
#include "game/ui/UIScreenController.h"
#include "support/WorldFixture.h"

namespace {

class WorldLifetimeTest : public WorldFixture {
protected:
    void BootAndPlayOneRun() {
        CommandLine options;
        options.headless = true;
        ASSERT_TRUE(Boot(world(), options));
        AutoplayOptions play;
        play.maxSeconds = 8;
        play.print = false;
        ASSERT_EQ(RunAutoplay(world(), play), 0);
    }
    static std::size_t PoolEntries() {
        const TrackPieceController::SharedState& s = TrackPieceController::Shared();
        return s.trackPieces.size() + s.turboHeadstart1Pieces.size() + s.turboHeadstart2Pieces.size() +
               s.trackPieces_forest.size() + s.trackPieces_railway.size();
    }
};

TEST_F(WorldLifetimeTest, ANewWorldFindsNothingOfTheLastOne) {
    BootAndPlayOneRun();
    ASSERT_NE(Game::Instance(), nullptr);
    ASSERT_NE(Character::Instance(), nullptr);
    ASSERT_NE(Track::Instance(), nullptr);
    ASSERT_GT(PoolEntries(), 0u);
    // Section state a later world must not inherit, whatever the track does on its way out.
    TrackPieceController::SharedState& section = TrackPieceController::Shared();
    section.curTrackType = TrackType::Forest;
    section.IsOtherPiece = true;
    section.RandomHold = 4;
    section.LastMoveZ = 99;
    RandomizerHold::Shared().startIndex = 7;

    RestartWorld();
    EXPECT_EQ(world().objectCount(), 0u);
    EXPECT_EQ(Game::Instance(), nullptr);
    EXPECT_EQ(Character::Instance(), nullptr);
    EXPECT_EQ(Track::Instance(), nullptr);
    EXPECT_EQ(Helmet::Instance(), nullptr);
    EXPECT_EQ(UIScreenController::Instance(), nullptr);
    EXPECT_EQ(PoolEntries(), 0u);
    const TrackPieceController::SharedState& fresh = TrackPieceController::Shared();
    EXPECT_EQ(fresh.curTrackType, TrackType::Normal);
    EXPECT_FALSE(fresh.IsOtherPiece);
    EXPECT_EQ(fresh.RandomHold, 0);
    EXPECT_EQ(fresh.LastMoveZ, 12000);
    EXPECT_EQ(RandomizerHold::Shared().startIndex, 0);
    EXPECT_TRUE(MovingTrain::Shared().activeTrains.empty());
    EXPECT_FALSE(MovingTrain::Shared().characterController);

    // The second world plays on its own pieces and components only.
    BootAndPlayOneRun();
    for (const engine::Component* c : {static_cast<const engine::Component*>(Game::Instance()),
                                       static_cast<const engine::Component*>(Character::Instance()),
                                       static_cast<const engine::Component*>(Track::Instance())}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(&c->world(), &world());
    }
    for (const auto& ref : TrackPieceController::Shared().trackPieces) {
        ASSERT_TRUE(ref);
        EXPECT_EQ(&ref->world(), &world());
    }
    ExpectNoErrors();
}

}  // namespace
