// What a laid piece brings to life and in which order: the selection pass (helmet-proof objects first,
// then by z, four per frame, spawn points last), then the activation hooks one per frame in z order;
// and what each selector keeps.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TrackFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/track/Randomizer.h"
#include "game/track/Track.h"
#include "game/track/TrackObject.h"
#include "game/track/TrackPiece.h"

using nlohmann::json;

namespace {
// Lays a single piece and watches what becomes active inside it, and when. OrderProbe writes each
// switch-on and each activation hook, with its frame number, to the global g_events, and the first
// test compares that log with an expected sequence. ProbeSpawn stands in for a spawn point, so the
// order can be checked without real pickups. The other tests lay the same piece again and again
// and look at which children are active, where they stand or what was logged.
struct Event {
    std::string what;
    std::uint64_t frame;
};
std::vector<Event> g_events;

// Records when its object is switched on and when its activation hook runs.
class OrderProbe : public engine::Component {
    ENGINE_COMPONENT(OrderProbe, engine::Component)
public:
    // The hook is subscribed here, when the probe wakes, so that it is in place before the
    // activation pass reaches the object.
    void Awake() override {
        TrackObject::On(gameObject()).OnActivate.Add([this] { Note("hook " + gameObject().name); });
    }
    void OnEnable() override { Note("on " + gameObject().name); }

private:
    // Stores the absolute frame count; the test subtracts the frame at which it began laying.
    void Note(const std::string& what) { g_events.push_back({what, world().clock.frameCount}); }
};
ENGINE_REGISTER_COMPONENT(OrderProbe);

// A spawn point stand-in: keeps its first child.
class ProbeSpawn : public Randomizer {
    ENGINE_COMPONENT(ProbeSpawn, Randomizer)
public:
    // Only appends the child to the list and leaves switching it on to the caller. A spawn point
    // without children adds nothing.
    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override {
        if (transform().childCount() > 0) objects.push_back(&transform().GetChild(0)->gameObject());
    }
    bool IsSpawnPoint() const override { return true; }
};
ENGINE_REGISTER_COMPONENT(ProbeSpawn);

// Probes start inactive, so that their switch-on comes from the lay and not from building the
// piece.
json Probe(const std::string& name, float z, int layer = 0) {
    return {{"name", name},
            {"position", {0, 0, z}},
            {"layer", layer},
            {"active", false},
            {"components", {{{"type", "OrderProbe"}}}}};
}
// The pickup sits at local z 0 and so shares its spawn point's z, which is what places its hook in
// the z order.
json Spawn(const std::string& name, float z, const std::string& pickup) {
    return {{"name", name},
            {"position", {0, 0, z}},
            {"components", {{{"type", "ProbeSpawn"}}}},
            {"children", {Probe(pickup, 0)}}};
}
}  // namespace

class TrackSelectionTest : public TrackFixture {
protected:
    // The event list is global and outlives a test, so it is emptied for each one.
    void SetUp() override {
        TrackFixture::SetUp();
        g_events.clear();
    }
    // Lays the one piece of the pool at z = 0 (and nothing after it).
    void LayFirst() {
        track->Restart();
        track->LayTracksUpTo(0, 1, false, 0);
    }
    // Which of `names` are active after each of `lays` lays.
    std::map<std::string, int> ActiveCounts(const std::vector<std::string>& names, int lays) {
        std::map<std::string, int> counts;
        for (int i = 0; i < lays; ++i) {
            LayFirst();
            // Selection is spread over frames, so it gets three to finish before the children are
            // looked at.
            Step(3);
            for (const auto& n : names) {
                engine::Transform* t = PieceNamed("P").transform().Find(n);
                if (t && t->gameObject().activeInHierarchy()) ++counts[n];
            }
        }
        return counts;
    }
};

TEST_F(TrackSelectionTest, ObjectsComeToLifeInTheirOrderOverFrames) {
    // The children are listed out of z order, so the hierarchy order can't pass for the sorted
    // one. spawnA is at z 0, nearer than every probe, and still has to wait until e at 40 is on.
    BuildTrack({Piece("P", 100, {{"zMaximumActive", true}, {"zMaximum", 1}},
                      {Probe("a", 30), Probe("b", 10), Probe("c", 20, 16), Probe("d", 5), Probe("e", 40),
                       Spawn("spawnB", 60, "pickupB"), Spawn("spawnA", 0, "pickupA")})});
    // Drops whatever was noted while the track was being built, so that the log begins with this
    // lay.
    g_events.clear();
    const std::uint64_t f = world().clock.frameCount;
    LayFirst();
    Step(10);
    std::vector<std::string> order;
    std::map<std::string, std::uint64_t> frame;
    for (const Event& e : g_events) {
        order.push_back(e.what);
        frame[e.what] = e.frame - f;
    }
    // Switched on: the helmet layer first, then nearest first, four activations per frame (the root and
    // the ground count too); spawn points after everything, nearest first; then one hook per frame by z.
    EXPECT_EQ(order, (std::vector<std::string>{"on c", "on d", "on b", "on a", "on e", "on pickupA",
                                               "on pickupB", "hook pickupA", "hook d", "hook b", "hook c",
                                               "hook a", "hook e", "hook pickupB"}));
    // Frame 1 switches on a, e and both pickups, a full four, and also runs the first hook. The
    // other hooks follow by z, one a frame: d 2, b 3, c 4, a 5, e 6, pickupB 7. The helmet layer
    // that puts c first in the selection gives it no lead here.
    const std::pair<const char*, std::uint64_t> frames[] = {
        {"on c", 0},   {"on b", 0},   {"on a", 1},   {"on pickupB", 1},  {"hook pickupA", 1},
        {"hook d", 2}, {"hook b", 3}, {"hook e", 6}, {"hook pickupB", 7}};
    for (const auto& [what, at] : frames) EXPECT_EQ(frame[what], at) << what;
}

TEST_F(TrackSelectionTest, SelectorsKeepOneAlternativeAndSwitchTheOthersOff) {
    const json one = {{"name", "one"},
                      {"components", {{{"type", "RandomizerOne"}}}},
                      {"children", {{{"name", "one0"}}, {{"name", "one1"}}, {{"name", "one2"}}}}};
    const json target = {{"name", "target"},
                         {"components", {{{"type", "RandomizerTarget"}, {"Targets", {"t0", "t1"}}}}},
                         {"children", {{{"name", "t0"}}, {{"name", "t1"}}}}};
    // The selector gets its alternatives by name, and the order of that list sets the index of
    // each; six entries cover the indices 0 to 5.
    const json hold = {
        {"name", "hold"},
        {"components", {{{"type", "RandomizerHold"}, {"children", {"h0", "h1", "h2", "h3", "h4", "h5"}}}}},
        {"children",
         {{{"name", "h0"}},
          {{"name", "h1"}},
          {{"name", "h2"}},
          {{"name", "h3"}},
          {{"name", "h4"}},
          {{"name", "h5"}}}}};
    BuildTrack({Piece("P", 100, {{"zMaximumActive", true}, {"zMaximum", 1}}, {one, target, hold})});
    // Enough lays for each free choice to turn up: if three alternatives were drawn evenly, one of
    // them would be missed in 60 lays with a chance of about 3 in 100 billion.
    const int lays = 60;
    const auto counts =
        ActiveCounts({"one0", "one1", "one2", "t0", "t1", "h0", "h1", "h2", "h3", "h4", "h5"}, lays);
    struct Group {
        std::vector<std::string> members;
        // False for the hold selector, which takes its index from a table or the section's variant
        // and not from a free draw, so only its total is checked.
        bool everyMemberChosen;
    } groups[] = {{{"one0", "one1", "one2"}, true},
                  {{"t0", "t1"}, true},
                  {{"h0", "h1", "h2", "h3", "h4", "h5"}, false}};
    for (const Group& g : groups) {
        int total = 0;
        for (const auto& m : g.members) {
            total += counts.at(m);
            if (g.everyMemberChosen) {
                EXPECT_GT(counts.at(m), 0) << m;
            }
        }
        // With 60 lays the members' counts must add up to 60; a selector that left two children on
        // every time would reach 120.
        EXPECT_EQ(total, lays) << g.members.front() << ": exactly one alternative per lay";
    }
}

TEST_F(TrackSelectionTest, EmptySelectorsSelectNothingAndSayItOnce) {
    const json one = {{"name", "one"}, {"components", {{{"type", "RandomizerOne"}}}}};
    // A target name that can't be found leads to two messages: one for the name, and one because
    // no target is left.
    const json target = {{"name", "target"},
                         {"components", {{{"type", "RandomizerTarget"}, {"Targets", {"missing"}}}}}};
    const json hold = {{"name", "hold"}, {"components", {{{"type", "RandomizerHold"}}}}};
    BuildTrack({Piece("P", 100, {{"zMaximumActive", true}, {"zMaximum", 1}}, {one, target, hold})});
    // Three lays, so that a message repeated on each lay would be counted three times and fail.
    for (int i = 0; i < 3; ++i) {
        LayFirst();
        Step(3);
    }
    const struct {
        const char* message;
    } expected[] = {{"RandomizerOne without children selects nothing: one"},
                    {"RandomizerTarget without targets selects nothing: target"},
                    {"RandomizerTarget target not found: missing in target"},
                    {"RandomizerHold without children selects nothing: hold"}};
    for (const auto& e : expected) {
        int count = 0;
        // The comparison yields 0 or 1, so the sum is the number of entries with exactly this
        // text.
        for (const auto& entry : world().log.Entries()) count += entry.message == e.message;
        EXPECT_EQ(count, 1) << e.message;
    }
}

TEST_F(TrackSelectionTest, OffsetsAndMirrorsMoveLanesOnEachLay) {
    const json offset = {
        {"name", "offset"},
        {"components", {{{"type", "SelectorOffset"}, {"randomOffsets", {{"left", false}}}}}}};
    const json mirror = {{"name", "mirror"},
                         {"components", {{{"type", "Mirror"}}}},
                         {"children", {{{"name", "leftThing"}, {"position", {-20, 0, 10}}}}}};
    BuildTrack({Piece("P", 100, {{"zMaximumActive", true}, {"zMaximum", 1}}, {offset, mirror})});
    // Sets keep the distinct positions over all lays, so comparing them shows both that each
    // allowed lane turned up and that no other did.
    std::set<float> offsets, mirrored;
    for (int i = 0; i < 40; ++i) {
        LayFirst();
        Step(6);
        offsets.insert(world().Find("offset")->transform().localPosition().x);
        mirrored.insert(world().Find("leftThing")->transform().localPosition().x);
    }
    // With left switched off, -20 must not appear. An offset that piled up from lay to lay would
    // show up as 40.
    EXPECT_EQ(offsets, (std::set<float>{0, 20}));
    EXPECT_EQ(mirrored, (std::set<float>{-20, 20}));
}

TEST_F(TrackSelectionTest, ClearingTheWayHidesObstaclesAheadUntilThePieceIsLaidAgain) {
    const auto obstacle = [](const std::string& name, float z, int layer, json collider) {
        json o = {{"name", name},
                  {"position", {0, 0, z}},
                  {"layer", layer},
                  {"components", {{{"type", "FlagObject"}}}}};
        // Passing nullptr gives a null json, which means an obstacle without a collider; its own z
        // then counts as its near edge.
        if (!collider.is_null()) o["components"].push_back(collider);
        return o;
    };
    const json box = {{"type", "BoxCollider"}, {"size", {10, 10, 40}}};  // near edge 20 before its z
    BuildTrack({Piece("P", 300, {{"zMaximumActive", true}, {"zMaximum", 1}},
                      {obstacle("near", 100, 8, box),
                       obstacle("edge", 130, 8, box),
                       obstacle("far", 200, 8, nullptr),
                       obstacle("helmetProof", 50, 16, nullptr),
                       {{"name", "group"}, {"children", {obstacle("inGroup", 60, 8, nullptr)}}}})});
    LayFirst();
    track->LayEmptyPieces(10, 100);  // everything whose near edge lies before z 110
    // The limit is 10 + 100 = 110. near starts at 100 - 20 = 80 and is hidden; edge starts at 130
    // - 20 = 110, which is not before the limit, and stays. helmetProof at 50 stays because of its
    // layer, while inGroup at 60 is found although it is nested. No frame is stepped, so the
    // effect has to be immediate.
    const std::pair<const char*, float> expected[] = {
        {"near", -1000}, {"edge", 0}, {"far", 0}, {"helmetProof", 0}, {"inGroup", -1000}};
    for (const auto& [name, y] : expected)
        EXPECT_FLOAT_EQ(world().Find(name)->transform().localPosition().y, y) << name;
    // Hiding moves an obstacle down to y -1000 and leaves its z alone, so laying the piece again
    // only has to bring y back.
    EXPECT_FLOAT_EQ(world().Find("near")->transform().localPosition().z, 100);
    LayFirst();
    for (const auto& [name, y] : expected)
        EXPECT_FLOAT_EQ(world().Find(name)->transform().localPosition().y, 0) << name;
}
