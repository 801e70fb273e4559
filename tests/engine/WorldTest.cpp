/*
 * Drives a World frame by frame through its public calls and checks what a game would see: hook
 * order, deferred destruction, trigger contacts, JSON templates, character movement, overlap
 * queries, saved settings, data files and random draws. Recorder turns its hooks into strings such
 * as "r:Update" in the fixture's log, and the tests compare or search that list after a Frame.
 * Where the log matters, a test clears it between setup and the step under study. Creation,
 * SetActive and AddComponent act at once, while Destroy and PutAway wait for the end of the frame,
 * so the place of each Frame call is part of what is tested.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
// Records the order of its hooks into a shared list.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder, Component)
public:
    explicit Recorder(std::vector<std::string>* o = nullptr) : out(o) {}
    std::vector<std::string>* out = nullptr;
    std::string id = "r";
    void Say(const std::string& what) {
        // With no list given, the hooks run but record nothing.
        if (out) out->push_back(id + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override {
        Say("Start");
        // The coroutine gets the recorder as a parameter, not as a capture. The lambda is a
        // temporary that is gone after this statement, while parameters live on in the coroutine's
        // frame, so a captured pointer would dangle at the first resume.
        StartSequence([](Recorder& self) -> Sequence {
            while (true) {
                self.Say("sequence");
                co_await NextFrame();
            }
        }(*this));
    }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void OnTriggerEnter(Collider& c) override { Say("Enter " + c.gameObject().name); }
    void OnTriggerExit(Collider& c) override { Say("Exit " + c.gameObject().name); }
};
}  // namespace

class WorldTest : public WorldFixture {
protected:
    std::vector<std::string> log;  // outlives the world, which reports OnDestroy into it
};

TEST_F(WorldTest, FrameRunsItsStepsInTheWrittenOrder) {
    auto& mover = world().CreateObject("mover");
    mover.AddComponent<Rigidbody>();
    auto& r = mover.AddComponent<Recorder>(&log);
    auto& trig = mover.AddComponent<BoxCollider>();
    trig.isTrigger = true;
    auto& wall = world().CreateObject("wall");
    wall.AddComponent<BoxCollider>();
    // Awake and OnEnable have already run inside AddComponent; Start is held back until the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    world().Frame(1.f / 60);
    // Start (which starts a sequence and runs its first step), Update, background sequences,
    // physics contacts, LateUpdate.
    EXPECT_EQ(
        log, (std::vector<std::string>{"r:Start", "r:sequence", "r:Update", "r:Enter wall", "r:LateUpdate"}));
    log.clear();
    world().Frame(1.f / 60);
    // The sequence now resumes among the background sequences, after Update; in the first frame
    // its first step ran inside Start. The contact with the wall goes on, so no second Enter is
    // reported.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Update", "r:sequence", "r:LateUpdate"}));
    log.clear();
    world().Destroy(mover);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    // The handle can still be taken here because the recorder lives until the coming frame ends.
    // After that it must read as false, though r itself would dangle.
    Ref<Recorder> handle(&r);
    world().Frame(1.f / 60);
    EXPECT_EQ(log.back(), "r:OnDestroy");
    EXPECT_FALSE(handle);
}

// A pool puts an object away instead of destroying it: out of play at the end of the frame like a
// destroyed one, but kept, and back in play when it leaves the holder. A Destroy in the same frame
// still ends it.
TEST_F(WorldTest, PutAwayObjectsLeavePlayAtTheEndOfTheFrameAndComeBack) {
    const Bounds everywhere{Vector3(-100), Vector3(100)};
    std::vector<Collider*> found;
    for (const bool destroyToo : {false, true}) {
        RestartWorld();
        // The old world can report OnDestroy into the log while it is torn down, so the log is
        // cleared after the restart, not before.
        log.clear();
        auto& keeper = world().CreateObject("keeper");
        // The holder is inactive, and that is what takes a coin parented to it out of play.
        keeper.SetActive(false);
        auto& coin = world().CreateObject("coin");
        Ref<Recorder> recorder(&coin.AddComponent<Recorder>(&log));
        coin.AddComponent<SphereCollider>().isTrigger = true;
        world().Frame(1.f / 60);
        log.clear();
        world().PutAway(coin, keeper);
        if (destroyToo) world().Destroy(coin);
        EXPECT_TRUE(log.empty()) << "nothing happens before the end of the frame";
        world().Frame(1.f / 60);
        // On the second pass the list still holds a pointer from the first world, so it is emptied
        // before the query.
        found.clear();
        world().physics.OverlapAll(everywhere, found, true);
        EXPECT_TRUE(found.empty()) << "destroy too: " << destroyToo;
        if (destroyToo) {
            EXPECT_FALSE(recorder);
            EXPECT_EQ(log.back(), "r:OnDestroy");
            // The coin is gone in this case, and the checks below would use a dangling reference.
            continue;
        }
        ASSERT_TRUE(recorder);
        // The coin was still in play for most of that frame, so its other hooks may be in the log
        // too; the test searches for OnDisable and does not compare the whole list.
        EXPECT_NE(std::find(log.begin(), log.end(), "r:OnDisable"), log.end());
        EXPECT_EQ(std::find(log.begin(), log.end(), "r:OnDestroy"), log.end());
        EXPECT_EQ(coin.transform().parent(), &keeper.transform());
        EXPECT_FALSE(coin.activeInHierarchy());
        // Leaving the inactive holder is enough: the query that follows finds the collider again
        // with no Frame in between.
        coin.transform().SetParent(nullptr);
        world().physics.OverlapAll(everywhere, found, true);
        EXPECT_EQ(found.size(), 1u) << "back in play";
    }
}

TEST_F(WorldTest, TriggerExitsWhenTheOtherSideDisablesDeactivatesOrMoves) {
    enum class How { Disable, Deactivate, Move, Destroy };
    for (How how : {How::Disable, How::Deactivate, How::Move, How::Destroy}) {
        RestartWorld();
        log.clear();
        auto& mover = world().CreateObject("mover");
        mover.AddComponent<Rigidbody>();
        mover.AddComponent<Recorder>(&log);
        mover.AddComponent<CapsuleCollider>().isTrigger = true;
        auto& coin = world().CreateObject("coin");
        // Half a unit up, the coin still overlaps the mover's capsule at the origin, so the first
        // frame reports an Enter for the exit to answer.
        coin.transform().SetPosition({0, 0.5f, 0});
        auto& cc = coin.AddComponent<SphereCollider>();
        cc.isTrigger = true;
        world().Frame(1.f / 60);
        ASSERT_NE(std::find(log.begin(), log.end(), "r:Enter coin"), log.end());
        log.clear();
        switch (how) {
            case How::Disable: cc.SetEnabled(false); break;
            case How::Deactivate: coin.SetActive(false); break;
            case How::Move: coin.transform().SetPosition({0, -1000, 0}); break;
            // The recorder builds its text from the other collider's object name, so the exit has
            // to arrive while the destroyed coin can still be read.
            case How::Destroy: world().Destroy(coin); break;
        }
        world().Frame(1.f / 60);
        EXPECT_NE(std::find(log.begin(), log.end(), "r:Exit coin"), log.end()) << "case " << int(how);
        log.clear();
        // A further frame shows that the ended contact was forgotten and not reported again.
        world().Frame(1.f / 60);
        EXPECT_EQ(std::count(log.begin(), log.end(), "r:Exit coin"), 0) << "one exit only, case " << int(how);
    }
}

TEST_F(WorldTest, DeactivatingAnObjectDisablesItAndItsChildren) {
    auto& parent = world().CreateObject("parent");
    // The id is set after AddComponent, so Awake and OnEnable were logged under the default "r".
    // That does not matter, as the log is cleared before the first comparison.
    parent.AddComponent<Recorder>(&log).id = "p";
    auto& child = world().CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>(&log).id = "c";
    world().Frame(1.f / 60);
    log.clear();
    parent.SetActive(false);
    // The hooks run inside SetActive, parent before child, with no frame needed. The child's own
    // active flag is not touched, which is why it comes back with its parent below.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    log.clear();
    world().Frame(1.f / 60);
    EXPECT_TRUE(log.empty()) << "nothing of an inactive object runs";
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST_F(WorldTest, TemplatesNestAndLoadAuthoredFields) {
    const auto desc = nlohmann::json::parse(R"({
        "name": "root", "tag": "Player", "position": [1, 2, 3],
        "components": [{"type": "BoxCollider", "size": [2, 1, 4], "isTrigger": true},
                       {"type": "NoSuchThing"}],
        "children": [{"name": "child", "active": false, "position": [0, 1, 0],
                      "components": [{"type": "SphereCollider", "radius": 0.25}]}]
    })");
    // An unknown component type does not fail the whole template: it is logged with the source
    // name given here, "test", and the rest is still built.
    GameObject* g = world().InstantiateJson(desc, nullptr, "test");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tag, "Player");
    auto* box = g->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector3(2, 1, 4));
    EXPECT_TRUE(world().log.Contains("Unknown component type \"NoSuchThing\" in \"test\""));
    GameObject* child = g->FindChild("child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeInHierarchy());
    // The authored position is local to the parent: (1, 2, 3) + (0, 1, 0) gives (1, 3, 3) in the
    // world.
    EXPECT_EQ(child->transform().position(), Vector3(1, 3, 3));
    EXPECT_EQ(g->GetComponentInChildren<SphereCollider>(), nullptr) << "inactive children are skipped";
    EXPECT_NE(g->GetComponentInChildren<SphereCollider>(true), nullptr);
    EXPECT_EQ(world().FindObjectOfType<SphereCollider>(), nullptr);
    EXPECT_NE(world().FindObjectOfType<SphereCollider>(true), nullptr);
}

TEST_F(WorldTest, MoverLandsOnABoxAndSlidesAlongAWall) {
    auto& floor = world().CreateObject("floor");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height the runner
    // should land on.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    auto& wall = world().CreateObject("wall");
    wall.transform().SetPosition({2, 1, 0});
    wall.AddComponent<BoxCollider>().size = {1, 2, 20};
    auto& runner = world().CreateObject("runner");
    runner.transform().SetPosition({0, 3, 0});
    auto& cc = runner.AddComponent<CharacterController>();
    cc.center = {0, 1, 0};
    // Fall until grounded.
    for (int i = 0; i < 120 && !cc.isGrounded(); ++i) {
        world().Frame(1.f / 60);
        cc.Move({0, -0.2f, 0});
    }
    ASSERT_TRUE(cc.isGrounded());
    EXPECT_NEAR(runner.transform().position().y, 0, 0.02f);
    // Push diagonally into the wall: x stops at the wall, z goes on.
    for (int i = 0; i < 30; ++i) cc.Move({0.2f, -0.01f, 0.3f});
    const Vector3 p = runner.transform().position();
    EXPECT_NEAR(p.x, 2 - 0.5f - cc.radius, 0.02f);
    EXPECT_NEAR(p.z, 9, 0.01f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(cc.collisionFlags() & CharacterController::Sides);
    // A ray from above finds the floor.
    RaycastHit hit;
    // The ray starts at x = -3, clear of both wall and runner, and reaches down to y = -5, past
    // the floor's top.
    ASSERT_TRUE(world().physics.RaycastDown({-3, 5, 0}, 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "floor");
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
}

TEST_F(WorldTest, KeyValueStoreSurvivesAReloadAndIgnoresAnUnreadableFile) {
    world().prefs.SetInt("OPTION_SOUND", 0);
    world().prefs.SetString("name", "runner");
    ASSERT_TRUE(world().prefs.Save());
    RestartWorld();
    // The fallback differs from the stored value, so a lost setting would show up as 1.
    EXPECT_EQ(world().prefs.GetInt("OPTION_SOUND", 1), 0);
    EXPECT_EQ(world().prefs.GetString("name"), "runner");
    EXPECT_EQ(world().prefs.GetInt("missing", 7), 7);
    {
        // This replaces the file saved above. The next world must then start with no stored
        // values, return the fallback 1 and log the problem.
        std::ofstream broken(dataDir() + "/options.json");
        broken << "{not json";
    }
    RestartWorld();
    EXPECT_EQ(world().prefs.GetInt("OPTION_SOUND", 1), 1);
    EXPECT_TRUE(world().log.Contains("options file is unreadable"));
}

TEST_F(WorldTest, DataFolderKeepsFilesInsideItsRoot) {
    ASSERT_TRUE(world().data.Write("/playerdata1", {1, 2, 3}));
    EXPECT_TRUE(world().data.Exists("playerdata1"));
    // A leading slash means the root of the data folder, so both spellings name the same file.
    EXPECT_EQ(*world().data.Read("/playerdata1"), (std::vector<std::uint8_t>{1, 2, 3}));
    const auto t = std::chrono::system_clock::from_time_t(1700000000);
    ASSERT_TRUE(world().data.SetLastWriteTime("playerdata1", t));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  world().data.GetLastWriteTime("playerdata1")->time_since_epoch())
                  .count(),
              1700000000);
    // A path that climbs out of the root is refused, for writing and for looking up alike.
    EXPECT_FALSE(world().data.Write("../escape", {1}));
    EXPECT_FALSE(world().data.Exists("../escape"));
    EXPECT_TRUE(world().data.Delete("playerdata1"));
    EXPECT_FALSE(world().data.Exists("playerdata1"));
}

TEST_F(WorldTest, RandomRangesAndForcedDraws) {
    Random r(42);
    for (int i = 0; i < 1000; ++i) {
        const int a = r.Range(0, 3);
        EXPECT_TRUE(a >= 0 && a < 3);
        const int b = r.RangeInclusive(1, 2);
        EXPECT_TRUE(b == 1 || b == 2);
        const float f = r.RangeHalfOpen(0.f, 1.f);
        EXPECT_TRUE(f >= 0 && f < 1);
    }
    // A forced draw stands for a fraction of the range: 0.999 * 3 = 2.997, cut down to 2, the
    // highest value allowed as 3 is excluded. A draw of 0 gives the lower bound.
    r.Force(0.999);
    EXPECT_EQ(r.Range(0, 3), 2);
    r.Force(0.0);
    EXPECT_EQ(r.Range(5.f, 9.f), 5.f);
    // Equal seeds must give equal sequences; the wide range makes a chance match over ten draws
    // very unlikely.
    Random x(7), y(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(x.Range(0, 1000000), y.Range(0, 1000000));
}

TEST_F(WorldTest, MoverPressedAgainstAWallStillFallsAlongIt) {
    auto& floor = world().CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {20, 1, 40};
    auto& barrier = world().CreateObject("barrier");
    // The barrier is 3 deep, so its front face lies at z = 8441.5 - 1.5 = 8440, which is the
    // runner's z of 8438 plus its radius of 2.
    barrier.transform().SetPosition({0, 6, 8441.5f});
    barrier.AddComponent<BoxCollider>().size = {16, 12, 3};
    floor.transform().SetPosition({0, -0.5f, 8430});
    auto& runner = world().CreateObject("runner");
    auto& cc = runner.AddComponent<CharacterController>();
    cc.radius = 2;
    cc.height = 14;
    cc.center = {0, 7, 0};
    runner.transform().SetPosition({0, 4.29f, 8438.f});  // front face exactly on the barrier's face
    // Each move pushes into the barrier and down by 0.5. Nine moves cover the drop of 4.29, unless
    // the touching face is taken for ground and holds the runner up.
    for (int i = 0; i < 60; ++i) cc.Move({0, -0.5f, 1.7f});
    EXPECT_NEAR(runner.transform().position().y, 0, 0.05f) << "the barrier's face is no floor";
    // Floats near 8438 are about 0.001 apart, so this leaves room for a single rounding step.
    EXPECT_LE(runner.transform().position().z, 8438.f + 1e-3f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(WorldTest, ABucketFarFullerThanTheRestStillFindsEveryCollider) {
    // Two hundred boxes in one stretch of track, then as many further on: the buckets grow past
    // their first room and every box is still found, in its stretch only.
    for (float z : {100.f, 5000.f})
        for (int i = 0; i < 200; ++i) {
            auto& g = world().CreateObject("box");
            g.AddComponent<BoxCollider>().size = {1, 1, 1};
            // Twenty columns and ten rows, 2 apart: x runs from 0 to 38 and y from 0 to 18. The
            // query below spans x -11 to 49, y -5 to 25 and 2 either side of z, so it covers one
            // whole grid and nothing of the other.
            g.transform().SetPosition({float(i % 20) * 2.f, float(i / 20) * 2.f, z});
        }
    world().Frame(1.f / 60);
    for (float z : {100.f, 5000.f}) {
        std::vector<Collider*> found;
        world().physics.OverlapAll(Bounds::FromCenterSize({19, 10, z}, {60, 30, 4}), found);
        EXPECT_EQ(found.size(), 200u) << "at z " << z;
    }
}

TEST_F(WorldTest, ShapeSetAfterAddingIsFoundWhereItReaches) {
    // A long box whose size is set after it was added reaches far from where it was first filed.
    auto& wall = world().CreateObject("wall");
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = {4, 4, 600};  // reaches z = 300 from its centre at 0
    world().Frame(1.f / 60);
    std::vector<Collider*> found;
    world().physics.OverlapAll(Bounds::FromCenterSize({0, 0, 280}, Vector3(1)), found);
    EXPECT_EQ(found.size(), 1u);
    box.size = {4, 4, 2};
    // No frame runs between the new size and the query, so physics is told directly. The box now
    // ends at z = 1, far short of 280.
    world().physics.ShapeChanged(&box);
    found.clear();
    world().physics.OverlapAll(Bounds::FromCenterSize({0, 0, 280}, Vector3(1)), found);
    EXPECT_TRUE(found.empty());
}
