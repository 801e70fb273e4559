// Sorting of the runner's contacts: synthetic colliders (box, height, lane, tag, layer) handed to the
// trigger handler, and a few runs through the real physics.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/app/Layers.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/track/IPickup.h"

using engine::Vector3;

namespace {

// Layer of the solids and triggers that are meant to be noticed. In the contact table the rows on
// kDefault and kKeep expect no events at all, so a row that should react has to use this layer or
// kBounce.
constexpr int kObstacle = 8;
constexpr int kBounce = Layers::kHitBounceOnly;
constexpr int kKeep = Layers::kKeepOnHelmet;
constexpr int kDefault = Layers::kDefault;

// A pickup that only counts its collections.
class CountingPickup : public IPickup {
    ENGINE_COMPONENT(CountingPickup, IPickup)
public:
    // Counts calls rather than storing a flag, so a pickup collected twice by one contact would
    // show as 2 and fail.
    int collected = 0;
    void NotifyPickup(PickupParticles*) override { ++collected; }
};

}  // namespace

// Adds one helper to the character fixture: obstacles placed relative to the runner. Tests either
// hand such a box straight to the contact handlers, which fixes the overlap exactly, or let the
// runner travel into boxes placed in world coordinates.
class CharacterCollision : public CharacterFixture {
protected:
    // The offset is added to where the runner stands at the time of the call, so place the runner
    // first; moving it afterwards does not move the box. The world owns the object. A test that
    // reuses the spot has to destroy the box through the collider's gameObject().
    engine::Collider& Box(const std::string& name, Vector3 centerFromRunner, Vector3 size,
                          const std::string& tag, int layer, bool trigger) {
        engine::GameObject& g =
            AddBox(name, character->transform().position() + centerFromRunner, size, tag, layer, trigger);
        return *g.GetComponent<engine::BoxCollider>();
    }
};

// The runner stands in the middle lane at z 100: its trigger capsule spans x -3..3, y 0..16,
// z 97..103 (shifted by a fifth of a lane when `movement`, a lane change in progress, is not 0).
// Obstacles are 17 wide, like a lane; centres are given from the runner's feet.
TEST_F(CharacterCollision, ContactTable) {
    struct Case {
        const char* name;
        // For a row with x 9.5 and width 17 the box spans x 1 to 18 from the runner, so it
        // overlaps only the outer 2 units (1 to 3) of the capsule. With x 0 it spans -8.5 to 8.5
        // and covers the capsule's whole width.
        Vector3 center;  // from the runner's feet
        Vector3 size;
        const char* tag;
        int layer;
        bool trigger;
        // Ends up as the last word of the expected stumble events.
        const char* objectName;
        // Direction of the lane change under way at the contact: -1, 0 for none, or +1.
        int movement;
        bool telehelm;
        // The complete list in the order raised. The vectors are compared whole, so an extra,
        // missing or swapped event fails the row.
        std::vector<std::string> expected;
        // A bounce back to the old lane shows as a flipped sign, for example +1 before and -1
        // after, together with a changeTrack event. Where the contact leaves the lane change
        // alone, this equals `movement`.
        int movementAfter;
        // True where the contact should throw the runner upwards instead of leaving its vertical
        // speed at 0.
        bool hop;
    };
    // One contact per row.
    // clang-format off
    const Case cases[] = {
        // B: head-on
        {"chest-high barrier ahead", {0, 8, 3}, {17, 16, 4}, "HitBarrier", kObstacle, false, "barrier", 0, false,
         {"stumble Normal Center Middle barrier", "crit Barrier"}, 0, false},
        {"low barrier at a fifth of the body", {0, 3.2f, 3}, {17, 6.4f, 4}, "HitBarrier", kObstacle, false, "barrier", 0,
         false, {"stumble Normal Center Lower barrier"}, 0, true},
        {"sign at head height", {0, 20, 3}, {17, 20, 4}, "HitBarrier", kObstacle, false, "sign", 0, false,
         {"stumble Normal Center Upper sign", "crit Barrier"}, 0, false},
        {"train front", {0, 12, 51}, {17, 24, 100}, "HitTrain", kObstacle, false, "train", 0, false,
         {"stumble Normal Center Middle train", "crit Train"}, 0, false},
        {"moving train front", {0, 12, 51}, {17, 24, 100}, "HitMovingTrain", kObstacle, false, "train", 0, false,
         {"hitByTrain", "crit MovingTrain"}, 0, false},
        {"untagged solid ahead", {0, 8, 3}, {17, 16, 4}, "Untagged", kObstacle, false, "powerbox", 0, false,
         {"stumble Normal Center Middle powerbox", "crit None"}, 0, false},
        {"depth 20, runner 6 before its back face", {0, 8, -4}, {17, 16, 20}, "HitTrain", kObstacle, false, "train", 0,
         false, {}, 0, false},
        {"teleport helmet, low barrier", {0, 3.2f, 3}, {17, 6.4f, 4}, "HitBarrier", kObstacle, false, "barrier", 0, true,
         {"resetTeleport"}, 0, true},
        {"teleport helmet, chest-high barrier", {0, 8, 3}, {17, 16, 4}, "HitBarrier", kObstacle, false, "barrier", 0,
         true, {"resetTeleport", "crit Barrier"}, 0, false},
        // A: side hits
        {"flank of a train while moving right", {9.5f, 12, 50}, {17, 24, 200}, "HitTrain", kObstacle, false, "train", +1,
         false, {"changeTrack Left", "stumble Normal Left Middle train"}, -1, false},
        {"flank overlapping the middle third", {0, 12, 50}, {17, 24, 200}, "HitTrain", kObstacle, false, "train", +1,
         false, {"changeTrack Left"}, -1, false},
        {"flank of a train, no lane change", {9.5f, 12, 50}, {17, 24, 200}, "HitTrain", kObstacle, false, "train", 0,
         false, {"stumble Normal Left Middle train"}, 0, false},
        {"sliding into a flank past its front", {9.5f, 8, 4}, {17, 16, 10}, "HitBarrier", kObstacle, false, "barrier",
         +1, false, {"changeTrack Left", "stumble Normal Left Middle barrier"}, -1, false},
        // C: corners while changing lanes
        {"corner, moving into it", {9.5f, 8, 3}, {17, 16, 4}, "HitBarrier", kObstacle, false, "barrier", +1, false,
         {"changeTrack Left", "stumble Normal LeftCorner Middle barrier"}, -1, false},
        {"corner of a bounce solid, moving into it", {9.5f, 8, 3}, {17, 16, 4}, "HitBarrier", kBounce, false, "barrier",
         +1, false, {"stumble Normal Center Lower barrier", "stumble Normal LeftCorner Middle barrier"}, +1, false},
        {"corner of a bounce solid, moving away", {9.5f, 8, 3}, {17, 16, 4}, "HitBarrier", kBounce, false, "barrier", -1,
         false, {"changeTrack Right", "stumble Normal LeftCorner Middle barrier"}, +1, false},
        {"corner, moving away", {9.5f, 8, 3}, {17, 16, 4}, "HitBarrier", kObstacle, false, "barrier", -1, false,
         {"stumble Normal LeftCorner Middle barrier"}, -1, false},
        {"corner of a moving train, moving into it", {9.5f, 12, 51}, {17, 24, 100}, "HitMovingTrain", kObstacle, false,
         "train", +1, false, {"hitByTrain", "crit MovingTrain", "stumble Normal LeftCorner Middle train"}, +1, false},
        {"teleport helmet, corner of a bounce solid", {9.5f, 8, 3}, {17, 16, 4}, "HitBarrier", kBounce, false, "barrier",
         +1, true, {}, +1, false},
        // triggers
        {"bush", {0, 3, 3}, {17, 6, 4}, "Untagged", kObstacle, true, "bush", 0, false, {"stumble Bush Center Lower bush"},
         0, false},
        {"light signal", {0, 8, 3}, {4, 16, 4}, "Untagged", kObstacle, true, "lightSignal", 0, false,
         {"stumble Normal Center Middle lightSignal"}, 0, false},
        {"water", {0, -5, 3}, {60, 10, 40}, "FallIntoWater", kObstacle, true, "water", 0, false,
         {"water", "crit FallIntoWater"}, 0, false},
        // ignored
        {"ground marker trigger", {0, 8, 3}, {17, 16, 4}, "JumpBarrier", kDefault, true, "marker", 0, false, {}, 0, false},
        {"solid on the Default layer", {0, 8, 3}, {17, 16, 4}, "HitBarrier", kDefault, false, "barrier", 0, false, {}, 0,
         false},
        {"solid kept for the helmet", {0, 8, 3}, {17, 16, 4}, "HitBarrier", kKeep, false, "barrier", 0, false, {}, 0,
         false},
    };
    // clang-format on
    EnterRun();
    // Each row starts from a fresh placement and removes its own box and helmet at the end, so
    // rows can be added or reordered freely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(1, 100);
        if (c.movement != 0) {
            // A fifth of the way to the next lane, and still under way.
            character->ForceChangeTrack(c.movement, 1.f);
            // The condition never holds, so the time limit ends the wait and the result is
            // ignored. Speed 0 keeps the runner at z 100 while it drifts sideways by about 4 of
            // the 20 units between lanes.
            RunUntil(
                0, [] { return false; }, 0.2f);
        }
        character->SetIsTelehelm(c.telehelm);
        // Starting the lane change can raise events of its own; cleared here, the list holds only
        // what the contact causes.
        events.clear();
        // Gravity was applied during the frames of the lane change. Zeroing the speed lets the
        // check below see only what the contact handler sets.
        character->verticalSpeed = 0;
        engine::Collider& box = Box(c.objectName, c.center, c.size, c.tag, c.layer, c.trigger);
        // Called directly, with no frame run between adding the box and destroying it, so the
        // overlap is exactly the one written in the row.
        character->OnCharacterColliderEnter(box);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(character->trackMovement, c.movementAfter);
        // A hop is the launch speed sqrt(2 * 8 * 200) = sqrt(3200), about 56.57. The other rows
        // must keep the 0 set before the contact.
        EXPECT_NEAR(character->verticalSpeed, c.hop ? std::sqrt(2 * 8 * 200.f) : 0.f, 1e-3f);
        // Removed at once, because the next row moves the runner's controller around the same spot
        // and would otherwise meet this box.
        world().DestroyImmediate(box.gameObject());
        character->SetIsTelehelm(false);
    }
}

// Uses the chest-high barrier that raises a stumble and a critical hit in the contact table, so
// silence here comes from the run's state and not from the box.
TEST_F(CharacterCollision, ContactsOutsideARunOrWhileMovedBackAreIgnored) {
    PlaceAt(1, 100);
    engine::Collider& barrier = Box("barrier", {0, 8, 3}, {17, 16, 4}, "HitBarrier", kObstacle, false);
    engine::Collider& subway = Box("subway", {0, 20, 0}, {60, 40, 200}, "Subway", kDefault, true);

    // Outside a run even the subway volume is ignored, unlike in the moving-back case that
    // follows.
    game->IsInGame = false;
    character->OnCharacterColliderEnter(barrier);
    character->OnCharacterColliderEnter(subway);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(character->IsInsideSubway());

    // Moving back to a checkpoint only the subway and underpass volumes are tracked.
    game->IsInGame = true;
    character->stopColliding = true;
    character->OnCharacterColliderEnter(barrier);
    character->OnCharacterColliderEnter(subway);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(character->IsInsideSubway());
    // The volume's centre is 20 above the runner and its height 40, so its top lies 40 above the
    // runner's position and the stored limit 37 above it.
    EXPECT_FLOAT_EQ(character->subwayMaxY, subway.bounds().max.y - 3);

    // Leaving is bookkept whatever the state of the run.
    game->IsInGame = false;
    // The exit is handled although the run is off; otherwise the runner would still count as
    // inside the subway when the next run starts.
    character->OnCharacterColliderExit(subway);
    EXPECT_FALSE(character->IsInsideSubway());
}

// Leaving an obstacle marker: the obstacle counts as passed only in the lane where it was entered;
// the guard rolls under a roll barrier in any lane; nothing is raised once the run is over.
TEST_F(CharacterCollision, PassedObstacleTable) {
    struct Case {
        const char* name;
        const char* tag;
        // Lane the runner is in when it leaves the marker; it always enters in lane 1.
        int exitLane;
        bool inGameAtExit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"roll barrier left in its lane", "RollBarrier", 1, true, {"passed RollBarrier", "rollGuard"}},
        {"roll barrier left in another lane", "RollBarrier", 2, true, {"rollGuard"}},
        {"jump barrier left in its lane", "JumpBarrier", 1, true, {"passed JumpBarrier"}},
        {"train marker left in another lane", "JumpTrain", 0, true, {}},
        {"roll barrier left after the run ended", "RollBarrier", 1, false, {}},
    };
    EnterRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceAt(1, 100);
        // Set again for each row, since a row may end with the run switched off and entering the
        // marker is only recorded during a run.
        game->IsInGame = true;
        engine::Collider& marker = Box("marker", {0, 8, 0}, {17, 16, 10}, c.tag, kDefault, true);
        character->OnCharacterColliderEnter(marker);
        // Entering stores the obstacle type and the lane, and leaving compares against them.
        // Entered in lane 1 and left in lane 2, a roll barrier gives only "rollGuard", without
        // "passed RollBarrier".
        EXPECT_EQ(character->lastObstacleTriggerType, Character::ObstacleTypeFromTag(c.tag));
        EXPECT_EQ(character->lastObstacleTriggerTrackIndex, 1);
        // Written directly instead of steering there, so that no changeTrack event gets into the
        // compared list.
        character->trackIndex = c.exitLane;
        // Switched only after the entry, so the last row tests a marker that was properly recorded
        // but left after the run.
        game->IsInGame = c.inGameAtExit;
        character->OnCharacterColliderExit(marker);
        EXPECT_EQ(events, c.expected);
        world().DestroyImmediate(marker.gameObject());
    }
}

// Pickups are collected only in the runner's height band (roofs at 70 and above, track level, below).
TEST_F(CharacterCollision, PickupHeightBands) {
    struct Case {
        float runnerY, pickupY;
        bool collected;
    };
    // The edge is at 70: a runner at 0 still collects a pickup at 69.9, while 10 against 80 and 75
    // against 10 lie on different sides and collect nothing.
    const Case cases[] = {{10, 80, false}, {80, 75, true}, {10, 10, true}, {75, 10, false}, {0, 69.9f, true}};
    EnterRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "runner " << c.runnerY << ", pickup " << c.pickupY);
        PlaceAt(1, 100);
        // Overrides the height PlaceAt chose; x 0 is the middle lane.
        character->transform().SetPosition(Vector3(0, c.runnerY, 100));
        // Heights in this table are absolute, so the box is added directly rather than through
        // Box, which would add the runner's position.
        engine::GameObject& g =
            AddBox("coin", Vector3(0, c.pickupY, 100), Vector3(2), "Untagged", kDefault, true);
        auto& pickup = g.AddComponent<CountingPickup>();
        character->OnCharacterColliderEnter(*g.GetComponent<engine::BoxCollider>());
        EXPECT_EQ(pickup.collected, c.collected ? 1 : 0);
        EXPECT_TRUE(events.empty());
        world().DestroyImmediate(g);
    }
}

// Through the real physics: running upright into a barrier hung above the roll height ends the run;
// rolling passes under it, and leaving its marker counts a barrier rolled under.
class CharacterThroughPhysics : public CharacterCollision {
protected:
    // The barrier spans y 8 to 20 and z 200 to 202, so the upright capsule (y 0 to 16) hits it.
    // The marker reaches from z 195 to 205 and is therefore entered before the barrier and left
    // after it. PlaceAt comes last because it empties the event list.
    void SetUp() override {
        CharacterCollision::SetUp();
        AddBox("blocker_roll", Vector3(0, 14, 201), Vector3(17, 12, 2), "HitBarrier", kObstacle);
        AddBox("rollMarker", Vector3(0, 10, 200), Vector3(17, 20, 10), "RollBarrier", kDefault, true);
        state = &EnterRun();
        PlaceAt(1, 150);
    }
    // Owned by the Game's object, which EnterRun adds it to; this is only a reference for the
    // checks.
    RecordingState* state = nullptr;
};

TEST_F(CharacterThroughPhysics, RunningUprightIntoARollBarrierEndsTheRun) {
    // At 150 units a second the capsule's front, 3 ahead of the runner, reaches the barrier after
    // about 47 units or 0.31 s, well inside the limit of 1 s.
    ASSERT_TRUE(RunUntil(
        150, [&] { return Count("crit Barrier") == 1; }, 1.f));
    EXPECT_EQ(Count("stumble Normal Center Upper blocker_roll"), 1);
    EXPECT_EQ(state->criticalHits, 1);
    EXPECT_TRUE(state->lastShake);
}

TEST_F(CharacterThroughPhysics, RollingUnderItCountsABarrierRolledUnder) {
    RunUntil(
        150, [&] { return character->z >= 170; }, 1.f);
    // Started at about z 170, the roll has to last until the runner is clear of the barrier near z
    // 205, roughly a quarter of a second at this speed.
    character->Roll();
    // Running on to 240 takes the runner out of the marker, which ends at 205; the passed event is
    // raised only on leaving.
    ASSERT_TRUE(RunUntil(
        150, [&] { return character->z >= 240; }, 1.f));
    EXPECT_EQ(Count("crit Barrier"), 0);
    EXPECT_EQ(Count("passed RollBarrier"), 1);
    EXPECT_EQ(Count("rollGuard"), 1);
    EXPECT_EQ(state->criticalHits, 0);
}

// A stumble trigger crossed at speed brings the guard close.
TEST_F(CharacterCollision, StumbleTriggerThroughThePhysics) {
    EnterRun();
    AddBox("lightSignal", Vector3(0, 8, 200), Vector3(4, 16, 2), "Untagged", kObstacle, true);
    PlaceAt(1, 150);
    ASSERT_TRUE(RunUntil(
        150, [&] { return character->z > 210; }, 1.f));
    // By z 210 the runner has both entered and left the trigger, so a single event also shows that
    // leaving raises nothing.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Count("stumble Normal Center Middle lightSignal"), 1);
    EXPECT_TRUE(character->IsStumbling());
    EXPECT_TRUE(guard->closeToCharacter);
}
