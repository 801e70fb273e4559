/*
 * Builds a small world with the real runner, its guard and a Game object, and records what the
 * runner raises as lines of text. SetUp creates the objects, lets one frame pass and then
 * subscribes to the runner's events, each handler appending a line to `events`. Tests put the Game
 * into a run with EnterRun, then set the runner down with PlaceAt, which also empties the list.
 * RunUntil sets the speed and switches on RunDriver, which moves the runner frame by frame. The
 * outcome is read from the list, whole or through Count.
 */
#include "CharacterFixture.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/run/Running.h"

using engine::Vector3;

// The enum's value is the index, here and in the overloads below, so each table must keep the
// order of its enum. A new enumerator needs its entry at the same position, or the lookup gives a
// wrong name or reads past the end. The tests' expected events are spelled with these words.
const char* Name(Character::StumbleType v) {
    static const char* n[] = {"Normal", "Bush", "Side"};
    return n[int(v)];
}
const char* Name(Character::StumbleHorizontalHit v) {
    static const char* n[] = {"Left", "LeftCorner", "Center", "RightCorner", "Right"};
    return n[int(v)];
}
const char* Name(Character::StumbleVerticalHit v) {
    static const char* n[] = {"Upper", "Middle", "Lower"};
    return n[int(v)];
}
const char* Name(Character::CriticalHitType v) {
    static const char* n[] = {"Train", "Barrier", "MovingTrain", "FallIntoWater", "None"};
    return n[int(v)];
}
const char* Name(Character::ObstacleType v) {
    static const char* n[] = {"JumpHighBarrier", "JumpTrain", "RollBarrier", "JumpBarrier", "None"};
    return n[int(v)];
}

void RunDriver::Update() {
    // Off until the first RunUntil, so the frame stepped in SetUp does not move the runner.
    if (!on) return;
    Character* c = GetComponent<Character>();
    c->ApplyGravity();
    c->MoveForward();
    c->CheckInAirJump();
    // With a running state in the test, its classification of the air.
    if (Running* r = c->running.get(); r && !c->characterController->isGrounded())
        r->currentRunPosition = Running::RunPositions::air;
}

namespace {

// The template without its nested templates (other subsystems' parts); a named child built from a
// template (the figure) is the character's own.
nlohmann::json OwnPartsOf(engine::World& world, const std::string& path) {
    const nlohmann::json* j = world.resources.LoadJson(path);
    // A template that cannot be loaded becomes an empty object instead of a null dereference.
    if (!j) return nlohmann::json::object();
    // The loaded template is const, so the children are filtered in a copy.
    nlohmann::json copy = *j;
    if (copy.contains("children")) {
        nlohmann::json kept = nlohmann::json::array();
        // Looks at direct children only: one with a template but no name is dropped, one with both
        // is kept, and so is one without a template.
        for (auto& c : copy["children"])
            if (!c.contains("template") || c.contains("name")) kept.push_back(c);
        copy["children"] = kept;
    }
    return copy;
}

}  // namespace

void CharacterFixture::SetUp() {
    WorldFixture::SetUp();
    engine::World& w = world();
    engine::audio::SoundLibrary::Install(w);  // the guard's proximity loop is a real clip
    // Centre -5 and height 10 put the top surface at y 0; along z it reaches from -5000 to 15000.
    AddBox("ground", Vector3(0, -5, 5000), Vector3(200, 10, 20000), "Ground");

    engine::GameObject* c =
        w.InstantiateJson(OwnPartsOf(w, "Prefabs/Character"), nullptr, "Prefabs/Character");
    ASSERT_NE(c, nullptr);
    character = c->GetComponent<Character>();
    ASSERT_NE(character, nullptr);
    driver = &c->AddComponent<RunDriver>();

    engine::GameObject* g = w.Instantiate("Prefabs/Guard");
    ASSERT_NE(g, nullptr);
    guard = g->GetComponent<FollowingGuard>();

    // The component is created disabled; tests set its run flag, speed and state through the
    // fixture.
    engine::GameObject* gameObject = w.InstantiateJson(
        nlohmann::json{{"name", "Game"}, {"components", {{{"type", "Game"}, {"enabled", false}}}}});
    ASSERT_NE(gameObject, nullptr);
    game = gameObject->GetComponent<Game>();
    ASSERT_NE(game, nullptr);
    // One frame passes before the handlers are attached, so whatever the objects raise in it is
    // not recorded.
    Step();

    Character& ch = *character;
    ch.OnStumble.Add([this](Character::StumbleType t, Character::StumbleHorizontalHit h,
                            Character::StumbleVerticalHit v, const std::string& name) {
        // Reads for example "stumble Normal Center Lower barrier": type, horizontal part, vertical
        // part, then the name of the object hit.
        events.push_back(std::string("stumble ") + Name(t) + " " + Name(h) + " " + Name(v) + " " + name);
    });
    ch.OnCriticalHit.Add(
        [this](Character::CriticalHitType t) { events.push_back(std::string("crit ") + Name(t)); });
    ch.OnHitByTrain.Add([this] { events.push_back("hitByTrain"); });
    ch.OnFallIntoWater.Add([this] { events.push_back("water"); });
    ch.OnJumpIfHitByTrain.Add([this] { events.push_back("helmetJump"); });
    ch.OnResetTeleportFX.Add([this] { events.push_back("resetTeleport"); });
    ch.OnPassedObstacle.Add(
        [this](Character::ObstacleType t) { events.push_back(std::string("passed ") + Name(t)); });
    ch.OnRollGuard.Add([this] { events.push_back("rollGuard"); });
    ch.OnChangeTrack.Add([this](Character::OnChangeTrackDirection d) {
        events.push_back(d == Character::OnChangeTrackDirection::Left ? "changeTrack Left"
                                                                      : "changeTrack Right");
    });
    ch.OnJump.Add([this] { events.push_back("jump"); });
    ch.OnLanding.Add([this](engine::Transform&) { events.push_back("landing"); });
    ch.OnRoll.Add([this] { events.push_back("roll"); });
}

engine::GameObject& CharacterFixture::AddBox(const std::string& name, Vector3 center, Vector3 size,
                                             const std::string& tag, int layer, bool trigger) {
    engine::GameObject& g = world().CreateObject(name);
    g.tag = tag;
    g.layer = layer;
    g.transform().SetPosition(center);
    // Shaped before it joins the physics, which files a collider by its bounds when it registers.
    g.SetActive(false);
    auto& box = g.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    g.SetActive(true);
    return g;
}

void CharacterFixture::PlaceAt(int lane, float z) {
    Character& c = *character;
    // Restart comes first, because the lines below replace the position and lane it sets.
    c.Restart();
    // No start stumble: its timer (on the guard) is cancelled with the guard's other sequences.
    guard->Restart(false);
    c.isStumbling = false;
    c.StopAllSequences();
    game->StopAllSequences();
    // Index, target and position agree, so no lane change is pending.
    c.trackIndex = c.trackIndexTarget = lane;
    c.trackIndexPosition = float(lane);
    c.x = float(lane) * 20;
    c.z = z;
    // c.x counts from the first lane, while the middle lane is at world x 0: lane 1 gives x 20 and
    // world x 0, lane 2 gives 40 and 20.
    c.transform().SetPosition(Vector3(-20 + c.x, 1, z));
    // The runner is set 1 above the ground and pushed down by up to 2, so it starts out standing
    // on it.
    c.characterController->Move(Vector3(0, -2, 0));
    c.lastZ = z;
    // Last, so that anything raised by the steps above is dropped.
    events.clear();
}

bool CharacterFixture::RunUntil(float speed, const std::function<bool()>& condition, float maxSeconds) {
    driver->on = true;
    game->currentSpeed = speed;
    // Seconds become whole frames, at least one: 0.2 s at a frame time of 1/60 s is 12 frames.
    const int frames = std::max(1, int(std::lround(maxSeconds / headless().frameTime)));
    const bool held = headless().RunUntil(
        [&] {
            // Set again at every check, so a change of speed made by the game during the wait does
            // not last.
            game->currentSpeed = speed;
            return condition();
        },
        frames);
    return held;
}

RecordingState& CharacterFixture::EnterRun() {
    auto& state = game->gameObject().AddComponent<RecordingState>();
    // Without this flag the runner ignores its contacts.
    game->IsInGame = true;
    // An empty sequence means there is no intro to wait for.
    game->ChangeState(&state, engine::Sequence{});
    return state;
}

int CharacterFixture::Count(const std::string& event) const {
    int n = 0;
    // Matches the whole line, so "crit" alone would count nothing.
    for (auto& e : events) n += e == event;
    return n;
}
