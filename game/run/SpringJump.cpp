/*
 * Flies the character along a fixed arc over a set distance, then hands control to the running
 * state. Begin calls StartJump once, then Fly each frame until z reaches endZ, and EndSpring
 * closes the jump; a down swipe reaches EndSpring early through HandleSwipe. If the sequence is
 * dropped midway, RestoreControl undoes what StartJump switched off. The flag ended, shared by
 * these paths, keeps a jump from being closed twice. Coin rows and the landing group are placed at
 * the start and outlive the jump, so a separate sequence, LandingCleanup, clears them once the
 * character is well past.
 */
#include "game/run/SpringJump.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/Trace.h"
#include "game/common/pMath.h"
#include "game/data/Upgrades.h"
#include "game/pickups/CharacterAttachment.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/run/Character.h"
#include "game/run/CharacterCamera.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/track/CoinLineManager.h"
#include "game/track/IPickup.h"
#include "game/track/SpringJumpCoinsManager.h"
#include "game/track/Track.h"

ENGINE_REGISTER_COMPONENT(SpringJump);

namespace {
float Dt() { return engine::Time::deltaTime(); }

engine::GameObject* BlobShadow(Character& c) { return c.gameObject().FindChild("blobShadow"); }

void ShowPogo(bool visible) {
    CharacterAttachment::SetPartVisible(CharacterAttachment::FindCharacterPart("meshPogostick"), visible);
}
}  // namespace

SpringJump* SpringJump::Instance() { return engine::SceneInstance<SpringJump>(); }

SpringJump::SpringJump() {
    // A plain arc until the authored curves are read: up and down, the camera following halfway.
    jumpCurve.curve.AddKey(0, 0, 4, 4);
    // Taken as slopes, 4, 0 and -4 are those of the parabola 4p(1 - p) at p = 0, 0.5 and 1.
    jumpCurve.curve.AddKey(0.5f, 1, 0, 0);
    jumpCurve.curve.AddKey(1, 0, -4, -4);
    // Weight of the moving camera height against the height remembered at the start; the 0 at the
    // end brings the camera back to that remembered height.
    cameraCurve.curve.AddKey(0, 0);
    cameraCurve.curve.AddKey(0.5f, 0.5f);
    cameraCurve.curve.AddKey(1, 0);
    // Weight of the aim: 0 keeps the aim offset the camera had at the start, 1 looks at the
    // character.
    cameraAimFollowCurve.curve.AddKey(0, 0);
    cameraAimFollowCurve.curve.AddKey(1, 1);
}

void SpringJump::Load(const nlohmann::json& d) {
    using engine::JsonRead;
    JsonRead(d, "cameraOffset", cameraOffset);
    JsonRead(d, "cameraAimOffset", cameraAimOffset);
    JsonRead(d, "jumpHeight", jumpHeight);
    JsonRead(d, "jumpDistance", jumpDistance);
    JsonRead(d, "characterChangeTrackLength", characterChangeTrackLength);
    engine::JsonReadCurve(d, "jumpCurve", jumpCurve.curve);
    engine::JsonReadCurve(d, "cameraCurve", cameraCurve.curve);
    engine::JsonReadCurve(d, "cameraAimFollowCurve", cameraAimFollowCurve.curve);
    JsonRead(d, "smoothCameraXDuration", smoothCameraXDuration);
    JsonRead(d, "fadeInPosition", fadeInPosition);
    JsonRead(d, "hangtimePosition", hangtimePosition);
    JsonRead(d, "finalJumpSpeed", finalJumpSpeed);
    JsonRead(d, "rows", rows);
    JsonRead(d, "startRowPosition", startRowPosition);
    JsonRead(d, "endRowPosition", endRowPosition);
    JsonRead(d, "mysteryBoxTemplate", mysteryBoxTemplate);
    // An array in the data replaces the built-in weights completely, so an empty one leaves no
    // weights; without an array the defaults stay.
    if (const nlohmann::json* it = engine::JsonField(d, "weightList"); it && it->is_array()) {
        weightList.clear();
        for (const auto& w : *it) {
            pickupWeight entry;
            JsonRead(w, "pickupName", entry.pickupName);
            std::string type;
            // An entry whose type is missing or unknown is still kept, with the type _notset.
            if (JsonRead(w, "type", type)) {
                if (auto parsed = ParsePropType(type))
                    entry.type = *parsed;
                else
                    engine::Log::Warning("Unknown power-up type in the pogo landing weights: " + type);
            }
            weightList.push_back(std::move(entry));
        }
    }
}

// Builds the landing group once and reuses it for every jump: it is parked far below the track and
// hidden until PlaceLandingPickup moves it. An empty template name leaves mysteryBox null, and the
// jump then runs without a landing pickup.
void SpringJump::Start() {
    if (Game* game = Game::Instance()) {
        stageMenuHandle = game->OnStageMenuSequence.Add([this] { HandleOnStageMenu(); });
        subscribedGame = game;
    }
    if (mysteryBoxTemplate.empty()) return;
    engine::GameObject* group = world().Instantiate(mysteryBoxTemplate);
    if (!group) return;
    group->name = "PogoLandingPickups";
    group->transform().SetPosition(engine::Vector3(0, -200, 0));
    mysteryBox = group;
    list.clear();
    for (engine::Transform* child : group->transform().children())
        if (IPickup* p = child->gameObject().GetComponentInChildren<IPickup>(true)) list.emplace_back(p);
    // Needs the finished list, because it matches the weights against the pickups found in the
    // group.
    BuildWeightedList();
    group->SetActive(false);
}

// Turns weights into repetition: each pickup is entered spawnProbability times, so a uniform draw
// of an index is a weighted draw. With probabilities 3 and 1 the list has four entries and the
// first pickup comes up three times in four. Names must equal the name of the object that carries
// the IPickup; a name without a match adds nothing.
void SpringJump::BuildWeightedList() {
    weightedList.clear();
    for (const auto& entry : weightList) {
        const Upgrade* row = Upgrades::Instance().Find(entry.type);
        if (!row) {
            engine::Log::Warning("No upgrade row for the pogo landing pickup " + entry.pickupName +
                                 ": weight 0");
            continue;
        }
        for (const auto& p : list) {
            IPickup* pickup = p.get();
            if (!pickup || pickup->gameObject().name != entry.pickupName) continue;
            for (int n = 0; n < row->spawnProbability; ++n) weightedList.push_back(p);
        }
    }
}

void SpringJump::OnDestroy() {
    // Unsubscribes from the same Game that Start subscribed to, through a reference that may have
    // become null by now.
    if (Game* game = subscribedGame.get(); game && stageMenuHandle)
        game->OnStageMenuSequence.Remove(stageMenuHandle);
    stageMenuHandle = 0;
}

// Stopping the clean-up also drops its hiding of the group, so the group is hidden here. The coin
// rows are left to ReleaseCoins.
void SpringJump::HandleOnStageMenu() {
    CancelCleanup();
    if (engine::GameObject* group = mysteryBox.get()) group->SetActive(false);
}

// A handle of 0 means no clean-up; LandingCleanup sets it to 0 itself when it finishes.
void SpringJump::CancelCleanup() {
    if (cleanupHandle) StopSequence(cleanupHandle);
    cleanupHandle = 0;
}

bool SpringJump::CleanupPending() const {
    return cleanupHandle != 0 && world().sequences.IsRunning(cleanupHandle);
}

// Leaves ended untouched, so the Abandon guard in Begin still restores collisions, shadow and
// attachments when the state is left. As isActive is already false by then, RestoreControl does
// not fire OnStop a second time.
void SpringJump::Stop() {
    isActive = false;
    OnStop.Invoke();
}

void SpringJump::ReleaseCoins() {
    if (SpringJumpCoinsManager* coins = SpringJumpCoinsManager::Instance()) coins->ReleaseCoins();
}

void SpringJump::HandleSwipe(SwipeDir dir) {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    if (!game || !c) return;
    switch (dir) {
        case SwipeDir::Left:
        case SwipeDir::Right:
            // The lane change lasts as long as it takes to run characterChangeTrackLength: 60
            // units at speed 120 take 0.5 s. The test keeps a standing character from dividing by
            // zero.
            if (game->currentSpeed > 0)
                c->ChangeTrack(dir == SwipeDir::Right ? 1 : -1,
                               characterChangeTrackLength / game->currentSpeed);
            break;
        case SwipeDir::Down:
            if (!isActive) break;
            // The jump is closed before the roll starts, so collisions are back on and the change
            // to running has been requested.
            EndSpring();
            c->Roll();
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The jump

engine::Sequence SpringJump::Begin() {
    // Left before the end (the menu, a death, a jetpack): collisions and flags come back.
    struct Abandon {
        engine::Ref<SpringJump> self;
        // Runs whenever the coroutine frame is destroyed, including while suspended between
        // frames. After a normal end it does nothing, because ended is true.
        ~Abandon() {
            if (SpringJump* s = self.get(); s && !s->ended) s->RestoreControl();
        }
    } abandon{this};

    ended = false;
    if (!StartJump()) {
        // Tells the guard above that there is nothing to restore.
        ended = true;
        co_return;
    }
    while (!ended) {
        Character* c = Character::Instance();
        if (!c || c->z >= endZ) break;
        Fly();
        if (ended) co_return;  // a down swipe ended the jump during this step
        co_await engine::NextFrame();
    }
    // Reached at endZ or when the character is gone; EndSpring copes with a null character.
    if (!ended) EndSpring();
}

bool SpringJump::StartJump() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    if (!game || !c) {
        engine::Log::Error("The pogo stick needs the run controller and the character");
        return false;
    }
    // The speed is fixed here for the whole flight; the level speed stands in when the character
    // is not moving.
    speed = game->currentSpeed > 0 ? game->currentSpeed : game->currentLevelSpeed;
    // Written as negations so that NaN is refused too. Past this point jumpDistance is a valid
    // divisor for PlaceRows and Fly, and nothing has been switched off yet, so a refusal needs no
    // undoing.
    if (!(speed > 0) || !(jumpDistance > 0)) {
        engine::Log::Warning("Pogo jump refused: no speed or no distance");
        if (Running* running = game->running.get()) game->ChangeState(running);
        return false;
    }
    // The clean-up of an earlier jump would release this jump's rows: it is dropped.
    CancelCleanup();

    isActive = true;
    reachedHangtime = false;
    if (CoinLineManager* lines = CoinLineManager::Instance()) lines->ToggleLines(true);
    if (engine::GameObject* shadow = BlobShadow(*c)) shadow->SetActive(false);
    ShowPogo(true);
    c->inAirJump = false;
    c->IsGrounded = false;
    GameStats& stats = GameStats::Instance();
    ++stats.pickedUpPowerups;
    Powerup = stats.RegisterPowerup(powerType);
    // Paired with ResumeAll, which both EndSpring and RestoreControl call. The shadow, the pogo
    // mesh and the collision flag follow the same rule: whatever is switched here must be switched
    // back in both.
    if (CharacterAttachmentCollection* attachments = game->Attachment()) attachments->PauseInFlypackMode();
    if (c->IsStumbling()) c->StopStumble();
    if (engine::CharacterController* controller = c->characterController.get())
        controller->detectCollisions = false;
    OnStart.Invoke();

    startPosition = c->transform().position();
    startZ = c->z;
    endZ = c->z + jumpDistance;
    // Started now rather than at the landing, so the rows and the group are cleared even if the
    // jump is cut short.
    cleanupHandle = StartSequence(LandingCleanup(endZ));

    CharacterCamera* camera = CharacterCamera::Instance();
    const engine::Vector3 cameraPosition = camera ? camera->position : startPosition + cameraOffset;
    const engine::Vector3 cameraTarget = camera ? camera->target : startPosition;
    // The camera's present position and aim are the starting points of the blends in Fly, which
    // keeps the view from jumping on the first frame.
    rememberedCameraPosition = cameraPosition;
    rememberedPositionToTarget = cameraPosition - cameraTarget;
    startCameraOffset = cameraPosition - startPosition;
    cameraX = SmoothDampFloat(cameraPosition.x, smoothCameraXDuration);

    PlaceRows();
    PlaceLandingPickup();
    if (Trace::On())
        Trace::Write("powerup", {{"kind", "springJump"}, {"state", "start"}, {"z", c->z}, {"endZ", endZ}});
    return true;
}

// Spaces the rows evenly and lifts each by the curve at the same fraction of the distance that Fly
// uses, so they follow the arc. Both bounds are exclusive: with distance 800, 5 rows, start 1 and
// end 4, i is 2 and 3, giving rows 320 and 480 ahead at curve points 0.4 and 0.6. Equal bounds
// place none.
void SpringJump::PlaceRows() {
    SpringJumpCoinsManager* coins = SpringJumpCoinsManager::Instance();
    Character* c = Character::Instance();
    if (!coins || !c || rows <= 0) return;
    const float section = jumpDistance / float(rows);
    for (int i = startRowPosition + 1; i < endRowPosition; ++i)
        coins->placeRow(c->z + float(i) * section,
                        jumpCurve.curve.Evaluate(float(i) / float(rows)) * jumpHeight);
}

void SpringJump::PlaceLandingPickup() {
    // Drawn before the guards, so the random sequence advances by one even when no pickup is
    // shown.
    const int lane = world().random.Range(0, 3);
    const float x = lane == 0 ? -20.f : (lane == 1 ? 0.f : 20.f);
    engine::GameObject* group = mysteryBox.get();
    if (!group || !willShowPickup) return;
    // The group waits 20 units beyond the end of the arc, at the arc's final height.
    group->transform().SetPosition(engine::Vector3(x, jumpCurve.curve.Evaluate(1) * jumpHeight, endZ + 20));
    group->SetActive(true);
    // Without weights the pickups in the group keep the state they had.
    if (weightedList.empty()) return;
    IPickup* chosen = weightedList[world().random.Range(0, int(weightedList.size()))].get();
    for (const auto& p : list) {
        IPickup* pickup = p.get();
        if (!pickup) continue;
        // Leaves only the drawn pickup active; LandingCleanup activates the others again.
        if (pickup == chosen)
            pickup->Activate();
        else
            pickup->Deactivate();
    }
}

void SpringJump::Fly() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    Track* track = Track::Instance();
    if (!game || !c) return;
    // Controls come first because a down swipe can run EndSpring inside this call; the check after
    // it stops the flight from moving a character that already belongs to the running state.
    game->HandleControls();
    if (ended) return;
    c->z += speed * Dt();

    // Progress along the jump: starting at z 100 with distance 800, z 500 gives 0.5. The last step
    // can carry it slightly past 1, since Begin tests endZ before the move.
    const float p = (c->z - startZ) / jumpDistance;
    engine::Vector3 pivot = (track ? track->GetPosition(c->x, c->z) : engine::Vector3(c->x, 0, c->z)) +
                            engine::Vector3(0, jumpCurve.curve.Evaluate(p) * jumpHeight, 0);
    // Blends from the starting height into the arc, so a jump begun above the track does not snap
    // down. With fadeInPosition 0.1, p = 0.05 is halfway; a value of 0 skips the blend and its
    // division.
    if (p <= fadeInPosition && fadeInPosition > 0)
        pivot.y = engine::Lerp(startPosition.y, pivot.y, p / fadeInPosition);
    // The flag makes the event fire once per jump.
    if (!reachedHangtime && p > hangtimePosition) {
        reachedHangtime = true;
        OnHangtime.Invoke();
    }
    c->transform().SetPosition(pivot);

    // The camera follows only three quarters of the sideways movement: a character at x 20 draws
    // it towards 15.
    cameraX.target = 0.75f * c->transform().position().x;
    const float fx = cameraX.Update(Dt());
    const engine::Vector3 offset = engine::Lerp(startCameraOffset, cameraOffset, pMath::SmoothStep(0, 1, p));
    const engine::Vector3 endPosition = engine::Vector3(fx, pivot.y, c->z) + offset;
    engine::Vector3 position(
        endPosition.x, engine::Lerp(rememberedCameraPosition.y, endPosition.y, cameraCurve.curve.Evaluate(p)),
        endPosition.z);
    // Drops the sideways part of the offset, so position and aim share the damped x and the view
    // stays straight ahead.
    position.x = fx;
    engine::Vector3 target = engine::Lerp(position - rememberedPositionToTarget,
                                          c->transform().position() + engine::Vector3(0, cameraAimOffset, 0),
                                          cameraAimFollowCurve.curve.Evaluate(p));
    target.x = fx;
    if (CharacterCamera* camera = CharacterCamera::Instance()) {
        camera->position = position;
        camera->target = target;
    }
    // Done after z has advanced, so the distance and the track laid ahead match the new position.
    game->UpdateMeters();
    game->LayTrackChunks();
}

void SpringJump::EndSpring() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    // Set before ChangeState: should that call drop the sequence, the guard must find the jump
    // closed and not restore it again.
    ended = true;
    isActive = false;
    // Held back while more spring jumps are left, so listeners hear of the stop only after the
    // last one.
    if (game && game->springJumpsLeft == 0) OnStop.Invoke();
    if (c) {
        if (engine::CharacterController* controller = c->characterController.get())
            controller->detectCollisions = true;
        if (engine::GameObject* shadow = BlobShadow(*c)) shadow->SetActive(true);
    }
    ShowPogo(false);
    if (game) {
        if (Running* running = game->running.get()) {
            // Set before the state change so that Running finds it when it begins and blends the
            // camera down.
            running->transitionFromPogostick = true;
            game->ChangeState(running);
        }
    }
    Helmet* helmet = Helmet::Instance();
    const bool gliding = helmet && helmet->isActive && helmet->IsGlider();
    // Gives a last hop off the stick; an active glider helmet keeps its own vertical speed.
    if (c && !gliding) c->verticalSpeed = c->CalculateJumpVerticalSpeed(finalJumpSpeed);
    if (game)
        if (CharacterAttachmentCollection* attachments = game->Attachment()) attachments->ResumeAll();
    reachedHangtime = false;
    if (Trace::On() && c) Trace::Write("powerup", {{"kind", "springJump"}, {"state", "end"}, {"z", c->z}});
}

// The way out when something else ended the jump: it switches things back but requests no state
// and sets no vertical speed, unlike EndSpring.
void SpringJump::RestoreControl() {
    // Read before it is cleared, so OnStop fires only if Stop has not already done so.
    const bool wasActive = isActive;
    ended = true;
    isActive = false;
    reachedHangtime = false;
    if (Character* c = Character::Instance()) {
        if (engine::CharacterController* controller = c->characterController.get())
            controller->detectCollisions = true;
        if (engine::GameObject* shadow = BlobShadow(*c)) shadow->SetActive(true);
    }
    ShowPogo(false);
    if (Game* game = Game::Instance())
        if (CharacterAttachmentCollection* attachments = game->Attachment()) attachments->ResumeAll();
    if (wasActive) OnStop.Invoke();
}

engine::Sequence SpringJump::LandingCleanup(float z) {
    while (true) {
        Character* c = Character::Instance();
        // Waits until the character is 100 units past the end, which puts the landing group, at 20
        // past it, 80 units behind. A missing character ends the wait at once.
        if (!c || c->z >= z + 100) break;
        co_await engine::NextFrame();
    }
    if (SpringJumpCoinsManager* coins = SpringJumpCoinsManager::Instance()) coins->ReleaseCoins();
    if (engine::GameObject* group = mysteryBox.get()) {
        group->SetActive(false);
        // Undoes the selection made by PlaceLandingPickup, so the whole group is active again for
        // the next jump.
        for (const auto& p : list)
            if (IPickup* pickup = p.get()) pickup->Activate();
    }
    cleanupHandle = 0;
}
