// A long run over the real track content, with a jetpack flight and a headstart with both turbo
// extensions: the laid track never has a gap or an overlap, no piece is laid twice at once, nothing
// is taken back by a frame that needs no new track (so none in the air before the landing comes near),
// and a headstart extension never takes anything back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/core/World.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "support/WorldFixture.h"

class TrackInvariantTest : public WorldFixture {};

TEST_F(TrackInvariantTest, FiftyThousandUnitsWithFlightsStayContiguous) {
    engine::GameObject* object = world().Instantiate("Prefabs/Track");
    ASSERT_NE(object, nullptr);
    Track& track = *object->GetComponent<Track>();
    track.tutorial = false;
    std::map<std::string, int> pools;
    // Counts laid pieces by name prefix, where rfind(prefix, 0) == 0 means "starts with".
    // JetpackLanding shares its prefix with the flight pieces, so it is split off by its full
    // name.
    track.OnPieceLaid.Add([&](TrackPiece& piece, float) {
        const std::string& n = piece.gameObject().name;
        ++pools[n.rfind("Forest", 0) == 0         ? "forest"
                : n.rfind("RailWay", 0) == 0      ? "railway"
                : n.rfind("Jetpack", 0) == 0      ? (n == "JetpackLanding" ? "landing" : "jetpack")
                : n.rfind("Headstart", 0) == 0    ? "headstart"
                : n.rfind("TurboLanding", 0) == 0 ? "landing"
                                                  : "normal"];
    });
    // Entries from loading the prefab are dropped, so the log check at the end judges only the run
    // itself.
    world().log.Clear();
    track.Restart();

    float z = 0;
    const float step = 6;  // 360 units a second at 60 frames a second
    // An ASSERT in here returns from the lambda only, not from the test, which is why the main
    // loop looks at HasFailure itself.
    const auto check = [&](const char* when) {
        const auto& laid = track.activeTrackPieces;
        ASSERT_FALSE(laid.empty()) << when << " at " << z;
        std::set<const TrackPiece*> distinct;
        for (std::size_t i = 0; i < laid.size(); ++i) {
            ASSERT_TRUE(laid[i]) << when;
            EXPECT_TRUE(distinct.insert(laid[i].get()).second)
                << laid[i]->gameObject().name << " listed twice at " << z;
            if (i == 0) continue;
            // A piece must start where the one before it ends: one at z 300 with zSize 100 needs
            // its successor at 400, give or take 0.01.
            const float end = laid[i - 1]->transform().position().z + laid[i - 1]->zSize;
            ASSERT_NEAR(laid[i]->transform().position().z, end, 0.01f)
                << when << ": gap or overlap between " << laid[i - 1]->gameObject().name << " and "
                << laid[i]->gameObject().name << " at " << z;
        }
        EXPECT_GE(track.trackPieceZ, z + track.aheadDistance) << when << " at " << z;
        // Track has to reach back at least cleanUpDistance behind the runner; the max with 0
        // covers the early run, when no track exists that far back.
        EXPECT_LE(laid.front()->transform().position().z, std::max(0.f, z - track.cleanUpDistance))
            << when << " at " << z;
    };
    // Runs one special stretch and checks the track straight after it. The piece count is taken
    // before the call, so with `headstart` set a stretch that took back as many pieces as it laid
    // would fail.
    const auto fly = [&](const std::function<float()>& start, bool headstart) {
        const std::size_t before = track.activeTrackPieces.size();
        const float toLanding = start();
        EXPECT_GT(toLanding, 0) << "at " << z;
        if (headstart) {
            EXPECT_GT(track.activeTrackPieces.size(), before) << "a headstart took pieces back at " << z;
        }
        check("flight start");
        return toLanding;
    };
    bool jetpackDone = false, headstartDone = false, turbo1Done = false, turbo2Done = false;
    float headstartAt = 0;
    while (z < 50000) {
        // Worked out before laying, because LayTrackPieces moves trackPieceZ.
        const bool nothingToLay = track.trackPieceZ >= z + track.aheadDistance;
        const std::size_t before = track.activeTrackPieces.size();
        track.LayTrackPieces(z);
        if (nothingToLay) {
            ASSERT_EQ(track.activeTrackPieces.size(), before) << "taken back without laying at " << z;
        }
        // With steps of 6 the jetpack starts at z 8004 and asks for 440 * 31.5 = 13860 units, so
        // it is over before the headstart at 32004.
        if (!jetpackDone && z >= 8000) {
            jetpackDone = true;
            fly([&] { return track.LayJetpackPieces(z, 440 * 31.5f); }, false);
        }
        if (!headstartDone && z >= 32000) {
            headstartDone = true;
            headstartAt = z;
            fly([&] { return track.LayJetpackPieces(z, 3000); }, false);
        }
        if (headstartDone && !turbo1Done && z >= headstartAt + 1200) {
            turbo1Done = true;
            fly([&] { return track.LayTurboHeadstartPieces(z, 3150, 0); }, true);
        }
        // Comes at z 34404, while the first extension, laid at 33204 for 3150 units, still reaches
        // to 36354, so one headstart stretch is laid on top of another that is not used up.
        if (turbo1Done && !turbo2Done && z >= headstartAt + 2400) {
            turbo2Done = true;
            fly([&] { return track.LayTurboHeadstartPieces(z, 4400, 1); }, true);
        }
        check("running");
        // The run is more than 8000 frames long; stopping here keeps one broken piece from being
        // reported again on later frames.
        if (HasFailure()) break;
        Step();
        z += step;
    }
    // turbo2Done depends on turbo1Done and that on headstartDone, so this one flag shows that the
    // whole headstart chain ran.
    EXPECT_TRUE(turbo2Done);
    // Indexing the map gives 0 for a pool that was never counted, so a missing pool fails here
    // instead of throwing.
    for (const char* pool : {"normal", "forest", "railway", "jetpack", "headstart", "landing"})
        EXPECT_GT(pools[pool], 0) << pool << " pieces were laid";
    for (const auto& e : world().log.Entries()) EXPECT_EQ(e.level, engine::Log::Level::Info) << e.message;
}
