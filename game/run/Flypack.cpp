/*
 * Flies the character above the track as one sequence: StartFlight checks and prepares, Rise runs
 * each frame for flyAheadDuration, Cruise for extendedFlyDuration, and Land hands over to Running.
 * A flight that is cut short goes through Abort instead. headStart and powerType must be set
 * before Begin, because StartFlight takes speed and length from them. The track decides the real
 * distance, and the times are worked out from it. ActivateLongHeadstart merely leaves a request,
 * which Cruise picks up to restart the cruise through ExtendHeadstart. The field of view blends in
 * a sequence of its own that can outlast the flight.
 */
#include "game/run/Flypack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/Trace.h"
#include "game/common/pMath.h"
#include "game/pickups/CharacterAttachment.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/CameraView.h"
#include "game/run/Character.h"
#include "game/run/CharacterCamera.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/run/SpringJump.h"
#include "game/scoring/GameStats.h"
#include "game/track/CoinLineManager.h"
#include "game/track/IPickup.h"
#include "game/track/InAirCoinsManager.h"
#include "game/track/InitAssets.h"
#include "game/track/Track.h"

ENGINE_REGISTER_COMPONENT(Flypack);

namespace {
// Separates headstarts from power-ups taken on the track; StartFlight counts only the latter as
// picked up.
bool IsHeadstartType(PropType t) {
    return t == PropType::headstart || t == PropType::turboHeadstart1 || t == PropType::turboHeadstart2;
}

float Now() { return engine::Time::time(); }

float Dt() { return engine::Time::deltaTime(); }

void ShowJetpack(bool visible) {
    CharacterAttachment::SetPartVisible(CharacterAttachment::FindCharacterPart("meshJetpack"), visible);
}

}  // namespace

Flypack* Flypack::Instance() { return engine::SceneInstance<Flypack>(); }

Flypack::Flypack() {
    // The curve weighs the remembered camera view (0) against the flight view (1) during the rise.
    // A curve from the data should keep these two ends, or the camera jumps at take-off or when
    // the cruise begins.
    flyAhead.AddKey(0, 0);
    flyAhead.AddKey(1, 1);
}

void Flypack::Load(const nlohmann::json& d) {
    using engine::JsonRead;
    JsonRead(d, "cameraOffset", cameraOffset);
    JsonRead(d, "smoothCameraXDuration", smoothCameraXDuration);
    JsonRead(d, "cameraAimOffset", cameraAimOffset);
    JsonRead(d, "speedup", speedup);
    JsonRead(d, "flyHeight", flyHeight);
    JsonRead(d, "hitCeilingZPosition", hitCeilingZPosition);
    JsonRead(d, "ceilingBrickExpolsion", ceilingBrickExpolsion);
    JsonRead(d, "coinOffset", coinOffset);
    // Also taken off a headstart's duration, so a longer rise leaves a shorter cruise and may get
    // the headstart refused.
    JsonRead(d, "flyAheadDuration", flyAheadDuration);
    JsonRead(d, "stopBeforeLandingChunkDistance", stopBeforeLandingChunkDistance);
    JsonRead(d, "stopBeforeLandingChunkDistance1", stopBeforeLandingChunkDistance1);
    JsonRead(d, "stopBeforeLandingChunkDistance2", stopBeforeLandingChunkDistance2);
    JsonRead(d, "characterChangeTrackLength", characterChangeTrackLength);
    engine::JsonReadCurve(d, "flyAhead", flyAhead);
    JsonRead(d, "megaHeadstartFOV", megaHeadstartFOV);
    JsonRead(d, "trasitionTime", trasitionTime);
    JsonRead(d, "changeHeightSpeed", changeHeightSpeed);
    JsonRead(d, "TurboHeadstart1FlyHeight", TurboHeadstart1FlyHeight);
    JsonRead(d, "TurboHeadstart2FlyHeight", TurboHeadstart2FlyHeight);
    JsonRead(d, "TurboHeadstartPickupTemplate", TurboHeadstartPickupTemplate);
    JsonRead(d, "minimumHeadstartCruise", minimumHeadstartCruise);
}

void Flypack::Start() {
    // The jetpack model is hidden until the first flight: its parts wake now, not in that frame.
    if (engine::GameObject* pack = CharacterAttachment::FindCharacterPart("meshJetpack"))
        world().WakeAhead(*pack);
    if (Game* game = Game::Instance()) {
        stageMenuHandle = game->OnStageMenuSequence.Add([this] { HandleOnStageMenuSequence(); });
        // Remembered because the handle belongs to this object's event; OnDestroy must remove it
        // from the same one.
        subscribedGame = game;
    }
    // Without a template the groups stay empty, and PlacePickups passes over them.
    if (TurboHeadstartPickupTemplate.empty()) return;
    for (std::size_t i = 0; i < turboHeadstartPickups.size(); ++i) {
        engine::GameObject* copy = world().Instantiate(TurboHeadstartPickupTemplate);
        if (!copy) return;
        copy->name = "TurboHeadstartPickups" + std::to_string(i);
        // Parked far below the track until PlacePickups moves it to a lane.
        copy->transform().SetPosition(engine::Vector3(0, -1000, 0));
        turboHeadstartPickups[i] = copy;
        // Filled with one pickup for each child that has one, in child order. PlacePickups chooses
        // by index in this list.
        pickupLists[i].clear();
        for (engine::Transform* child : copy->transform().children())
            if (IPickup* p = child->gameObject().GetComponentInChildren<IPickup>(true))
                pickupLists[i].emplace_back(p);
        copy->SetActive(false);
    }
}

void Flypack::OnDestroy() {
    if (Game* game = subscribedGame.get(); game && stageMenuHandle)
        game->OnStageMenuSequence.Remove(stageMenuHandle);
    stageMenuHandle = 0;
}

void Flypack::HandleOnStageMenuSequence() {
    // Takes away the landing pickups that the last run may have left on the track.
    for (auto& group : turboHeadstartPickups)
        if (engine::GameObject* g = group.get()) g->SetActive(false);
}

// Land and Abort leave deactivateTurboHeadstart set, so turbo requests stay refused after a cruise
// has passed its 90% mark until this is called.
void Flypack::ResetTurboHeadstart() {
    canActivateLongHeadstart = false;
    deactivateTurboHeadstart = false;
    activateTurboHeadstart = false;
    turboHeadstart = 0;
}

// Raises the level and leaves a flag; the next Cruise step does the work. A request made during
// the rise therefore waits for the cruise.
void Flypack::ActivateLongHeadstart() {
    if (deactivateTurboHeadstart) return;
    activateTurboHeadstart = true;
    ++turboHeadstart;
}

void Flypack::ReleaseCoins() {
    if (InAirCoinsManager* coins = InAirCoinsManager::Instance()) coins->ReleaseCoins();
}

void Flypack::HandleSwipe(SwipeDir dir) {
    if (dir != SwipeDir::Left && dir != SwipeDir::Right) return;
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    // The speed divides below, so zero has to be turned away here.
    if (!game || !c || !(game->currentSpeed > 0)) return;
    // Dividing by the speed makes a lane change cover the same stretch of track at any speed: a
    // length of 30 takes 0.25 s at speed 120 and 0.5 s at 60.
    c->ChangeTrack(dir == SwipeDir::Right ? 1 : -1, characterChangeTrackLength / game->currentSpeed);
}

// ---------------------------------------------------------------------------------------------
// The flight

engine::Sequence Flypack::Begin() {
    // However the flight ends early (the menu, a death, a new flight), the character gets its
    // collisions back and the flags are cleared; a landing disarms this.
    struct Abandon {
        // A Ref, because the sequence may be torn down after the component itself is gone.
        engine::Ref<Flypack> self;
        bool armed = true;
        ~Abandon() {
            if (Flypack* f = self.get(); f && armed) f->Abort();
        }
    } abandon{this};

    if (!StartFlight()) {
        // A refused flight has paused and switched off nothing, so Abort would resume attachments
        // and raise OnStop for a flight that never began.
        abandon.armed = false;
        co_return;
    }
    // The test also keeps a rise of no length from dividing by zero; the flight then starts
    // straight in the cruise.
    while (flyAheadDuration > 0) {
        const float ratio = (Now() - startTime) / flyAheadDuration;
        if (ratio >= 1) break;
        Rise(ratio);
        co_await engine::NextFrame();
    }

    // The capsule comes back for the cruise, where the coins are. The controller's
    // detectCollisions stays off until Land.
    if (Character* c = Character::Instance())
        if (engine::CapsuleCollider* capsule = c->characterCollider.get()) capsule->SetEnabled(true);
    // Restarted so that the cruise ratio counts from the end of the rise.
    startTime = Now();
    // startTime and extendedFlyDuration are read afresh each frame, because ExtendHeadstart can
    // change both inside Cruise and set the ratio back to 0.
    while (true) {
        // A cruise of no length lands at once.
        const float ratio = extendedFlyDuration > 0 ? (Now() - startTime) / extendedFlyDuration : 1.f;
        if (ratio >= 1) break;
        Cruise(ratio);
        co_await engine::NextFrame();
    }
    // Disarmed before Land, which cleans up by itself. If its change of state drops this sequence,
    // Abort must not run too and raise OnStop a second time.
    abandon.armed = false;
    Land();
}

// Decides first and changes the world afterwards: every refusal returns before isActive is set. On
// success all distances, times and camera values that Rise and Cruise read are ready.
bool Flypack::StartFlight() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    Track* track = Track::Instance();
    if (!game || !c || !track) {
        engine::Log::Error("The jetpack needs the run controller, the character and the track");
        return false;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    float flyingDuration = 0;
    if (headStart) {
        // A headstart with no speed, or too short to leave a cruise after the rise, is refused.
        headStartSpeed = profile.GetPowerupSpeed(powerType);
        const float d = profile.GetPowerupDuration(powerType);
        // Written as negated comparisons so that a NaN is refused as well. With a duration of 5, a
        // rise of 1 and a minimum of 2, the cruise of 4 passes.
        if (!(headStartSpeed > 0) || !(d - flyAheadDuration >= minimumHeadstartCruise)) {
            engine::Log::Warning("Headstart refused: it has no speed or is too short to fly");
            // The game is sent back to running, or it would stay in a state whose sequence has
            // ended.
            if (Running* running = game->running.get()) game->ChangeState(running);
            return false;
        }
        // The rise is part of the bought duration. A duration of 5 with a rise of 1 at speed 200
        // leaves 800 units, which is 4 seconds of cruise.
        headStartDistance = (d - flyAheadDuration) * headStartSpeed;
        flyingDuration = headStartDistance / headStartSpeed;
        flypackSpeed = headStartSpeed;
    } else {
        flypackSpeed = game->currentLevelSpeed * speedup;
        if (!(flypackSpeed > 0)) {
            engine::Log::Warning("Jetpack refused: the run has no speed");
            if (Running* running = game->running.get()) game->ChangeState(running);
            return false;
        }
    }

    isActive = true;
    c->IsGrounded = false;
    GameStats& stats = GameStats::Instance();
    if (!IsHeadstartType(powerType)) ++stats.pickedUpPowerups;
    // Must come before the next line: a jetpack's flying time is the timeLeft of the power-up
    // registered here.
    Powerup = stats.RegisterPowerup(powerType);
    if (!headStart) flyingDuration = Powerup ? Powerup->timeLeft : 0;

    // Paused for the whole flight; both Land and Abort resume them.
    if (CharacterAttachmentCollection* attachments = game->Attachment()) attachments->PauseInFlypackMode();
    if (c->IsStumbling()) c->StopStumble();
    if (SpringJump* pogo = game->springJump.get(); pogo && pogo->isActive) pogo->Stop();
    OnStart.Invoke(headStart);
    ShowJetpack(true);
    if (CoinLineManager* lines = CoinLineManager::Instance()) lines->ClearTopLevelLines();

    const engine::Vector3 characterPosition = c->transform().position();
    CharacterCamera* camera = CharacterCamera::Instance();
    const engine::Vector3 cameraPosition = camera ? camera->position : characterPosition + cameraOffset;
    // Kept relative to the character, so Rise can blend it into cameraOffset while the character
    // moves on.
    startCameraOffset = cameraPosition - characterPosition;
    Running* running = game->running.get();
    startAimOffset = running ? running->cameraAimOffset : cameraAimOffset;
    startY = characterPosition.y;
    // Controller and capsule are both off during the climb, so obstacles on the way up do not get
    // in its way.
    if (engine::CharacterController* controller = c->characterController.get())
        controller->detectCollisions = false;
    if (engine::CapsuleCollider* capsule = c->characterCollider.get()) capsule->SetEnabled(false);
    // Starts the damping at the camera's present x, so the view does not jump sideways.
    cameraX = SmoothDampFloat(cameraPosition.x, smoothCameraXDuration);
    newflyHeight = characterPosition.y;
    brokeCeiling = false;

    if (headStart) {
        OnActivateTurboHeadstart.Invoke();
        const float fov = running ? running->cameraFOV : 60.f;
        // Passing false lets this blend run whatever state the game is in; the one started at
        // landing does check.
        BlendFOV(fov + megaHeadstartFOV, false);
    }

    // At speed 200 with a rise of 1 s and 4 s of flying, the rise covers 200 units and 1000 are
    // requested.
    flyAheadDistance = flypackSpeed * flyAheadDuration;
    const float requested = flyAheadDistance + flypackSpeed * flyingDuration;
    // The length really laid counts, not the one requested. If 1080 units are laid and the stop
    // distance is 60 at a normalized speed of 1, the flight is 1020 units long.
    flypackDistance = track->LayJetpackPieces(c->z, requested) -
                      stopBeforeLandingChunkDistance * game->NormalizedGameSpeed();
    const float total = flypackDistance / flypackSpeed;
    // Continuing that example, 1020 units at speed 200 take 5.1 s, which leaves 4.1 s of cruise
    // after the rise.
    extendedFlyDuration = total - flyAheadDuration;
    const float cruiseDistance = extendedFlyDuration * flypackSpeed;
    // Headstarts get no coins. The test also keeps the row's length positive: a cruise of 820 with
    // a coinOffset of 50 gives 770 units of coins, starting 50 past the end of the rise.
    if (!headStart && cruiseDistance - coinOffset > 0)
        if (InAirCoinsManager* coins = InAirCoinsManager::Instance())
            coins->Spawn(c->z + flyAheadDistance + coinOffset, cruiseDistance - coinOffset, flyHeight);

    landingTime = Now() + total;
    landingZ = c->z + flypackDistance;
    startTime = Now();
    // HandleSwipe divides by this speed, so lane changes are timed for the flight from its first
    // frame.
    game->currentSpeed = flypackSpeed;
    // Absolute positions this time: Rise starts its second camera blend from the view as it was at
    // take-off.
    rememberedCameraPosition = cameraPosition;
    rememberedCameraTarget = camera ? camera->target : characterPosition;
    if (Trace::On())
        Trace::Write("powerup", {{"kind", std::string(ToString(powerType))},
                                 {"state", "start"},
                                 {"z", c->z},
                                 {"landingZ", landingZ}});
    // Raised last, so listeners find the landing place and time already set.
    OnFlyAheadStart.Invoke();
    return true;
}

void Flypack::PlaceAt(float height) {
    Character* c = Character::Instance();
    Track* track = Track::Instance();
    if (!c || !track) return;
    // The height is added to the track's own point for this lane and distance, so it counts from
    // the track and not from world zero.
    c->transform().SetPosition(track->GetPosition(c->x, c->z) + engine::Vector3(0, height, 0));
}

void Flypack::Rise(float ratio) {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    if (!game || !c) return;
    // Turbo requests are welcome from the first frame of the rise, though they are carried out in
    // the cruise.
    canActivateLongHeadstart = true;
    game->HandleControls();
    // The flight moves the character by hand, so z has to advance before PlaceAt turns it into a
    // position.
    c->z += flypackSpeed * Dt();
    const float s = pMath::SmoothStep(0, 1, ratio);
    // Eased at both ends: from a startY of 0 to a flyHeight of 80, half the time gives half the
    // height, 40.
    PlaceAt(startY + (flyHeight - startY) * s);

    const engine::Vector3 p = c->transform().position();
    const engine::Vector3 offset = engine::Lerp(startCameraOffset, cameraOffset, s);
    const float aim = engine::Lerp(startAimOffset, cameraAimOffset, s);
    // The camera goes nine tenths of the way to the side: for a character at x 20 it aims for 18.
    cameraX.target = 0.9f * p.x;
    const float fx = cameraX.Update(Dt());
    const engine::Vector3 followed(fx, p.y, p.z);
    // Two blends work together. The offset eases from the take-off offset to the flight's by s,
    // and the result is then mixed with the remembered view by the flyAhead weight.
    const engine::Vector3 endPosition = followed + offset;
    const engine::Vector3 endTarget = followed + engine::Vector3(0, aim, 0);
    const float w = flyAhead.Evaluate(ratio);
    if (CharacterCamera* camera = CharacterCamera::Instance()) {
        engine::Vector3 position = engine::Lerp(rememberedCameraPosition, endPosition, w);
        engine::Vector3 target = engine::Lerp(rememberedCameraTarget, endTarget, w);
        // Both points take the damped x, so the camera faces straight ahead and the blend adds no
        // sideways turn.
        position.x = target.x = fx;
        camera->position = position;
        camera->target = target;
    }
    OnFlyAheadUpdate.Invoke(ratio);
    CheckCeiling();
    // Meters and track chunks come after the move, so they work from this frame's z.
    game->UpdateMeters();
    game->LayTrackChunks();
}

void Flypack::CheckCeiling() {
    Character* c = Character::Instance();
    // The flag lets the ceiling break once per flight; StartFlight clears it.
    if (brokeCeiling || !c || !c->IsInsideSubway()) return;
    // Despite its name, the limit is compared with the character's height y.
    if (c->transform().position().y <= hitCeilingZPosition) return;
    brokeCeiling = true;
    if (!ceilingBrickExpolsion.empty())
        if (engine::GameObject* effect = world().Find(ceilingBrickExpolsion)) {
            // Woken before Play, since the effect object may be lying inactive in the scene.
            effect->SetActive(true);
            effect->transform().SetPosition(c->transform().position());
            if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true))
                particles->Play();
        }
    c->ForceLeaveSubway();
    InitAssets::SetSceneFogRate(1);
}

float Flypack::FlyHeightForTurbo() const {
    if (turboHeadstart == 2) return TurboHeadstart2FlyHeight;
    if (turboHeadstart == 1) return TurboHeadstart1FlyHeight;
    return flyHeight;
}

void Flypack::Cruise(float ratio) {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    if (!game || !c) return;
    // Raised in each frame between 80% and 90% of the cruise, so listeners must cope with repeats.
    // In a cruise of 5 s that starts after 4 s.
    if (ratio > 0.8f && !deactivateTurboHeadstart) OnHidTurboHeadstartButtons.Invoke();
    if (ratio > 0.9f && !deactivateTurboHeadstart) {
        // From here ActivateLongHeadstart refuses, and the flag makes the event below fire a
        // single time. A request already waiting is still carried out in this step.
        deactivateTurboHeadstart = true;
        OnDeactivateTurboHeadstart.Invoke();
    }
    if (headStart) currentHeadstartTime += Dt();
    // Handled before the move, so a turbo's new speed already counts in this frame.
    if (activateTurboHeadstart) {
        activateTurboHeadstart = false;
        ExtendHeadstart();
    }
    game->HandleControls();
    c->z += flypackSpeed * Dt();

    if (turboHeadstart == 1 || turboHeadstart == 2) {
        const float top = FlyHeightForTurbo();
        // Climbs from the present height at changeHeightSpeed and stops at the top: from 80 to 100
        // at 40 per second takes half a second. A second turbo goes on from wherever the first has
        // got to.
        if (newflyHeight < top)
            newflyHeight = engine::Clamp(c->transform().position().y + changeHeightSpeed * Dt(), 0, top);
        PlaceAt(newflyHeight);
    } else {
        PlaceAt(flyHeight);
    }

    const engine::Vector3 p = c->transform().position();
    cameraX.target = 0.9f * p.x;
    const float fx = cameraX.Update(Dt());
    if (CharacterCamera* camera = CharacterCamera::Instance()) {
        // No blending is needed here, because the rise has already led the camera to this offset
        // and aim.
        engine::Vector3 position = p + cameraOffset;
        position.x = fx;
        camera->position = position;
        camera->target = engine::Vector3(fx, p.y, p.z) + engine::Vector3(0, cameraAimOffset, 0);
    }
    game->UpdateMeters();
    game->LayTrackChunks();
}

// Starts the cruise over from the character's present z with the turbo's speed and length. There
// is no second rise, so the whole new stretch counts as cruise.
void Flypack::ExtendHeadstart() {
    const int version = turboHeadstart;
    if (version != 1 && version != 2) return;
    const PropType type = version == 1 ? PropType::turboHeadstart1 : PropType::turboHeadstart2;
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    Track* track = Track::Instance();
    if (!game || !c || !track) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    const float d = profile.GetPowerupDuration(type);
    const float top = profile.GetPowerupSpeed(type);
    if (!(top > 0) || !(d - flyAheadDuration >= minimumHeadstartCruise)) {
        // The flight goes on as it was; the turbo level is not raised.
        engine::Log::Warning("Turbo headstart refused: it has no speed or is too short to fly");
        // Takes back the step that ActivateLongHeadstart made, so height, landing pickups and ramp
        // keep to the level really flown.
        --turboHeadstart;
        return;
    }
    headStartTopSpeed = top;
    headStartDistance = (d - flyAheadDuration) * headStartTopSpeed;
    // Sets the cruise ratio back to 0; the old elapsed time would otherwise be charged to the new
    // stretch.
    startTime = Now();
    const float stopBefore = version == 1 ? stopBeforeLandingChunkDistance1 : stopBeforeLandingChunkDistance2;
    // The last argument counts turbos from 0: the first passes 0, the second 1.
    const float length = track->LayTurboHeadstartPieces(c->z, headStartDistance, version - 1) -
                         stopBefore * game->NormalizedGameSpeed();
    flypackSpeed = headStartTopSpeed;
    game->currentSpeed = flypackSpeed;
    // A length of 1200 at speed 300 gives 4 s of cruise from now.
    extendedFlyDuration = length / headStartTopSpeed;
    landingZ = c->z + length;
    // A stop distance longer than the laid track would put the landing in the past; it is held at
    // now, and Begin ends such a cruise at once.
    landingTime = Now() + std::max(0.f, extendedFlyDuration);
    // Paid for only here, once nothing can refuse the turbo any more.
    profile.UseUpgrade(type);
    if (Trace::On())
        Trace::Write("powerup", {{"kind", std::string(ToString(type))}, {"state", "extend"}, {"z", c->z}});
}

void Flypack::Land() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    canActivateLongHeadstart = false;
    activateTurboHeadstart = false;
    // Cleared before OnStop, so listeners already see the flight as over.
    isActive = false;
    OnStop.Invoke();
    ShowJetpack(false);
    if (CharacterCamera* camera = CharacterCamera::Instance()) camera->ResetShake();
    if (c) {
        if (engine::CharacterController* controller = c->characterController.get())
            controller->detectCollisions = true;
        // Asks for the speed of a jump of height 0, replacing whatever vertical speed was left
        // from before the flight.
        c->verticalSpeed = c->CalculateJumpVerticalSpeed(0);
    }
    RevertFOV();
    if (InAirCoinsManager* coins = InAirCoinsManager::Instance()) coins->ReleaseCoins();

    PropType rampType = PropType::_notset;
    // The highest turbo level reached decides the ramp; a plain jetpack leaves the type unset and
    // gets none.
    if (turboHeadstart == 2)
        rampType = PropType::turboHeadstart2;
    else if (turboHeadstart == 1)
        rampType = PropType::turboHeadstart1;
    else if (headStart)
        rampType = PropType::headstart;
    // Moving the start time back makes the run count as older, and so further up its speed ramp.
    // With a rampUpDuration of 100 and a land speed of 0.5, the run gains 50 seconds.
    if (game && rampType != PropType::_notset)
        game->internalStartTime -=
            game->speed.rampUpDuration * PlayerInfo::Instance().GetPowerupLandSpeed(rampType);
    if (Trace::On() && c)
        Trace::Write("powerup", {{"kind", std::string(ToString(powerType))}, {"state", "land"}, {"z", c->z}});

    // Reset only now, because the ramp choice above still needed the level.
    turboHeadstart = 0;
    currentHeadstartTime = 0;
    if (game) {
        // The state changes first, so the attachments resume when the game is running again.
        if (Running* running = game->running.get()) game->ChangeState(running);
        if (CharacterAttachmentCollection* attachments = game->Attachment()) attachments->ResumeAll();
    }
}

// Clears up like Land, but grants no speed ramp and leaves the game's state alone, since whatever
// cut the flight short decides what comes next.
void Flypack::Abort() {
    canActivateLongHeadstart = false;
    activateTurboHeadstart = false;
    isActive = false;
    turboHeadstart = 0;
    currentHeadstartTime = 0;
    CharacterAttachmentAudio::FlypackLoop(false);
    ShowJetpack(false);
    if (Character* c = Character::Instance()) {
        if (engine::CharacterController* controller = c->characterController.get())
            controller->detectCollisions = true;
        // Needed when the flight ends during the rise, while the capsule is still off.
        if (engine::CapsuleCollider* capsule = c->characterCollider.get()) capsule->SetEnabled(true);
    }
    if (InAirCoinsManager* coins = InAirCoinsManager::Instance()) coins->ReleaseCoins();
    if (Game* game = Game::Instance())
        if (CharacterAttachmentCollection* attachments = game->Attachment()) attachments->ResumeAll();
    // Comes last, so listeners find collisions and attachments already restored.
    OnStop.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Field of view

void Flypack::BlendFOV(float baseTarget, bool onlyInFlightStates) {
    Game* game = Game::Instance();
    engine::Camera* camera = game ? game->MainCamera() : nullptr;
    if (!camera) return;
    // One blend at a time: two would both write the camera's field of view in each frame.
    if (fovBlend) StopSequence(fovBlend);
    fovBlend = 0;
    // An inactive object cannot run the sequence, so the view stays as it is.
    if (!gameObject().activeInHierarchy()) return;
    fovBlend = StartSequence(FOVBlend(baseTarget, onlyInFlightStates));
}

engine::Sequence Flypack::FOVBlend(float baseTarget, bool onlyInFlightStates) {
    Game* game = Game::Instance();
    engine::Camera* camera = game ? game->MainCamera() : nullptr;
    if (!camera) co_return;
    engine::Ref<engine::Camera> cameraRef = camera;
    const float from = camera->fieldOfView;
    const float startAt = Now();
    while (true) {
        engine::Camera* cam = cameraRef.get();
        Game* g = Game::Instance();
        if (!cam || !g) co_return;
        // Read each frame, so a window that changes shape during the blend still ends at the right
        // view.
        const float aspect = world().input.aspect();
        Running* running = g->running.get();
        const float plain = CameraView::VerticalFov(running ? running->cameraFOV : 60.f, aspect);
        const bool flightOrRun =
            g->characterState.get() == this || (running && g->characterState.get() == running);
        // Another state has taken over, so the blend gives up and sets the plain running view
        // instead of going on with its target.
        if (onlyInFlightStates && !flightOrRun) {
            cam->fieldOfView = plain;
            co_return;
        }
        // A transition of no length finishes in its first step and does not divide by zero.
        // Otherwise, from 60 to a converted target of 80, half the time gives 70.
        const float t = trasitionTime > 0 ? engine::Clamp01((Now() - startAt) / trasitionTime) : 1.f;
        cam->fieldOfView = engine::Lerp(from, CameraView::VerticalFov(baseTarget, aspect), t);
        if (t >= 1) co_return;
        co_await engine::NextFrame();
    }
}

void Flypack::RevertFOV() {
    Game* game = Game::Instance();
    Running* running = game ? game->running.get() : nullptr;
    float base = running ? running->cameraFOV : 60.f;
    // An active helmet has its own extra field of view, so the landing returns to that one and not
    // to the plain view. High speed is tested first and wins.
    if (Helmet* helmet = Helmet::Instance(); helmet && helmet->isActive && game) {
        if (helmet->IsHighSpeedHelm())
            base += game->highSpeedFOV;
        else if (helmet->IsSpeedHelm())
            base += game->speedFOV;
    }
    BlendFOV(base, true);
}

// ---------------------------------------------------------------------------------------------
// Landing pickups

void Flypack::PlacePickups(float z) {
    // Landing pickups belong to headstarts; a jetpack flight has its coins instead.
    if (!headStart) return;
    float rowZ = z;
    float height = 0;
    // Each level has its own lead before z and sits 5 below its flying height: at level 0 with z
    // 1000 the row lies at 970.
    switch (turboHeadstart) {
        case 0:
            rowZ = z - 30;
            height = flyHeight - 5;
            break;
        case 1:
            rowZ = z - 75;
            height = TurboHeadstart1FlyHeight - 5;
            break;
        case 2:
            rowZ = z - 70;
            height = TurboHeadstart2FlyHeight - 5;
            break;
        default: break;
    }
    // Shared by the three lanes, so a later lane can avoid the indexes already taken.
    std::vector<int> drawn;
    for (std::size_t i = 0; i < turboHeadstartPickups.size(); ++i) {
        engine::GameObject* group = turboHeadstartPickups[i].get();
        if (!group) continue;
        // The three lanes: world x -20, 0 and 20.
        group->transform().SetPosition(engine::Vector3(20.f * float(i) - 20.f, height, rowZ));
        group->SetActive(true);

        // A different pickup in each lane; a group with too few pickups may repeat one.
        const int count = std::min<int>(3, int(pickupLists[i].size()));
        // The group is already placed and active here; without pickups there is nothing to choose.
        if (count == 0) continue;
        // If index 1 is taken and count is 3, the choice is between 0 and 2.
        std::vector<int> free;
        for (int k = 0; k < count; ++k)
            if (std::find(drawn.begin(), drawn.end(), k) == drawn.end()) free.push_back(k);
        int index = 0;
        if (free.empty())
            index = world().random.Range(0, count);
        else
            index = free[world().random.Range(0, int(free.size()))];
        drawn.push_back(index);
        // Goes through the whole list, not just the first three, so pickups beyond them are
        // switched off too and one per lane stays active.
        for (int k = 0; k < int(pickupLists[i].size()); ++k) {
            IPickup* pickup = pickupLists[i][k].get();
            if (!pickup) continue;
            if (k == index)
                pickup->Activate();
            else
                pickup->Deactivate();
        }
    }
}
