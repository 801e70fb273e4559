// Contact sorting, stumbles and crashes of the character. Everything here rests on the authored data
// of the track objects: the layer of each collider, whether it is a trigger, its tag and its object
// name. Layers: KeepOnHelmet is ignored, Default holds ground and obstacle markers (never harmful),
// HitBounceOnly solids bounce the runner back at a corner; any other trigger is a stumble and any
// other solid is sorted by where it was hit.
#include <cstdio>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/app/Layers.h"
#include "game/pickups/Helmet.h"
#include "game/run/Character.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/track/IPickup.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"

namespace {

constexpr float kRoofBand = 70;  // pickups at or above this height lie on the train roofs
constexpr float kLowHopHeight = 8;
constexpr float kLowHopHeightGlider = 1.5f;
constexpr float kSideReverseDuration = 0.5f;
constexpr float kSideReverseDurationTutorial = 0.2f;
constexpr float kBounceDuration = 0.5f;
// A hop over a low obstacle leaves its face within 0.1 s; pressed against it longer is a crash.
constexpr float kPressedCrashSeconds = 0.3f;

// Splits heights into below 0, 0 up to but not including 70, and 70 upwards. A pickup is collected
// only when runner and pickup share a band, so a runner at 69 misses one at 70, while a runner at
// 5 takes one at 60.
int HeightBand(float y) {
    if (y >= kRoofBand) return 2;
    if (y >= 0) return 1;
    return 0;
}

Character::StumbleVerticalHit ToVertical(Character::ImpactY y) {
    switch (y) {
        case Character::ImpactY::Upper: return Character::StumbleVerticalHit::Upper;
        case Character::ImpactY::Middle: return Character::StumbleVerticalHit::Middle;
        case Character::ImpactY::Lower: return Character::StumbleVerticalHit::Lower;
    }
    return Character::StumbleVerticalHit::Middle;
}

}  // namespace

Character::ObstacleType Character::ObstacleTypeFromTag(const std::string& tag) {
    if (tag == "JumpTrain") return ObstacleType::JumpTrain;
    if (tag == "RollBarrier") return ObstacleType::RollBarrier;
    if (tag == "JumpBarrier") return ObstacleType::JumpBarrier;
    if (tag == "JumpHighBarrier") return ObstacleType::JumpHighBarrier;
    return ObstacleType::None;
}

Character::CriticalHitType Character::CriticalHitTypeFromTag(const std::string& tag) {
    if (tag == "HitTrain") return CriticalHitType::Train;
    if (tag == "HitBarrier") return CriticalHitType::Barrier;
    if (tag == "HitMovingTrain") return CriticalHitType::MovingTrain;
    if (tag == "FallIntoWater") return CriticalHitType::FallIntoWater;
    return CriticalHitType::None;
}

// Takes the middle of the overlap in x, measured from the obstacle's left edge, and compares it
// with a third of the lane collider's width, not of the obstacle's. With a ColliderTrackWidth of
// 20 the margin is 6.6: on an obstacle 20 wide, 3 is Left, 10 is Middle and 15, being over 13.4,
// is Right. The right edge is tested first, so on a narrow obstacle, where the margins overlap,
// Right wins.
Character::ImpactX Character::GetImpactX(const engine::Bounds& character,
                                         const engine::Bounds& obstacle) const {
    const float lo = std::max(character.min.x, obstacle.min.x);
    const float hi = std::min(character.max.x, obstacle.max.x);
    const float c = (lo + hi) * 0.5f - obstacle.min.x;
    const float w = ColliderTrackWidth * 0.33f;
    const float width = obstacle.max.x - obstacle.min.x;
    if (c > width - w) return ImpactX::Right;
    if (c >= w) return ImpactX::Middle;
    return ImpactX::Left;
}

// Rates the middle of the vertical overlap as a fraction of the character's height. For a body
// from 0 to 10, an obstacle from 0 to 4 gives 0.2, Lower; one from 0 to 12 gives 0.5, Middle; one
// from 6 to 20 gives 0.8, Upper. A body without height counts as Lower.
Character::ImpactY Character::GetImpactY(const engine::Bounds& character,
                                         const engine::Bounds& obstacle) const {
    const float lo = std::max(character.min.y, obstacle.min.y);
    const float hi = std::min(character.max.y, obstacle.max.y);
    const float height = character.max.y - character.min.y;
    const float r = height > 0 ? ((lo + hi) * 0.5f - character.min.y) / height : 0.f;
    if (r < 0.33f) return ImpactY::Lower;
    if (r < 0.66f) return ImpactY::Middle;
    return ImpactY::Upper;
}

// Looks only at where the character's z lies along the obstacle. Up to a depth of 30 the whole
// rear half counts as After: for an obstacle from 100 to 120 that is beyond 110. Longer ones use
// the corner tolerance at both ends. After is tested first, so it wins where the end zones of a
// short obstacle meet.
Character::ImpactZ Character::GetImpactZ(float characterZ, const engine::Bounds& obstacle) const {
    const float depth = obstacle.max.z - obstacle.min.z;
    const float backTolerance = depth <= 30 ? depth / 2 : stumbleCornerTolerance;
    if (characterZ > obstacle.max.z - backTolerance) return ImpactZ::After;
    if (characterZ >= obstacle.min.z + stumbleCornerTolerance) return ImpactZ::Middle;
    return ImpactZ::Before;
}

// Dead references are dropped before the flag is worked out, so a collider that vanished without
// an exit event cannot hold the flag on past the next recount.
void Character::RecomputeInside(std::vector<engine::Ref<engine::Collider>>& set, bool& inside) {
    std::erase_if(set, [](const engine::Ref<engine::Collider>& c) { return !c; });
    inside = !set.empty();
}

// The order of the tests matters: zones, then pickups, then the Default layer, then other
// triggers, and only what is left goes to SortObstacle as a solid. Each rule that applies returns,
// so one contact is handled once.
void Character::OnCharacterColliderEnter(engine::Collider& collider) {
    if (!InGame()) return;
    const std::string& tag = collider.tag();
    if (tag == "Underpass" || tag == "Subway") {
        auto& set = tag == "Underpass" ? underpassColliders : subwayColliders;
        bool known = false;
        for (auto& c : set) known = known || c.get() == &collider;
        if (!known) set.emplace_back(&collider);
        if (tag == "Underpass") {
            RecomputeInside(underpassColliders, isInsideUnderpass);
        } else {
            RecomputeInside(subwayColliders, isInsideSubway);
            subwayMaxY = collider.bounds().max.y - 3;
        }
        // Zones are done before stopColliding is looked at, so the inside flags stay right while
        // other contacts are switched off.
        return;
    }

    const int layer = collider.layer();
    if (stopColliding || layer == Layers::kKeepOnHelmet) return;

    if (IPickup* pickup = collider.gameObject().GetComponentInChildren<IPickup>()) {
        // A pickup in another band is not collected, and its collider goes on to the layer rules
        // below like any other.
        if (HeightBand(transform().position().y) == HeightBand(pickup->transform().position().y)) {
            NotifyPickup(pickup);
            return;
        }
    }

    if (layer == Layers::kDefault) {
        if (collider.isTrigger) {
            if (ControllerGrounded()) IsGrounded = true;
            const ObstacleType type = ObstacleTypeFromTag(tag);
            if (type != ObstacleType::None) {
                // Type and lane are kept for the exit handler, which compares both to tell whether
                // the obstacle was passed in the lane where it was met.
                lastObstacleTriggerType = type;
                lastObstacleTriggerTrackIndex = trackIndex;
            }
        }
        return;
    }

    if (collider.isTrigger) {
        const std::string& name = collider.gameObject().name;
        if (name == "bush") {
            HandleStumble(StumbleType::Bush, StumbleHorizontalHit::Center, StumbleVerticalHit::Lower, name);
        } else if (name == "water") {
            // The tag must be stored first, because CriticalHitNotification works out the kind of
            // crash from lastHitTag.
            lastHitTag = tag;
            FallIntoWaterSequence();
            CriticalHitNotification();
        } else {
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Middle,
                          name);
        }
        return;
    }
    SortObstacle(collider);
}

// Sorts a solid by the three impact values and the current lane change. Case A reverses a lane
// change into a flank, B handles a frontal hit and may end in a critical hit, and C handles what
// remains, a left or right hit during a lane change. A and B return, so C can rely on
// trackMovement not being 0.
void Character::SortObstacle(engine::Collider& collider) {
    // Copies, as the handlers below may move things around; kept in members, whose room is reused
    // from hit to hit.
    lastHitTag = collider.tag();
    _lastHitName = collider.gameObject().name;
    const std::string& name = _lastHitName;
    const std::string& tag = lastHitTag;
    const bool bounceLayer = collider.layer() == Layers::kHitBounceOnly;

    const engine::Bounds obstacle = collider.bounds();
    // Without a body collider the bounds shrink to a point, and the zero height makes GetImpactY
    // answer Lower.
    const engine::Bounds body = characterCollider
                                    ? characterCollider->bounds()
                                    : engine::Bounds{transform().position(), transform().position()};
    const ImpactX impactX = GetImpactX(body, obstacle);
    const ImpactY impactY = GetImpactY(body, obstacle);
    const engine::Vector3 p = transform().position();
    const ImpactZ impactZ = GetImpactZ(p.z, obstacle);
    const float obstacleX = obstacle.center().x;
    // True when the lane change leads towards the obstacle's centre, for example at x 0 with the
    // obstacle at 20 and a movement of 1. Standing exactly on the centre line counts as well,
    // whatever the movement.
    const bool movingInto = (p.x < obstacleX && trackMovement == 1) ||
                            (p.x > obstacleX && trackMovement == -1) || p.x == obstacleX;
    // Tells a slide into the flank from a corner hit: the body's centre has already passed the
    // front face.
    const bool pastFront = body.center().z >= obstacle.min.z;

    // A. Side hit: alongside the obstacle, or sliding into its flank.
    if (impactZ == ImpactZ::Middle || (impactZ == ImpactZ::Before && movingInto && pastFront)) {
        // The runner is sent back the way he came. A Middle impact in x still reverses the lane
        // change but raises no stumble.
        if (trackMovement != 0)
            ChangeTrack(-trackMovement,
                        OnTutorialTrack() ? kSideReverseDurationTutorial : kSideReverseDuration);
        if (impactX == ImpactX::Right)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Right, StumbleVerticalHit::Middle, name);
        else if (impactX == ImpactX::Left)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Left, StumbleVerticalHit::Middle, name);
        return;
    }

    // B. Head-on.
    if (impactX == ImpactX::Middle || trackMovement == 0) {
        // The character is already over the rear end, so there is nothing left to run into.
        if (impactZ == ImpactZ::After) return;
        if (impactY == ImpactY::Lower) {
            // A low hit turns into a small hop and returns without a critical hit. If the hop
            // fails and the runner stays pressed against the face, CrashIfBlockedAhead makes it a
            // crash later.
            verticalSpeed = CalculateJumpVerticalSpeed(HelmetGlides() ? kLowHopHeightGlider : kLowHopHeight);
            if (HelmetTeleports())
                OnResetTeleportFX.Invoke();
            else
                HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Lower,
                              name);
            return;
        }
        // A moving train is tested before the teleporting helmet, so that helmet does not replace
        // the train events here.
        if (tag == "HitMovingTrain") {
            HitByTrainSequence();
        } else if (HelmetTeleports()) {
            OnResetTeleportFX.Invoke();
        } else {
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, ToVertical(impactY), name);
        }
        // Reached by all three branches above, so even a teleporting helmet reports the critical
        // hit; only the stumble is left out.
        CriticalHitNotification();
        return;
    }

    // C. Corner hit while changing lanes.
    if (impactZ == ImpactZ::Before && movingInto) {
        // None of these branches returns: the corner stumble at the end of the method still
        // follows, unless the helmet teleports. On the bounce layer the runner is not pushed back
        // here, only when he is not moving into the front corner.
        if (tag == "HitMovingTrain") {
            HitByTrainSequence();
            CriticalHitNotification();
        } else if (bounceLayer) {
            if (!HelmetTeleports())
                HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Lower,
                              name);
        } else {
            ForceChangeTrack(-trackMovement, kBounceDuration);
        }
    } else if (bounceLayer) {
        ForceChangeTrack(-trackMovement, kBounceDuration);
    }
    if (!HelmetTeleports()) {
        if (impactX == ImpactX::Right)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::RightCorner, StumbleVerticalHit::Middle,
                          name);
        else if (impactX == ImpactX::Left)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::LeftCorner, StumbleVerticalHit::Middle,
                          name);
    }
}

// Removes the collider by address from the list its tag selects, and recounts the flag only if
// something was removed. With two overlapping Subway colliders, leaving one keeps isInsideSubway
// true until the other is left too.
void Character::OnCharacterColliderExit(engine::Collider& collider) {
    const std::string& tag = collider.tag();
    if (tag == "Underpass" || tag == "Subway") {
        auto& set = tag == "Underpass" ? underpassColliders : subwayColliders;
        const auto before = set.size();
        std::erase_if(set, [&](const engine::Ref<engine::Collider>& c) { return c.get() == &collider; });
        if (set.size() != before) {
            if (tag == "Underpass")
                RecomputeInside(underpassColliders, isInsideUnderpass);
            else
                RecomputeInside(subwayColliders, isInsideSubway);
        }
        return;
    }
    // The bookkeeping above runs always; the events only while a run is on.
    if (!InGame()) return;
    const ObstacleType type = ObstacleTypeFromTag(tag);
    // The type and the lane must both match those stored on entry, so an obstacle dodged by
    // changing lanes does not count as passed. The roll event below has no such condition.
    if (type == lastObstacleTriggerType && lastObstacleTriggerTrackIndex == trackIndex)
        OnPassedObstacle.Invoke(type);
    if (type == ObstacleType::RollBarrier) OnRollGuard.Invoke();
}

// ---- stumbles

void Character::HandleStumble(StumbleType type, StumbleHorizontalHit horizontal, StumbleVerticalHit vertical,
                              const std::string& colliderName) {
    // In these two modes the hit leaves no trace: no event, no stumbling state, no guard.
    if (game && (game->IsInFlypackMode() || game->IsInSpringJumpMode())) return;
    // Raised while isStumbling still has its old value: the run controller tells a second stumble by it.
    OnStumble.Invoke(type, horizontal, vertical, colliderName);
    StartStumble();
}

void Character::StartStumble() {
    isStumbling = true;
    FollowingGuard* g = guard.get();
    if (!OnTutorialTrack() && g) g->CatchUp();
    // The timer runs on the guard so that the character's lane changes, which stop all of the
    // character's own sequences, do not cancel it.
    engine::SequenceHandle timer = 0;
    if (g && g->gameObject().activeInHierarchy())
        timer = g->StartSequence(StumbleDecay(this, stumbleDecayTime));
    // A handle of 0 means no timer was started, because the guard is missing, inactive or refused
    // it. The character then runs the timer itself, as otherwise nothing would end the stumble.
    if (!timer) StartSequence(StumbleDecay(this, stumbleDecayTime));
}

// Holds a reference instead of a bare pointer, since the character may be destroyed during the
// wait; the stumble is then simply not ended.
engine::Sequence Character::StumbleDecay(engine::Ref<Character> self, float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (Character* c = self.get()) c->StopStumble();
}

void Character::StopStumble() {
    if (FollowingGuard* g = guard.get()) g->ResetCatchUp();
    isStumbling = false;
}

void Character::HandleRevive() {
    StopAllSequences();
    if (FollowingGuard* g = guard.get()) g->ResetCatchUp();
    isStumbling = false;
}

// ---- crashes

bool Character::CrashIfBlockedAhead() {
    engine::CharacterController* cc = characterController.get();
    // Clearing the time here makes the pressed time count one unbroken contact, so several short
    // touches never add up to a crash.
    if (!_forwardBlocked || !cc || !InGame() || stopColliding) {
        _pressedSeconds = 0;
        return false;
    }
    // What stands just ahead (on the ground, above the height of a step: lower faces are climbed).
    const bool grounded = ControllerGrounded();
    engine::Bounds probe = cc->bounds();
    // The probe is a slab 0.5 deep directly in front of the body: a body from z 100 to 102 gives
    // 102 to 102.5. On the ground its underside rises by the step height, and both sides shrink by
    // the skin width so that walls merely brushed alongside are not taken for one ahead. The front
    // must be copied to min.z before max.z is moved.
    if (grounded) probe.min.y += cc->stepOffset;
    probe.min.x += cc->skinWidth;
    probe.max.x -= cc->skinWidth;
    probe.min.z = probe.max.z;
    probe.max.z += 0.5f;
    std::vector<engine::Collider*>& ahead = _ahead;
    ahead.clear();
    engine::Physics& physics = world().physics;
    physics.OverlapSolids(probe, cc, ahead);
    engine::Collider* wall = nullptr;    // a ground-layer face: the contact rules never see it
    engine::Collider* sorted = nullptr;  // an obstacle the contact rules sorted when it was touched
    // Keeps one face of each kind; with several of a kind the last one found stands.
    for (engine::Collider* c : ahead) {
        if (!physics.LayersCollide(cc->layer(), c->layer()) || c->layer() == Layers::kKeepOnHelmet) continue;
        (c->layer() == Layers::kDefault ? wall : sorted) = c;
    }
    // Pressed against an obstacle for longer than any hop over it takes (the hop failed, or a jump
    // stalled against it), it is a head-on crash too.
    _pressedSeconds = sorted ? _pressedSeconds + engine::Time::deltaTime() : 0;
    // A ground-layer wall crashes a grounded runner at once, and one in the air not at all. A
    // sorted obstacle needs 0.3 s of pressing, about 18 frames at 60 frames a second, so a normal
    // hop gets away in time.
    engine::Collider* face = wall && grounded                          ? wall
                             : _pressedSeconds >= kPressedCrashSeconds ? sorted
                                                                       : nullptr;
    if (!face) return false;
    _pressedSeconds = 0;
    // Stored before the notification below, which reads the kind of crash from it.
    lastHitTag = face->tag();
    const std::string name = face->gameObject().name;
    if (lastHitTag == "HitMovingTrain")
        HitByTrainSequence();
    else if (HelmetTeleports())
        OnResetTeleportFX.Invoke();
    else
        HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Middle, name);
    CriticalHitNotification();
    return true;
}

void Character::CrashStuck(float seconds) {
    std::string piece = "no piece";
    if (Track* t = track.get())
        if (const TrackPiece* p = t->PieceAt(z)) piece = p->gameObject().name;
    // snprintf cuts a text that does not fit, so a long piece name shortens the message instead of
    // running past the buffer.
    char where[160];
    std::snprintf(where, sizeof where, "Runner stuck for %.1f s at z %.3f in lane %d on %s: it crashes",
                  seconds, z, trackIndex, piece.c_str());
    engine::Log::Error(where);
    OnStuck.Invoke();
    CriticalHitNotification();
}

// The kind of crash comes from lastHitTag, so a caller reporting a new hit must set that first. A
// tag outside the known four is reported as None.
void Character::CriticalHitNotification() {
    if (OnCriticalHit.Empty()) return;
    OnCriticalHit.Invoke(CriticalHitTypeFromTag(lastHitTag));
}

void Character::TimeOut() { CriticalHitNotification(); }

// An active helmet turns the hit into the jump event. The water sequence below makes the same
// choice and raises the same jump event.
void Character::HitByTrainSequence() {
    if (HelmetActive())
        OnJumpIfHitByTrain.Invoke();
    else
        OnHitByTrain.Invoke();
}

void Character::FallIntoWaterSequence() {
    if (HelmetActive())
        OnJumpIfHitByTrain.Invoke();
    else
        OnFallIntoWater.Invoke();
}

void Character::NotifyPickup(IPickup* pickup) {
    // An object already marked for destruction is passed over, so a pickup touched again in that
    // state is not collected twice.
    if (!pickup || pickup->gameObject().pendingDestroy()) return;
    pickup->NotifyPickup(CharacterPickupParticleSystem.get());
}
