// Laying, clean-up, pools and special stretches of the track, on small authored pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>

#include "TrackFixture.h"
#include "engine/core/World.h"
#include "game/app/Trace.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"

using nlohmann::json;

namespace {
// Gives count + 1 pieces split by where they may be laid: "start" only below z 1, the numbered
// ones only from z 1 on. The first piece is therefore known although later ones are drawn at
// random.
std::vector<json> NormalPool(int count, float size = 100) {
    std::vector<json> pieces = {
        TrackFixture::Piece("start", size, {{"zMaximumActive", true}, {"zMaximum", 1}})};
    for (int i = 1; i <= count; ++i)
        pieces.push_back(TrackFixture::Piece("N" + std::to_string(i), size, {{"zMinimum", 1}}));
    return pieces;
}

std::vector<std::string> Names(const TrackPieceController::PieceList& pool) {
    std::vector<std::string> names;
    for (const auto& p : pool) names.push_back(p->gameObject().name);
    return names;
}
}  // namespace

class TrackLayoutTest : public TrackFixture {};

// The markers stand at x -20 and 20, so three lanes are 40 / 2 = 20 apart. GetTrackX counts from
// the left marker, giving 40 for lane 2, and GetPosition turns that into world x -20 + 40 = 20.
TEST_F(TrackLayoutTest, LanesAreSpacedBetweenTheOuterMarkers) {
    BuildTrack(NormalPool(2));
    EXPECT_FLOAT_EQ(track->trackSpacing, 20);
    EXPECT_FLOAT_EQ(track->GetTrackX(2), 40);
    EXPECT_EQ(track->GetPosition(track->GetTrackX(2), 100), engine::Vector3(20, 0, 100));
    EXPECT_EQ(Track::Instance(), track);
}

// Covers how a piece picks its pool: "f" has both a Forest type and TurboHeadstart 1 and lands
// only in the forest pool, so the type decides first. "nowhere" has headstart number 3 and shows
// up in none of the pools checked. The type may be given as a name or as a number.
TEST_F(TrackLayoutTest, PiecesRegisterInTheirPoolInOrder) {
    BuildTrack({Piece("a", 40, {{"zMinimum", 100}}), Piece("b", 40, {{"zMinimum", 0}}),
                Piece("c", 40, {{"zMinimum", 100}}), Piece("d", 40, {{"zMinimum", 50}}),
                Piece("h1", 40, {{"TurboHeadstart", 1}}), Piece("h1b", 40, {{"TurboHeadstart", 1}}),
                Piece("h2", 40, {{"TurboHeadstart", 2}}), Piece("nowhere", 40, {{"TurboHeadstart", 3}}),
                Piece("f", 40, {{"trackpieceType", "Forest"}, {"TurboHeadstart", 1}}),
                Piece("r", 40, {{"trackpieceType", 2}})});
    // Sorted by zMinimum; among equal values the later-registered piece comes first.
    EXPECT_EQ(Names(TrackPieceController::TrackPieces()), (std::vector<std::string>{"b", "d", "c", "a"}));
    // Unlike the normal pool, equal pieces stay in registration order here; the headstart test
    // below relies on that when it expects the last one first.
    EXPECT_EQ(Names(TrackPieceController::TurboHeadstart1TrackPieces()),
              (std::vector<std::string>{"h1", "h1b"}));
    EXPECT_EQ(Names(TrackPieceController::TurboHeadstart2TrackPieces()), (std::vector<std::string>{"h2"}));
    EXPECT_EQ(Names(TrackPieceController::TrackPieces_forest()), (std::vector<std::string>{"f"}));
    EXPECT_EQ(Names(TrackPieceController::TrackPieces_railway()), (std::vector<std::string>{"r"}));
    // "a" does not set zMaximumActive, so its upper limit is opened to the largest float and it
    // stays eligible however far the run goes.
    EXPECT_EQ(PieceNamed("a").zMaximum, std::numeric_limits<float>::max());
}

TEST_F(TrackLayoutTest, LaysContiguouslyAheadAndTakesBackOnlyFarBehind) {
    // Reaching 2801 takes 29 pieces of 100, so 41 in the pool are enough and no piece has to be
    // laid a second time.
    BuildTrack(NormalPool(40));
    track->Restart();
    track->LayTrackPieces(0);
    // The start piece is the only one allowed at z = 0; then pieces follow end to end up to 700 ahead.
    ASSERT_EQ(track->activeTrackPieces.size(), 7u);
    EXPECT_EQ(track->activeTrackPieces.front()->gameObject().name, "start");
    for (std::size_t i = 0; i < track->activeTrackPieces.size(); ++i)
        EXPECT_FLOAT_EQ(track->activeTrackPieces[i]->transform().position().z, 100.f * float(i));
    // Seven pieces of 100 reach exactly 700, and laying stops when the distance is met, not only
    // when it is passed.
    EXPECT_FLOAT_EQ(track->trackPieceZ, 700);

    // The first piece ends at 100: it stays while its end is no more than 2000 behind.
    track->LayTrackPieces(2100);
    EXPECT_EQ(track->activeTrackPieces.front()->gameObject().name, "start");
    // At 2101 the start piece's end is 2001 behind. It is also the first z past 2100 that needs
    // new track, since 2101 + 700 is more than the 2800 already laid.
    track->LayTrackPieces(2101);
    EXPECT_NE(track->activeTrackPieces.front()->gameObject().name, "start");
    EXPECT_FLOAT_EQ(track->activeTrackPieces.front()->transform().position().z, 100);
}

TEST_F(TrackLayoutTest, TutorialPieceComesFirstAndGivesCheckpoints) {
    auto pieces = NormalPool(10);
    // The limits of 900000 keep this piece out of the normal draw near the start; it can come
    // first only through the tutorialTrackPiece field. Its checkpoints are listed out of order and
    // two lack a TrackNumber, so neither order nor that field may matter to the lookup.
    pieces.push_back(Piece("tutorial", 300,
                           {{"zMinimum", 900000},
                            {"zMaximumActive", true},
                            {"zMaximum", 900000},
                            {"isTutorial", true},
                            {"CheckPoints", {{{"TrackNumber", 1}, {"Z", 120}}, {{"Z", 0}}, {{"Z", 50}}}}}));
    BuildTrack(pieces, {{"tutorialTrackPiece", "tutorial"}});
    track->tutorial = true;
    track->Restart();
    // Asked between Restart and the first laying, when no tutorial piece is under the runner yet;
    // the lookup then answers 0 and logs it.
    EXPECT_FLOAT_EQ(track->GetLastCheckPoint(60), 0);  // not on the tutorial track yet
    EXPECT_TRUE(world().log.Contains("No checkpoints in track"));
    track->LayTrackPieces(0);
    ASSERT_EQ(LaidNames().front(), "tutorial");
    EXPECT_TRUE(track->IsRunningOnTutorialTrack);
    EXPECT_FALSE(track->firstTrackPiece);
    struct Case {
        float z, expected;
    } cases[] = {{60, 50}, {10, 0}, {-5, 0}, {120, 120}, {500, 120}};
    // The answer is the largest checkpoint at or before z: 60 gives 50 out of 0, 50 and 120, and
    // exactly 120 counts as reached. Before the first checkpoint, as at -5, it is 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(track->GetLastCheckPoint(c.z), c.expected) << c.z;
    // The tutorial piece is never deactivated by clean-up, only taken off the list.
    track->LayTrackPieces(2400);
    const std::vector<std::string> laid = LaidNames();
    EXPECT_EQ(std::count(laid.begin(), laid.end(), "tutorial"), 0);
}

TEST_F(TrackLayoutTest, JetpackStretchLaysPiecesFromTheEndOfThePoolThenTheLanding) {
    auto pieces = NormalPool(10);
    // The rising zMinimum sorts J3 to the very end of the pool, with the landing just below J1.
    // That order decides which pieces a flight uses, and the zMaximum values 0 and -1 tell flight
    // pieces and landing apart.
    for (int i = 1; i <= 3; ++i)
        pieces.push_back(Piece("J" + std::to_string(i), 300,
                               {{"zMinimum", 1000000 + i}, {"zMaximumActive", true}, {"zMaximum", 0}}));
    pieces.push_back(
        Piece("landing", 200, {{"zMinimum", 900000}, {"zMaximumActive", true}, {"zMaximum", -1}}));
    BuildTrack(pieces, {{"jetpackLandingPiece", "landing"}});
    track->Restart();
    track->LayTrackPieces(0);
    ASSERT_FLOAT_EQ(track->trackPieceZ, 700);

    // The flight has to reach z 1100. J3 goes at 700, where the laid track ends, and J2 at 1000;
    // that covers the flight, so the landing follows at 1300. The result is measured from the
    // runner: 1300 - 100 = 1200.
    EXPECT_FLOAT_EQ(track->LayJetpackPieces(100, 1000), 1200);
    std::vector<std::string> laid = LaidNames();
    EXPECT_EQ(std::vector<std::string>(laid.end() - 3, laid.end()),
              (std::vector<std::string>{"J3", "J2", "landing"}));
    EXPECT_FLOAT_EQ(PieceNamed("landing").transform().position().z, 1300);

    // A flight longer than the jetpack pieces: the stretch ends where they run out, with the landing.
    world().log.Clear();
    // This flight wants track to 6500, far more than three pieces of 300 can give. Index 3 in the
    // log counts from the end of the pool: J3, J2 and J1 are 0 to 2, and the landing is the first
    // that is no flight piece.
    const float toLanding = track->LayJetpackPieces(1500, 5000);
    laid = LaidNames();
    EXPECT_EQ(laid.back(), "landing");
    // The first flight laid the same landing object already, so laying it again must move it and
    // not list it twice.
    EXPECT_EQ(std::count(laid.begin(), laid.end(), "landing"), 1);
    EXPECT_FLOAT_EQ(toLanding, PieceNamed("landing").transform().position().z - 1500);
    EXPECT_TRUE(world().log.Contains(
        "Illegal TrackChunk used in jetpack mode. Index=3 Name : landing zmax : -1 zmin : 900000"));
}

TEST_F(TrackLayoutTest, HeadstartStretchNeverCleansUpAndEndsWithItsLanding) {
    auto pieces = NormalPool(40);
    pieces.push_back(Piece("H1a", 500, {{"TurboHeadstart", 1}}));
    pieces.push_back(Piece("H1b", 500, {{"TurboHeadstart", 1}}));
    pieces.push_back(
        Piece("landing0", 200, {{"zMinimum", 900000}, {"zMaximumActive", true}, {"zMaximum", -1}}));
    BuildTrack(pieces, {{"TurboHeadstartLandingPiece", {"landing0"}}});
    track->Restart();
    track->LayTrackPieces(0);
    const std::size_t before = track->activeTrackPieces.size();

    // Far enough ahead that ordinary laying would take back everything behind.
    const float toLanding = track->LayTurboHeadstartPieces(5000, 2000, 0);
    std::vector<std::string> laid = LaidNames();
    EXPECT_EQ(laid.size(), before + 3);
    EXPECT_EQ(laid.front(), "start");
    EXPECT_EQ(std::vector<std::string>(laid.end() - 3, laid.end()),
              (std::vector<std::string>{"H1b", "H1a", "landing0"}));
    EXPECT_TRUE(world().log.Contains("missing TrackChunks used in headstart mode"));
    // The landing lies at 1700, behind the runner at 5000, so the result is -3300: a negative
    // distance is passed on and not clamped.
    EXPECT_FLOAT_EQ(toLanding, 700 + 1000 - 5000);
}

TEST_F(TrackLayoutTest, ExhaustedPoolLaysTheLastDrawAgainButListsItOnce) {
    BuildTrack({Piece("start", 100, {{"zMaximumActive", true}, {"zMaximum", 1}}),
                Piece("only", 100, {{"zMinimum", 1}})});
    track->Restart();
    // Once "only" is laid, the draws for later places find just a piece in use. The limit of 500
    // draws keeps that search from going on forever; the piece is then moved along, and
    // trackPieceZ still grows by 100 each time.
    track->LayTrackPieces(0);
    // "only" is drawn for z 100, then again for 200..600 while it is still laid.
    EXPECT_EQ(LaidNames(), (std::vector<std::string>{"start", "only"}));
    EXPECT_FLOAT_EQ(PieceNamed("only").transform().position().z, 600);
    EXPECT_FLOAT_EQ(track->trackPieceZ, 700);
    EXPECT_TRUE(
        world().log.Contains("No free track piece after 500 draws; only is taken back and laid again"));
}

TEST_F(TrackLayoutTest, EmptyLotteryLaysNothing) {
    // At z 0 no piece is eligible, as this one starts at 500. Laying must give up and leave
    // trackPieceZ alone instead of looping until the distance ahead is met.
    BuildTrack({Piece("late", 100, {{"zMinimum", 500}})});
    track->Restart();
    track->LayTrackPieces(0);
    EXPECT_TRUE(track->activeTrackPieces.empty());
    EXPECT_FLOAT_EQ(track->trackPieceZ, 0);
}

TEST_F(TrackLayoutTest, RestartParksEverythingAndStartsAgainAtZero) {
    BuildTrack(NormalPool(20));
    track->Restart();
    track->LayTrackPieces(0);
    // Going from 700 to 3700 takes 30 places, but only 20 numbered pieces are allowed there, so
    // some are laid more than once before Restart has to park them.
    track->LayTrackPieces(3000);
    track->Restart();
    EXPECT_TRUE(track->activeTrackPieces.empty());
    EXPECT_TRUE(track->firstTrackPiece);
    EXPECT_FLOAT_EQ(track->trackPieceZ, 0);
    // Goes through the pool and not the laid list, so pieces that were never laid must be parked
    // at y -1000 as well.
    for (const auto& p : TrackPieceController::TrackPieces())
        EXPECT_FLOAT_EQ(p->transform().position().y, -1000);
    track->LayTrackPieces(0);
    EXPECT_EQ(LaidNames().front(), "start");
}

TEST_F(TrackLayoutTest, PoolsAreClearedWhenTheTrackGoes) {
    BuildTrack(NormalPool(3));
    EXPECT_EQ(TrackPieceController::TrackPieces().size(), 4u);
    // The pools are reached through static functions and are not tied to one Track, so entries
    // left behind would carry over to the next track. `track` must not be used after this call.
    world().DestroyImmediate(track->gameObject());
    EXPECT_TRUE(TrackPieceController::TrackPieces().empty());
    EXPECT_EQ(Track::Instance(), nullptr);
}

TEST_F(TrackLayoutTest, TraceListsEveryPieceLaid) {
    auto pieces = NormalPool(10);
    pieces.push_back(Piece("J1", 300, {{"zMinimum", 1000001}, {"zMaximumActive", true}, {"zMaximum", 0}}));
    pieces.push_back(
        Piece("landing", 200, {{"zMinimum", 900000}, {"zMaximumActive", true}, {"zMaximum", -1}}));
    BuildTrack(pieces, {{"jetpackLandingPiece", "landing"}});
    const std::string path = dataDir() + "/trace.jsonl";
    ASSERT_TRUE(Trace::Instance().Open(path));
    track->Restart();
    track->LayTrackPieces(0);
    // J1 runs from 700 to 1000 and covers the 900 asked for, so one flight piece and the landing
    // follow the seven normal ones.
    track->LayJetpackPieces(0, 900);
    // Closed before reading, so the lines written so far are in the file.
    Trace::Instance().Close();
    std::ifstream in(path);
    std::vector<json> laid;
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line);
        if (j.value("event", "") == "piece") laid.push_back(j);
    }
    // Trace lines and laid pieces can be matched one to one only because this short run takes
    // nothing back and lays no piece twice.
    ASSERT_EQ(laid.size(), track->activeTrackPieces.size());
    const std::vector<std::string> pools = {"normal", "normal", "normal",  "normal", "normal",
                                            "normal", "normal", "jetpack", "landing"};
    for (std::size_t i = 0; i < laid.size(); ++i) {
        // The fallback values match no expected piece, so a missing field fails the comparison.
        EXPECT_EQ(laid[i].value("name", ""), track->activeTrackPieces[i]->gameObject().name);
        EXPECT_EQ(laid[i].value("pool", ""), pools[i]) << i;
        EXPECT_FLOAT_EQ(laid[i].value("z", -1.f), track->activeTrackPieces[i]->transform().position().z);
    }
}
