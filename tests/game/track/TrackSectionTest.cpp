// The section state machine over a long seeded run: normal, then themed sections opened by their entry
// piece and closed by their exit piece, alternating kinds, and the hold variant changing once.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "game/track/RandomizerHold.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"

using nlohmann::json;

namespace {
// Lays track from a made-up pool of pieces and checks the order in which they come out, telling
// pieces apart by name alone. Run copies the section type and hold variant inside the laying
// callback, because both live in a shared controller that moves on as more track is laid. The
// first two tests rebuild sections from the recorded entry and exit names; the last lays nothing
// and sets the shared hold state by hand.
struct Laid {
    std::string name;
    float z;
    TrackType section;
    int hold;
};

// The tests sort pieces by name prefix, so N, Forest and RailWay must stay distinct at their first
// letter; "start" is lower case and matches none of them.
std::vector<json> Pools() {
    std::vector<json> pieces = {
        TrackFixture::Piece("start", 100, {{"zMaximumActive", true}, {"zMaximum", 1}})};
    for (int i = 1; i <= 40; ++i)
        pieces.push_back(TrackFixture::Piece("N" + std::to_string(i), 100, {{"zMinimum", 1}}));
    for (const std::string kind : {"Forest", "RailWay"}) {
        const json themed = {{"trackpieceType", kind}, {"zMaximumActive", true}, {"zMaximum", 1}};
        // Entry, middle and exit pieces differ only in zMinimum (0, 1 and 1e9). Each is its own
        // copy of themed, so changing one leaves the others alone.
        json entry = themed, exit = themed;
        entry["zMinimum"] = 0;
        exit["zMinimum"] = 1e9;
        pieces.push_back(TrackFixture::Piece(kind + "Entry", 100, entry));
        for (int i = 1; i <= 40; ++i) {
            json middle = themed;
            middle["zMinimum"] = 1;
            pieces.push_back(TrackFixture::Piece(kind + std::to_string(i), 100, middle));
        }
        pieces.push_back(TrackFixture::Piece(kind + "Exit", 100, exit));
    }
    return pieces;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

class TrackSectionTest : public TrackFixture {
protected:
    std::vector<Laid> Run(float length) {
        BuildTrack(Pools());
        std::vector<Laid> laid;
        // The listener is added before Restart so that pieces laid by the restart are recorded as
        // well.
        track->OnPieceLaid.Add([&](TrackPiece& piece, float z) {
            laid.push_back({piece.gameObject().name, z, TrackPieceController::Shared().curTrackType,
                            TrackPieceController::Shared().RandomHold});
        });
        track->Restart();
        for (float z = 0; z < length; z += 50) track->LayTrackPieces(z);
        return laid;
    }
};

TEST_F(TrackSectionTest, ThemedSectionsOpenCloseAndAlternate) {
    for (std::uint64_t s : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed = s;
        RestartWorld();
        const std::vector<Laid> laid = Run(80000);
        // An end of 0 means the section is still open; an exit can't be laid there, since normal
        // track and an entry come before it.
        struct Section {
            std::string kind;
            float begin, end;
            std::vector<int> holds;
        };
        std::vector<Section> sections;
        for (std::size_t i = 0; i < laid.size(); ++i) {
            const Laid& l = laid[i];
            const bool themed = StartsWith(l.name, "Forest") || StartsWith(l.name, "RailWay");
            if (!themed) continue;
            const std::string kind = StartsWith(l.name, "Forest") ? "Forest" : "RailWay";
            if (l.name == kind + "Entry") {
                sections.push_back({kind, l.z, 0, {}});
                // The index is tested first, so laid[i - 1] is not read when i is 0.
                ASSERT_TRUE(i > 0 && StartsWith(laid[i - 1].name, "N")) << "an entry follows normal track";
                ASSERT_TRUE(i + 1 < laid.size());
                EXPECT_FALSE(StartsWith(laid[i + 1].name, "N")) << "the entry is followed by its section";
            } else if (l.name == kind + "Exit") {
                ASSERT_FALSE(sections.empty());
                sections.back().end = l.z;
                ASSERT_TRUE(i + 1 < laid.size());
                EXPECT_TRUE(StartsWith(laid[i + 1].name, "N")) << "after the exit comes normal track";
            } else {
                ASSERT_FALSE(sections.empty());
                EXPECT_EQ(sections.back().kind, kind) << l.name << " inside another section";
                EXPECT_EQ(sections.back().end, 0) << l.name << " after its section closed";
                sections.back().holds.push_back(l.hold);
            }
        }
        // The limits below leave room for three: the first ends at 18100, the second begins before
        // 33200 and ends before 39200, and the third begins before 54300, well inside 80000.
        ASSERT_GE(sections.size(), 3u);
        // The first section opens with the first piece laid beyond 12000 and closes past 18000.
        EXPECT_FLOAT_EQ(sections[0].begin, 12100);
        EXPECT_FLOAT_EQ(sections[0].end, 18100);
        for (std::size_t k = 0; k < sections.size(); ++k) {
            if (sections[k].end == 0) continue;  // still open at the end of the run
            EXPECT_FLOAT_EQ(sections[k].end - sections[k].begin, 6000) << k;
            if (k > 0) {
                EXPECT_NE(sections[k].kind, sections[k - 1].kind) << k;
                // Measured from exit to next entry, with 100 of slack at both ends, so the gap
                // must lie strictly between 7900 and 15100.
                const float normal = sections[k].begin - sections[k - 1].end;
                EXPECT_GT(normal, 8000 - 100) << k;
                EXPECT_LT(normal, 15000 + 100) << k;
            }
        }
    }
}

TEST_F(TrackSectionTest, HoldVariantChangesOnceThreeThousandIntoASection) {
    // A run of 20000 holds one section: it closes at 18100, and the next can't open before 26000.
    const std::vector<Laid> laid = Run(20000);
    float sectionStart = -1;
    int changes = 0, previous = -1;
    for (const Laid& l : laid) {
        if (l.name == "ForestEntry" || l.name == "RailWayEntry") {
            sectionStart = l.z;
            previous = l.hold;
            continue;
        }
        // Exit pieces are not skipped, so a variant that changed again on the exit would be
        // counted too.
        if (sectionStart < 0 || StartsWith(l.name, "N")) continue;
        if (l.hold != previous) {
            ++changes;
            EXPECT_GT(l.z, sectionStart + 3000);
            EXPECT_LE(l.z, sectionStart + 3100) << "the change comes with the first move past +3000";
            EXPECT_NE(l.hold, 1);
            // Without this update every later piece of the section would count as another change.
            previous = l.hold;
        }
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(TrackSectionTest, HoldSelectorsFollowTheTableOrTheSectionVariant) {
    struct Case {
        int startIndex;
        float z;
        bool themed;
        int randomHold;
        int expected;
    } cases[] = {
        {0, 2999, false, 0, 0}, {0, 3001, false, 0, 1},  {10, 2999, false, 0, 3}, {10, 3001, false, 0, 0},
        {3, 0, false, 0, 5},    {0, 61000, false, 0, 3}, {0, 2999, true, 4, 4},   {10, 90000, true, 5, 5},
    };
    // Pairs at 2999 and 3001 straddle a switch in the table. In a themed section neither start
    // index nor z matters: start 0 at 2999 gives 0 on normal track but 4 when the section's
    // variant is 4.
    for (const Case& c : cases) {
        RandomizerHold::Shared().startIndex = c.startIndex;
        TrackPieceController::Shared().IsOtherPiece = c.themed;
        TrackPieceController::Shared().RandomHold = c.randomHold;
        EXPECT_EQ(RandomizerHold::ChosenIndex(c.z), c.expected) << c.startIndex << " at " << c.z;
    }
    // The controller is shared, so the values set by hand above must not reach the next test.
    TrackPieceController::ResetSectionState();
}
