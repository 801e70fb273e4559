// The authored track content obeys the rules the run relies on. Each failure names the piece.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/app/Layers.h"
#include "game/track/CoinJumpCurve.h"
#include "game/track/CoinLine.h"
#include "game/track/CoinPlaceholder.h"
#include "game/track/FlagObject.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr float kAhead = 700, kBehind = 2000;

std::string AssetsDir() { return engine::World::Current().resources.root(); }

// Does not throw: a missing or malformed file gives a discarded value, which callers test with
// is_discarded().
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// Visits a node before its children, to any depth. Entries that are no objects are passed over
// with all they contain.
void VisitJson(const json& node, const std::function<void(const json&)>& visit) {
    if (!node.is_object()) return;
    visit(node);
    if (node.contains("children"))
        for (const auto& c : node["children"]) VisitJson(c, visit);
}

// Position relative to the piece's root (pieces are parked when made).
engine::Bounds Local(const engine::Collider& c, const TrackPiece& piece) {
    engine::Bounds b = c.bounds();
    const engine::Vector3 root = piece.transform().position();
    return {b.min - root, b.max - root};
}

// Rounds to hundredths, so that small float errors do not matter when heights are compared for
// equality: 8.7996 becomes 8.8.
float Rounded(float v) { return std::round(v * 100) / 100; }
}  // namespace

class TrackContentTest : public WorldFixture {
protected:
    // Builds the whole track once per test. The pieces are plain pointers into the tree of the
    // instantiated object, so they are good only while that object lives.
    void SetUp() override {
        WorldFixture::SetUp();
        object = world().Instantiate("Prefabs/Track");
        ASSERT_NE(object, nullptr);
        track = object->GetComponent<Track>();
        ASSERT_NE(track, nullptr);
        for (TrackPiece* p : object->GetComponentsInChildren<TrackPiece>(true)) pieces.push_back(p);
    }
    const std::string& Name(const TrackPiece* p) const { return p->gameObject().name; }
    // Tells the tutorial, landing and jetpack pieces from those drawn by distance. The pool and
    // window tests treat the two kinds differently.
    bool IsSpecial(const TrackPiece* p) const {
        if (p == track->tutorialTrackPiece.get() || p == track->jetpackLandingPiece.get() ||
            p->IsJetpackPiece())
            return true;
        for (const auto& l : track->TurboHeadstartLandingPiece)
            if (l.get() == p) return true;
        return false;
    }
    // Leaves out empty references, so callers can use the pointers without a null check. The order
    // of the list is kept, which matters where the first and last pieces have a role.
    std::vector<TrackPiece*> Pool(const TrackPieceController::PieceList& list) const {
        std::vector<TrackPiece*> out;
        for (const auto& r : list)
            if (r) out.push_back(r.get());
        return out;
    }

    engine::GameObject* object = nullptr;
    Track* track = nullptr;
    std::vector<TrackPiece*> pieces;
};

TEST_F(TrackContentTest, EveryTemplateLoadsAndNamesOnlyKnownComponents) {
    // Components the game has not built yet are listed here by name.
    const std::set<std::string> pending = {"Tutorial"};
    // At this point the log holds what SetUp caused by building the track. Anything above Info
    // fails, except the message about the pending component.
    for (const auto& e : world().log.Entries()) {
        if (e.message.rfind("Unknown component type \"Tutorial\"", 0) == 0) continue;
        EXPECT_EQ(e.level, engine::Log::Level::Info) << "loading the track logged: " << e.message;
    }
    for (const auto& entry : fs::recursive_directory_iterator(AssetsDir())) {
        if (entry.path().extension() != ".json") continue;
        const json j = ReadJson(entry.path());
        ASSERT_FALSE(j.is_discarded()) << entry.path() << " is not valid JSON";
        // A scene's "objects" are wrapped as the "children" of a made-up node, so one visitor
        // serves both kinds of file: {"objects": [a, b]} is walked as {"children": [a, b]}. The
        // made-up node has no components and is passed over.
        VisitJson(j.contains("objects") ? json{{"children", j["objects"]}} : j, [&](const json& node) {
            if (!node.contains("components")) return;
            for (const auto& c : node["components"]) {
                const std::string type = c.value("type", "");
                if (pending.count(type)) continue;
                EXPECT_TRUE(engine::ComponentRegistry::Has(type))
                    << entry.path().lexically_relative(AssetsDir()) << ": unknown component " << type
                    << " on " << node.value("name", "?");
            }
        });
    }
}

TEST_F(TrackContentTest, GroundIsContinuousAcrossTheLanesAtHeightZero) {
    for (const TrackPiece* p : pieces) {
        std::vector<engine::Bounds> ground;
        // Ground is a solid collider on layer 0 with the tag "Ground" whose top rounds to height
        // 0. Roofs and ramps with a higher top do not fill a hole.
        for (auto* c : p->gameObject().GetComponentsInChildren<engine::Collider>(true))
            if (!c->isTrigger && c->gameObject().tag == "Ground" && c->gameObject().layer == 0 &&
                Rounded(Local(*c, *p).max.y) == 0)
                ground.push_back(Local(*c, *p));
        // The front of the normal pool is the start piece, and the test for the windows holds it
        // to that. It must also have ground for 200 units before its own start.
        const bool first = !TrackPieceController::Shared().trackPieces.empty() &&
                           TrackPieceController::Shared().trackPieces.front().get() == p;
        const float from = first ? -200.f : 0.f;
        bool ok = true;
        // Samples a grid: every 2 units along the piece, at the three lanes (-20, 0 and 20),
        // between them and just outside. The box edges count as covered, so two colliders that
        // only touch leave no hole.
        for (float z = from; z <= p->zSize && ok; z += 2) {
            for (float x : {-23.f, -20.f, -10.f, 0.f, 10.f, 20.f, 23.f}) {
                const bool covered = std::any_of(ground.begin(), ground.end(), [&](const engine::Bounds& b) {
                    return b.min.x <= x && x <= b.max.x && b.min.z <= z && z <= b.max.z;
                });
                if (!covered) {
                    ADD_FAILURE() << Name(p) << ": no ground at x " << x << ", z " << z;
                    // Ends the outer loop too, so a piece reports its first hole and not every
                    // sample of a long gap.
                    ok = false;
                    break;
                }
            }
        }
    }
}

TEST_F(TrackContentTest, PoolsHoldEnoughDistinctPiecesForTheLaidStretch) {
    // Adds up the lengths of the pieces on offer at a distance, each counted once. If the longest
    // is 200, they must total more than 700 + 2000 + 2 * 200 = 3100, or the track would run out of
    // pieces that are not already laid.
    const auto check = [&](const std::string& pool, const std::vector<TrackPiece*>& eligible, float z) {
        float total = 0, longest = 0;
        for (const TrackPiece* p : eligible) {
            total += p->zSize;
            longest = std::max(longest, p->zSize);
        }
        // Laid at once: 700 ahead, 2000 behind, and a piece at each end that only partly counts.
        EXPECT_GT(total, kAhead + kBehind + 2 * longest) << pool << " at z " << z << " offers only " << total;
    };
    const auto normal = Pool(TrackPieceController::Shared().trackPieces);
    // Starts at 1 because at 0 only the start piece is on offer. A window includes its minimum but
    // not its maximum.
    for (float z = 1; z < 120000; z += 250) {
        std::vector<TrackPiece*> eligible;
        for (TrackPiece* p : normal)
            if (!IsSpecial(p) && p->zMinimum <= z && z < p->zMaximum) eligible.push_back(p);
        check("normal pool", eligible, z);
    }
    for (const auto& [name, list] :
         {std::pair{"forest pool", &TrackPieceController::Shared().trackPieces_forest},
          std::pair{"railway pool", &TrackPieceController::Shared().trackPieces_railway}}) {
        const auto pool = Pool(*list);
        // The first and last pieces are the entry and the exit. Nine pieces leave at least seven
        // to fill the stretch between them, and the size check also keeps the iterators below in
        // range.
        ASSERT_GE(pool.size(), 9u) << name;
        for (float z = 12000; z < 120000; z += 1000) {
            // Takes the pieces between entry and exit. Their maximum is not looked at, only
            // whether their minimum has been reached.
            std::vector<TrackPiece*> eligible(pool.begin() + 1, pool.end() - 1);
            std::erase_if(eligible, [z](const TrackPiece* p) { return p->zMinimum > z; });
            check(name, eligible, z);
        }
    }
}

TEST_F(TrackContentTest, WindowsOfThePiecesFitTheirPools) {
    int eligibleAtZero = 0;
    for (const TrackPiece* p : Pool(TrackPieceController::Shared().trackPieces)) {
        if (IsSpecial(p)) {
            // A special piece needs a window that is empty or opens beyond 100000. For example, a
            // minimum and maximum of 0 pass, because no distance lies between them.
            EXPECT_FALSE(p->zMinimum <= 1e5f && p->zMaximum > p->zMinimum)
                << Name(p) << " could be drawn by distance";
            continue;
        }
        if (p->zMinimum <= 0 && 0 < p->zMaximum) {
            ++eligibleAtZero;
            // The piece on offer at distance 0 has to be the front one, which other tests take to
            // be the start piece.
            EXPECT_EQ(p, TrackPieceController::Shared().trackPieces.front().get()) << Name(p);
        } else {
            EXPECT_GE(p->zMinimum, 1) << Name(p) << " competes with the start piece";
        }
    }
    EXPECT_EQ(eligibleAtZero, 1) << "exactly one start piece";
    for (const auto* list : {&TrackPieceController::Shared().trackPieces_forest,
                             &TrackPieceController::Shared().trackPieces_railway}) {
        const auto pool = Pool(*list);
        for (const TrackPiece* p : pool) {
            EXPECT_TRUE(p->zMaximumActive) << Name(p);
            EXPECT_EQ(p->zMaximum, 1) << Name(p) << " must leave the offer when normal track resumes";
        }
        // Goes over the pieces between entry and exit. Writing i + 1 < size avoids size() - 1,
        // which would wrap around for an empty pool. The comparisons are strict, so a sort by
        // minimum keeps the entry first and the exit last.
        for (std::size_t i = 1; i + 1 < pool.size(); ++i) {
            EXPECT_GT(pool[i]->zMinimum, pool.front()->zMinimum)
                << Name(pool[i]) << " sorts before the entry";
            EXPECT_LT(pool[i]->zMinimum, pool.back()->zMinimum) << Name(pool[i]) << " sorts after the exit";
            // The pool test measures these stretches from 12000 on, so by then each of these
            // pieces must be on offer.
            EXPECT_LE(pool[i]->zMinimum, 12000) << Name(pool[i]);
        }
        EXPECT_GE(pool.back()->zMinimum, 1e8f)
            << Name(pool.back()) << ": the exit must never be appended by distance";
    }
}

TEST_F(TrackContentTest, SpecialStretchesCoverTheLongestFlights) {
    // Flight lengths from the upgrade table and the fastest run speed.
    const json table = ReadJson(fs::path(AssetsDir()) / "Text/Upgrades.txt");
    ASSERT_FALSE(table.is_discarded());
    // The table's values are strings that hold JSON themselves, so a row is parsed a second time.
    // A missing key throws, which fails the test.
    const auto row = [&](const char* key) { return json::parse(table.at(key).get<std::string>()); };
    // Finds the longest of the durations in a list joined by dashes. For "10-15-20" it reads "10",
    // moves past the dash at index 2, reads "15", then "20" up to the end, and returns 20. An
    // empty list gives 0.
    const auto maxDuration = [&](const char* key) {
        float longest = 0;
        std::string durations = row(key).value("durations", "");
        for (std::size_t at = 0; at < durations.size();) {
            const std::size_t dash = durations.find('-', at);
            longest = std::max(longest, std::stof(durations.substr(at, dash - at)));
            at = dash == std::string::npos ? durations.size() : dash + 1;
        }
        return longest;
    };
    const float flyAhead = 1.5f, levelSpeedMax = 220, speedup = 2;
    // The flight goes on for flyAhead seconds besides the upgrade's duration. With a duration of
    // 10 it covers 220 * 2 * (1.5 + 10) = 5060 units.
    const float jetpackFlight = levelSpeedMax * speedup * (flyAhead + maxDuration("flypack"));
    const float headstartFlight = std::stof(row("headstart").value("speed", "0")) * maxDuration("headstart");
    float jetpack = 0;
    // Both kinds of flight are measured against the same jetpack pieces, so their total has to
    // reach the longer of the two.
    for (const TrackPiece* p : Pool(TrackPieceController::Shared().trackPieces))
        if (p->IsJetpackPiece()) jetpack += p->zSize;
    EXPECT_GE(jetpack, std::max(jetpackFlight, headstartFlight)) << "jetpack pieces";
    const std::pair<const TrackPieceController::PieceList*, const char*> headstart[] = {
        {&TrackPieceController::Shared().turboHeadstart1Pieces, "turboHeadstart1"},
        {&TrackPieceController::Shared().turboHeadstart2Pieces, "turboHeadstart2"}};
    for (const auto& [list, key] : headstart) {
        float total = 0;
        for (const TrackPiece* p : Pool(*list)) total += p->zSize;
        // Here flyAhead is taken off instead of added: at speed 1000 and duration 4, the pieces
        // must cover (4 - 1.5) * 1000 = 2500 units.
        const float flight = (maxDuration(key) - flyAhead) * std::stof(row(key).value("speed", "0"));
        EXPECT_GE(total, flight) << key << " pieces";
    }
    ASSERT_TRUE(track->jetpackLandingPiece) << "jetpack landing piece";
    // An ASSERT, because the loop below reads both entries by index.
    ASSERT_EQ(track->TurboHeadstartLandingPiece.size(), 2u);
    for (const TrackPiece* landing :
         {track->jetpackLandingPiece.get(), track->TurboHeadstartLandingPiece[0].get(),
          track->TurboHeadstartLandingPiece[1].get()}) {
        ASSERT_NE(landing, nullptr);
        EXPECT_TRUE(landing->AnnouncesLanding()) << Name(landing) << " places the landing pickups";
        EXPECT_FALSE(landing->IsJetpackPiece()) << Name(landing);
    }
    const TrackPiece* tutorial = track->tutorialTrackPiece.get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isTutorial);
    EXPECT_FALSE(tutorial->CheckPoints.empty()) << "tutorial checkpoints";
    bool endVolume = false;
    // Read from the JSON, not from the built piece: "Tutorial" is listed above as pending, so
    // there is no component to ask. The type and the flag must be on the same component.
    VisitJson(ReadJson(fs::path(AssetsDir()) / "Tracks/OnRequest/Tutorial.json"), [&](const json& node) {
        for (const auto& c : node.value("components", json::array()))
            endVolume |= c.value("type", "") == "Tutorial" && c.value("endTutorial", false);
    });
    EXPECT_TRUE(endVolume) << "the tutorial piece needs a volume that ends the tutorial";
}

TEST_F(TrackContentTest, ObstaclesFollowTheCollisionVocabulary) {
    // The layer is used by number below, so this catches a change in the numbering before the
    // rules are applied to the wrong layer.
    ASSERT_EQ(world().physics.LayerToName(16), "KeepOnHelmet");
    const std::set<std::string> stumbleNames = {"bush", "lightSignal", "powerbox", "side", "water"};
    const std::set<std::string> barrierNames = {"blocker_jump", "blocker_roll", "blocker_standard"};
    const std::set<std::string> solidTags = {"HitTrain", "HitBarrier", "HitMovingTrain"};
    const std::set<std::string> markerTags = {"JumpTrain", "RollBarrier", "JumpBarrier", "JumpHighBarrier",
                                              "Subway",    "Underpass",   "Untagged"};
    for (const TrackPiece* p : pieces) {
        for (auto* c : p->gameObject().GetComponentsInChildren<engine::Collider>(true)) {
            const engine::GameObject& g = c->gameObject();
            const std::string where = Name(p) + "/" + g.name;
            // The name, the tag and being a trigger go together: a collider with either the name
            // or the tag must have all three.
            if (g.tag == "FallIntoWater" || g.name == "water") {
                EXPECT_TRUE(g.name == "water" && g.tag == "FallIntoWater" && c->isTrigger) << where;
            }
            // On layer 0, solids are free of naming rules and only triggers are checked, as
            // markers. These colliders need no FlagObject.
            if (g.layer == 0) {
                if (c->isTrigger) {
                    EXPECT_TRUE(markerTags.count(g.tag)) << where << " marker tag " << g.tag;
                }
                continue;
            }
            if (g.layer == 16) continue;
            // On the remaining layers, triggers are sorted by name and solids by tag; only solids
            // tagged "HitBarrier" also need a known name.
            if (c->isTrigger) {
                EXPECT_TRUE(stumbleNames.count(g.name))
                    << where << " is a stumble trigger with an unknown name";
            } else {
                EXPECT_TRUE(solidTags.count(g.tag)) << where << " solid tag " << g.tag;
                if (g.tag == "HitBarrier") {
                    EXPECT_TRUE(barrierNames.count(g.name)) << where;
                }
            }
            bool flagged = false;
            // Climbs from the collider's own object to just below the piece's root, so a
            // FlagObject on the piece itself does not count. Clearing the way works on whole
            // obstacles, and this ties each collider to one.
            for (const engine::Transform* t = &g.transform(); t && t != &p->transform(); t = t->parent())
                flagged |= t->gameObject().GetComponent<FlagObject>() != nullptr;
            EXPECT_TRUE(flagged) << where << " is an obstacle without a FlagObject on its root";
        }
    }
}

TEST_F(TrackContentTest, CoinsLieOnStandardSurfaces) {
    // The heights are compared exactly as floats, which works because Rounded() is applied first.
    const std::set<float> surfaces = {0, 8.8f, 10, 29, 35};
    for (const TrackPiece* p : pieces) {
        std::vector<engine::GameObject*> emitters;
        for (auto* c : p->gameObject().GetComponentsInChildren<CoinLine>(true))
            emitters.push_back(&c->gameObject());
        for (auto* c : p->gameObject().GetComponentsInChildren<CoinPlaceholder>(true))
            emitters.push_back(&c->gameObject());
        for (auto* c : p->gameObject().GetComponentsInChildren<CoinJumpCurve>(true))
            emitters.push_back(&c->gameObject());
        for (engine::GameObject* e : emitters) {
            // Measured from the piece's root, because the pieces are not at height 0 while they
            // are parked.
            const float y = Rounded(e->transform().position().y - p->transform().position().y);
            EXPECT_TRUE(surfaces.count(y)) << Name(p) << "/" << e->name << " starts at height " << y;
            EXPECT_EQ(e->name.rfind("coins_", 0), 0u) << Name(p) << "/" << e->name;
        }
    }
}

// Clearing the way (after a helmet crash or a revive) hides whole obstacles ahead. Whatever z it
// clears to, a runner in any lane on the ground must then either run through the piece or meet an
// obstacle the contact rules sort (a crash, a hop, a stumble): never a wall on the ground layer that
// nothing counts, which would hold it in place.
TEST_F(TrackContentTest, ClearingTheWayNeverLeavesTheRunnerAtAWall) {
    const json characterTemplate = ReadJson(fs::path(AssetsDir()) / "Prefabs/Character.json");
    ASSERT_FALSE(characterTemplate.is_discarded());
    engine::GameObject& runner = world().CreateObject("runner");
    runner.layer = Layers::kCharacter;
    // The runner gets the character template's own controller settings, so that its size and step
    // height in this test are those of the real character.
    auto& mover = runner.AddComponent<engine::CharacterController>();
    for (const auto& c : characterTemplate.at("components"))
        if (c.value("type", "") == "CharacterController") mover.Load(c);
    const float removeDistance = 250, step = 220.f / 60;  // the shortest clearing, the fastest frame
    engine::Physics& physics = world().physics;

    // Runs from z0 along a lane; returns the name of the ground-layer solid that stopped it, or "".
    const auto run = [&](const TrackPiece& piece, float lane, float z0) -> std::string {
        runner.transform().SetPosition({lane, 0.05f, z0});
        physics.Step();  // the solids' places are taken up between steps
        // Holds the z reached so far. The piece is at the origin, so it can be compared with zSize
        // directly.
        float z = z0;
        // The limit on i ends a runner that gets stuck without touching anything at its sides; z
        // alone would then never end the loop.
        for (int i = 0; z < piece.zSize && i < 1000; ++i) {
            const int flags = mover.Move({0, -1, step});
            const float moved = runner.transform().position().z - z;
            z += moved;
            // The run goes on unless there was a contact at the side and less than a tenth of the
            // step was made. A step is 220 / 60 = 3.67 units, so a runner that still gains more
            // than 0.37 is only brushing past something.
            if (!(flags & engine::CharacterController::Sides) || moved > 0.1f * step) continue;
            engine::Bounds ahead = mover.bounds();
            // Turns the runner's box into a slab 0.5 deep in front of it: a box from z 9 to 11
            // becomes 11 to 11.5. min.z must be set before max.z grows. The bottom is raised by
            // the step height, so that a ledge the runner can climb is not taken for a wall.
            ahead.min.y += mover.stepOffset;
            ahead.min.z = ahead.max.z;
            ahead.max.z += 0.5f;
            std::vector<engine::Collider*> found;
            physics.OverlapSolids(ahead, &mover, found);
            for (engine::Collider* c : found)
                if (c->layer() == Layers::kDefault) return c->gameObject().name;
            return "";  // an obstacle the contact rules sort: the run goes on from there
        }
        return "";
    };

    int checked = 0;
    for (TrackPiece* p : pieces) {
        if (p->IsJetpackPiece() || p->TurboHeadstart != 0) continue;  // flown over, never run on
        // At the origin, world z and the piece's own z are the same, which run() and the clearing
        // distances rely on.
        p->transform().SetPosition({0, 0, 0});
        // Tries clearings 5 units apart, up to the first beyond the end of the piece, so that
        // obstacles cut off at any stage are met.
        for (float maxZ = 0; maxZ <= p->zSize + 5; maxZ += 5) {
            p->DeactivateObstacles(maxZ);
            // Puts the runner where such a clearing would have begun, 250 units back, but not
            // before the piece: cleared to 400 it starts at 150, cleared to 100 it starts at 0.5.
            const float z0 = std::max(0.5f, maxZ - removeDistance);
            for (float lane : {-20.f, 0.f, 20.f}) {
                const std::string wall = run(*p, lane, z0);
                EXPECT_EQ(wall, "") << Name(p) << ": cleared to z " << maxZ << ", a runner from z " << z0
                                    << " in lane " << lane << " is held by " << wall;
                ++checked;
            }
            // Brings the hidden obstacles back, so the next clearing starts from the full piece
            // and does not add to this one.
            p->RestoreHiddenObstacles();
        }
        // Moves the piece far below, so its solids are out of the way when the next piece takes
        // its place at the origin.
        p->transform().SetPosition({0, -1000, 0});
    }
    // A piece 100 long gives 22 clearings in 3 lanes, which is 66 runs. The total shows that the
    // loops really ran over many pieces.
    EXPECT_GT(checked, 1000);
}
