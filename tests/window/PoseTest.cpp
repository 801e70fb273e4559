// Posing and the scene walk: clip names choose a pose family, the families look different, blends
// of the playing clips stay upright, and the collector draws what is shown — bent into the pose of
// its figure — while leaving out parked, disabled, inactive and off-screen objects.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/CharacterPose.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/ui/UISprite.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::gl;
using Family = CharacterPose::Family;
using Part = CharacterPose::Part;

namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 because
// rounding could push the value just above it, where acos gives NaN. The result runs from 0 to
// 180.
float Degrees(const Quaternion& a, const Quaternion& b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::fabs(glm::dot(a, b)))));
}

// Sum over the figure of how far two poses differ, in degrees.
float Difference(const CharacterPose::Pose& a, const CharacterPose::Pose& b) {
    // Lift is a distance, so it is weighted to count beside the angles: a difference of 0.1 in
    // lift adds as much as 10 degrees.
    float d = Degrees(a.root, b.root) + 100.f * std::fabs(a.lift - b.lift);
    for (int i = 0; i < CharacterPose::kParts; ++i) d += Degrees(a.parts[i], b.parts[i]);
    return d;
}

}  // namespace

TEST(CharacterPose, ClipNamesChooseTheirFamily) {
    struct Case {
        const char* clip;
        Family family;
    };
    // The words are found anywhere in the name and in either case, as in "introRun" and
    // "Guard_Run". Where two words meet, the order of the checks matters: "rollRun" must come out
    // as Roll, not Run. A name with no known word, or an empty one, falls back to Idle.
    const Case cases[] = {{"run", Family::Run},
                          {"introRun", Family::Run},
                          {"Guard_Run", Family::Run},
                          {"grind", Family::Run},
                          {"jump", Family::Jump},
                          {"jump_pogo", Family::Jump},
                          {"roll", Family::Roll},
                          {"rollRun", Family::Roll},
                          {"stumble", Family::Stumble},
                          {"stumble_low", Family::Stumble},
                          {"death_train", Family::Fall},
                          {"hit_moving", Family::Fall},
                          {"fallIntoWater", Family::Fall},
                          {"caught", Family::Fall},
                          {"jetpack", Family::Fly},
                          {"hold_magnet", Family::Hold},
                          {"menuIdle", Family::Idle},
                          {"startPan", Family::Idle},
                          {"", Family::Idle}};
    for (const Case& c : cases) EXPECT_EQ(CharacterPose::FamilyOf(c.clip), c.family) << c.clip;
}

// The side may be a single letter at the end or a whole word in front, with or without a
// separator, in either case. A child that is no body part gives an empty result instead of a
// default part.
TEST(CharacterPose, PartsAreFoundByName) {
    EXPECT_EQ(CharacterPose::PartOf("Body"), Part::Body);
    EXPECT_EQ(CharacterPose::PartOf("head"), Part::Head);
    EXPECT_EQ(CharacterPose::PartOf("ArmL"), Part::ArmL);
    EXPECT_EQ(CharacterPose::PartOf("Left_Arm"), Part::ArmL);
    EXPECT_EQ(CharacterPose::PartOf("right arm"), Part::ArmR);
    EXPECT_EQ(CharacterPose::PartOf("LegR"), Part::LegR);
    EXPECT_FALSE(CharacterPose::PartOf("Shadow").has_value());
}

TEST(CharacterPose, FamiliesLookDifferent) {
    // Each family is sampled at one chosen moment of its clip. Hold is not among them, so this
    // test says nothing about how it differs from the rest.
    const std::pair<Family, float> poses[] = {
        {Family::Idle, 0.2f},    {Family::Run, 0.25f}, {Family::Jump, 0.5f}, {Family::Roll, 0.5f},
        {Family::Stumble, 0.3f}, {Family::Fall, 1.f},  {Family::Fly, 0.2f}};
    for (const auto& [fa, ta] : poses)
        for (const auto& [fb, tb] : poses) {
            if (fa == fb) continue;
            // The limit is a sum over the root, the lift and all parts, so two families may share
            // some of their joints as long as the whole figure differs by more than 40.
            EXPECT_GT(Difference(CharacterPose::PoseOf(fa, ta), CharacterPose::PoseOf(fb, tb)), 40.f)
                << int(fa) << " vs " << int(fb);
        }
    // Running swings: the legs cross over half a stride.
    const auto a = CharacterPose::PoseOf(Family::Run, 0.25f), b = CharacterPose::PoseOf(Family::Run, 0.75f);
    EXPECT_GT(Degrees(a.parts[int(Part::LegL)], b.parts[int(Part::LegL)]), 60.f);
    // A fall ends lying down; a roll turns all the way round and ends upright.
    EXPECT_GT(Degrees(CharacterPose::PoseOf(Family::Fall, 1.f).root, Quaternion(1, 0, 0, 0)), 80.f);
    // Half-way the root is close to upside down. After the full turn the quaternion may come back
    // with its sign flipped, which Degrees still reads as 0, so the check below holds either way.
    EXPECT_GT(Degrees(CharacterPose::PoseOf(Family::Roll, 0.5f).root, Quaternion(1, 0, 0, 0)), 150.f);
    EXPECT_LT(Degrees(CharacterPose::PoseOf(Family::Roll, 1.f).root, Quaternion(1, 0, 0, 0)), 1.f);
}

// Gives each test a world in which to build a figure and a camera, and a collector to run over it.
// The tests then compare what landed in the list with what the transforms say.
class PoseWorldTest : public WorldFixture {
protected:
    // A figure: root with an Animation, a body, a head, two arms and two legs, each with a mesh.
    GameObject& Figure(Vector3 at) {
        GameObject& root = world().CreateObject("Model");
        root.transform().SetPosition(at);
        const std::pair<const char*, Vector3> parts[] = {
            {"Body", {0, 1, 0}},       {"Head", {0, 1.8f, 0}},     {"ArmL", {-0.5f, 1.4f, 0}},
            {"ArmR", {0.5f, 1.4f, 0}}, {"LegL", {-0.2f, 0.8f, 0}}, {"LegR", {0.2f, 0.8f, 0}}};
        // The parts are found by these names, so they must be ones that PartOf knows. All hang
        // directly from the root, which also holds the Animation.
        for (const auto& [name, p] : parts) {
            GameObject& g = world().CreateObject(name, &root.transform());
            g.transform().SetLocalPosition(p);
            // The object sits at the joint and its mesh hangs 0.3 below it, so turning the joint
            // swings the mesh to another place.
            g.AddComponent<MeshRenderer>().meshOffset = {0, -0.3f, 0};
        }
        Animation& a = root.AddComponent<Animation>();
        a.AddClip("run", 0.6f, Animation::Wrap::Loop);
        a.AddClip("roll", 0.8f, Animation::Wrap::Once);
        return root;
    }
    // The drawn model matrix of the mesh whose translation is nearest `near`.
    const MeshDraw* DrawNear(const RenderList& list, Vector3 near) {
        // Null when the list has no meshes. Otherwise the result points into the list, so it must
        // be used before the next Collect fills that list again.
        const MeshDraw* best = nullptr;
        float bestD = 1e9f;
        for (const MeshDraw& d : list.meshes) {
            // Column 3 of a model matrix is its translation, here the place of the mesh after pose
            // and offset.
            const float dist = glm::length(Vector3(d.model[3]) - near);
            if (dist < bestD) bestD = dist, best = &d;
        }
        return best;
    }
    // The camera stands at z = -10 and looks along +z, so tests place what should be seen at
    // larger z. A test that leaves this call out gets a list without a camera.
    void AddCamera() {
        GameObject& cam = world().CreateObject("Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 2, -10});
        cam.AddComponent<Camera>();
    }
    // A test may call Collect several times on this pair. Each call replaces the list's contents
    // instead of adding to them: the particle test still finds ten particles after its second
    // frame, not twenty.
    SceneCollector collector;
    RenderList list;
};

TEST_F(PoseWorldTest, CollectorDrawsShownObjectsOnly) {
    AddCamera();
    // Returns the component, so that a caller can go on to disable it or switch off its object in
    // the same statement.
    auto mesh = [&](const char* name, Vector3 p) -> MeshRenderer& {
        GameObject& g = world().CreateObject(name);
        g.transform().SetPosition(p);
        return g.AddComponent<MeshRenderer>();
    };
    MeshRenderer& shown = mesh("Shown", {0, 0, 10});
    shown.meshOffset = {0, 0.5f, 0};
    shown.meshScale = {2, 1, 1};
    mesh("Parked", {0, -1000, 10});
    mesh("Disabled", {1, 0, 10}).SetEnabled(false);
    mesh("Inactive", {2, 0, 10}).gameObject().SetActive(false);
    // Behind the camera, which stands at z = -10. The next one lies in front of it but 500 units
    // to the side at a distance of only 20, far outside the view.
    mesh("Behind", {0, 0, -30});
    mesh("FarAside", {500, 0, 10});
    GameObject& parkedParent = world().CreateObject("ParkedPiece");
    parkedParent.transform().SetPosition({0, -1000, 0});
    // The child is given no position of its own: it is down at -1000 only through its parent, so a
    // check of local positions would miss it.
    world().CreateObject("Child", &parkedParent.transform()).AddComponent<MeshRenderer>();

    collector.Collect(world(), 1280, 720, 0.f, list);
    // Seven meshes were made and one may be left. A failure here means that one of the reasons for
    // leaving a mesh out no longer works.
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_TRUE(list.hasCamera);
    const Matrix4& m = list.meshes[0].model;
    EXPECT_EQ(Vector3(m[3]), Vector3(0, 0.5f, 10)) << "the mesh offset moves the mesh inside its object";
    // The length of column 0 is the scale along x, here the 2 from meshScale.
    EXPECT_FLOAT_EQ(glm::length(Vector3(m[0])), 2.f) << "and the mesh scale sizes it";
}

TEST_F(PoseWorldTest, FigureIsDrawnInThePoseOfItsClipWithoutMovingItsObjects) {
    AddCamera();
    GameObject& root = Figure({0, 0, 5});
    Animation& anim = *root.GetComponent<Animation>();
    GameObject& arm = *root.FindChild("ArmL");
    // Taken before any clip plays, to be compared exactly once the figure has been drawn in a
    // pose.
    const Matrix4 armWorld = arm.transform().localToWorldMatrix();

    anim.Play("run");
    // The time is set by hand and Collect gets a zero time step, so the pose does not depend on a
    // clock. A quarter of the run is a moment when the limbs are well swung out.
    anim["run"]->SetNormalizedTime(0.25f);
    collector.Collect(world(), 1280, 720, 0.f, list);
    const Vector3 armAt = arm.transform().position();
    // The search starts where the arm's mesh would be without a pose: the joint at (-0.5, 1.4, 5)
    // less 0.3 in height, so (-0.5, 1.1, 5).
    const MeshDraw* runArm = DrawNear(list, armAt + Vector3(0, -0.3f, 0));
    ASSERT_NE(runArm, nullptr);
    const Vector3 runHand = Vector3(runArm->model[3]);
    EXPECT_GT(glm::length(runHand - (armAt + Vector3(0, -0.3f, 0))), 0.1f)
        << "the swung arm is drawn elsewhere";
    EXPECT_EQ(arm.transform().localToWorldMatrix(), armWorld) << "the pose never touches the transform";

    anim.Play("roll");
    anim["roll"]->SetNormalizedTime(0.5f);
    collector.Collect(world(), 1280, 720, 0.f, list);
    // The search starts at the head's unposed joint, 1.8 up, where an upright head mesh would be
    // only 0.3 away. If even the nearest mesh lies below 1, nothing is drawn within 0.8 of that
    // point: the whole figure has gone down.
    const MeshDraw* head = DrawNear(list, root.FindChild("Head")->transform().position());
    ASSERT_NE(head, nullptr);
    EXPECT_LT(head->model[3][1], 1.f) << "half-way through a roll the head is down low";
}

// The clip is called "roll" and stands half-way, which would turn a figure upside down. With no
// child named as a body part the mesh must keep exactly the matrix of its transform, so an
// animated prop is not tumbled by its clip's name.
TEST_F(PoseWorldTest, AnimationWithoutPartsIsNotPosed) {
    AddCamera();
    GameObject& rig = world().CreateObject("Rig");
    rig.transform().SetPosition({0, 1, 5});
    rig.AddComponent<MeshRenderer>();
    Animation& anim = rig.AddComponent<Animation>();
    anim.AddClip("roll", 1.f);
    anim.Play("roll");
    anim["roll"]->SetNormalizedTime(0.5f);
    collector.Collect(world(), 1280, 720, 0.f, list);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].model, rig.transform().localToWorldMatrix());
}

TEST_F(PoseWorldTest, BlendOfARollEndingIntoARunStaysUpright) {
    GameObject& root = Figure({0, 0, 0});
    Animation& anim = *root.GetComponent<Animation>();
    anim.Play("roll");
    anim["roll"]->SetNormalizedTime(0.97f);
    // Both clips now play with equal weight, as in the middle of a cross-fade.
    anim["run"]->enabled = true;
    anim["run"]->weight = 1.f;
    anim["roll"]->weight = 1.f;
    // Averaging angles would put a roll near 350 degrees and a run at 0 half-way round: upside down.
    const auto pose = CharacterPose::Blend(anim);
    // Blended the short way round, a roll about 10 degrees short of a full turn and an upright run
    // meet about 5 degrees off upright, well inside the limit. Averaged as plain numbers, 350 and
    // 0 would give 175.
    EXPECT_LT(Degrees(pose.root, Quaternion(1, 0, 0, 0)), 20.f);
    // Nothing playing: the figure stands idle.
    anim.Stop();
    EXPECT_LT(Difference(CharacterPose::Blend(anim), CharacterPose::PoseOf(Family::Idle, 0)), 1.f);
}

TEST_F(PoseWorldTest, ParticlesFlyFromWhereTheyWereEmittedAndFade) {
    AddCamera();
    GameObject& g = world().CreateObject("Sparks");
    g.transform().SetPosition({0, 1, 5});
    ParticleSystem& ps = g.AddComponent<ParticleSystem>();
    ps.lifetime = 0.5f;
    ps.Emit(10);
    // With a zero time step the new particles have not moved yet, so each must still be at the
    // emitter.
    collector.Collect(world(), 1280, 720, 0.f, list);
    ASSERT_EQ(list.particles.size(), 10u);
    EXPECT_TRUE(ps.pending().empty()) << "the collector took the emission";
    for (const auto& p : list.particles) EXPECT_LT(glm::length(p.position - Vector3(0, 1, 5)), 1e-4f);
    collector.Collect(world(), 1280, 720, 0.1f, list);
    ASSERT_EQ(list.particles.size(), 10u);
    float spread = 0;
    for (const auto& p : list.particles) spread += glm::length(p.position - Vector3(0, 1, 5));
    // The distances of all ten are added, so the limit asks for an average of just 0.1 units after
    // 0.1 seconds. No single particle has to go far.
    EXPECT_GT(spread, 1.f) << "they fly out";
    EXPECT_LT(list.particles[0].color.a, ps.color.a) << "and fade";
    // The particles are now 1.1 seconds old, past their lifetime of 0.5.
    collector.Collect(world(), 1280, 720, 1.f, list);
    EXPECT_TRUE(list.particles.empty()) << "and are gone after their lifetime";
}

TEST_F(PoseWorldTest, ShownWidgetsAddTheirQuadsInOrder) {
    ui::UISprite& a = world().CreateObject("A").AddComponent<ui::UISprite>();
    ui::UISprite& b = world().CreateObject("B").AddComponent<ui::UISprite>();
    world().CreateObject("C").AddComponent<ui::UISprite>().gameObject().SetActive(false);
    // This depth also serves to tell the two sprites apart in the list below.
    b.depth = -1;
    collector.Collect(world(), 1280, 720, 0.f, list);
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_FALSE(list.hasCamera) << "no camera: only the sky and the 2D layer";
    // The order number rises along the list, and b, made second, comes second. Depth is carried
    // beside it as a value of its own, so whoever draws the quads has both to sort by.
    EXPECT_LT(list.ui[0].order, list.ui[1].order);
    EXPECT_EQ(list.ui[1].depth, -1);
    (void)a;
}

TEST_F(PoseWorldTest, NamedGlobalColoursSetTheSkyAndFog) {
    world().render.skyTop = Color(1, 0, 0);
    world().render.fogColor = Color(0, 1, 0);
    // Collected once before any name is set, since the names set below take precedence from then
    // on.
    collector.Collect(world(), 1280, 720, 0.f, list);
    EXPECT_EQ(list.skyTop, Color(1, 0, 0)) << "without names the settings' own colours stand";
    // The settings still hold red and green from above, so the checks below prove that a named
    // value wins over them. The names are plain strings that must match what the collector looks
    // up: a misspelt one would still compile, and the settings' own colour would stay.
    world().render.SetGlobalColor("_SkyGradientTopColor", Color(0.1f, 0.2f, 0.3f));
    world().render.SetGlobalColor("_SkyGradientBottomColor", Color(0.4f, 0.5f, 0.6f));
    world().render.SetGlobalColor("_FogSilhouetteColor", Color(0.7f, 0.8f, 0.9f));
    world().render.SetGlobalFloat("_SkyGradientOffset", 0.25f);
    collector.Collect(world(), 1280, 720, 0.f, list);
    EXPECT_EQ(list.skyTop, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(list.skyBottom, Color(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(list.fogColor, Color(0.7f, 0.8f, 0.9f));
    EXPECT_FLOAT_EQ(list.skyOffset, 0.25f);
}
