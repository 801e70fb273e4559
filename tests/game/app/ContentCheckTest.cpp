// Content a run cannot do without: with no normal piece to lay where a run starts (none at all,
// none from z 0, or all of probability 0) or no runner, start-up stops with a message naming it;
// a piece without ground is a warning.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/app/ContentCheck.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "support/WorldFixture.h"

namespace {

struct Piece {
    float zMinimum;
    int probability;
    bool ground;
};

struct Case {
    const char* what;
    std::vector<Piece> pieces;
    bool startMissing;
    const char* warning;  // part of a warning, or "" for none
};

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

class ContentCheckTest : public WorldFixture {};

TEST_F(ContentCheckTest, MissingStartPiecesOrRunnerStopStartUpAndGroundlessPiecesWarn) {
    // clang-format off
    const Case cases[] = {
        {"no normal pieces",        {},                                  true, ""},
        {"none from z 0",           {{500, 1, true}, {900, 3, true}},    true, ""},
        {"every probability 0",     {{0, 0, true}, {500, 2, true}},      true, ""},
        {"a start piece",           {{0, 1, true}, {500, 0, true}},      false, ""},
        {"a piece without ground",  {{0, 1, true}, {500, 1, false}},     false, "Piece1 has no collider tagged Ground"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartWorld();
        world().CreateObject("Track").AddComponent<Track>();
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            engine::GameObject& object = world().CreateObject("Piece" + std::to_string(i));
            if (c.pieces[i].ground) {
                engine::GameObject& ground = world().CreateObject("Ground", &object.transform());
                ground.tag = "Ground";
                ground.AddComponent<engine::BoxCollider>();
            }
            TrackPiece& piece = object.AddComponent<TrackPiece>();
            piece.zMinimum = c.pieces[i].zMinimum;
            piece.probability = c.pieces[i].probability;
        }
        const ContentCheck::Result result = ContentCheck::Run();
        EXPECT_EQ(Has(result.errors, "no normal track piece can be laid where a run starts"), c.startMissing);
        EXPECT_EQ(result.warnings.empty(), *c.warning == 0);
        EXPECT_TRUE(*c.warning == 0 || Has(result.warnings, c.warning));
        EXPECT_TRUE(Has(result.errors, "the scene has no Character")) << "this fixture has no runner";
    }
}
