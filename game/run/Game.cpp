/*
 * Runs a play session as one replaceable coroutine, currentThread, which Update steps once a
 * frame. It passes from the menu through the intro to a movement state's Begin and, after a crash,
 * to the fall and the revive offer. characterState names the live movement state and is null in
 * the menu, the intro and death, so swipes and hits arriving then find nothing to act on. Side
 * jobs such as helmet ramps, stumble deaths and rewards run beside the thread through
 * StartSequence. Awake has to collect the partners and base speeds before Start sets the menu
 * going.
 */
#include "game/run/Game.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/Settings.h"
#include "game/app/Trace.h"
#include "game/audio/SoundManager.h"
#include "game/common/myTween.h"
#include "game/data/Characters.h"
#include "game/data/TasksManager.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/SpawnUpgradeManager.h"
#include "game/pickups/SuperShoes.h"
#include "game/platform/OlvarSdk.h"
#include "game/platform/OlvarSdkListener.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/rewards/Revive.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/CameraView.h"
#include "game/run/CharacterCamera.h"
#include "game/run/CharacterLook.h"
#include "game/run/CharacterState.h"
#include "game/run/Flypack.h"
#include "game/run/Running.h"
#include "game/run/SpringJump.h"
#include "game/run/TopMenuAnimations.h"
#include "game/scoring/GameStats.h"
#include "game/track/InitAssets.h"
#include "game/track/MovingCoin.h"
#include "game/track/MovingTrain.h"
#include "game/track/Track.h"
#include "game/track/TrackPieceController.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(Game);

namespace {

// How far the menu stage's camera looks down (degrees). Steep enough that the whole runner stands in
// the middle of the picture, between the menu's button columns and above its PLAY button, in the
// view windows from 3:4 to 21:9 share; a flatter look puts the runner's legs below the picture.
constexpr float kMenuStageTilt = 34.f;

// Kept as a service of the current world and handed out by reference through the accessors below,
// so callers can both read and write the values and subscribe to the events.
struct GameStatics {
    engine::Ref<engine::CharacterController> characterController;
    bool HasLoaded = false;
    engine::Event<> OnGameEnded;
    engine::Event<> OnGameStarted;
    engine::Event<> OnMenuScreenShown;
    bool IsTestChar = false;
    int preCharacter = 0;
    int preCharacterSkin = 0;
    bool coinandkey = true;
};

GameStatics& Statics() { return engine::World::Current().Service<GameStatics>(); }

// The run's own clock reads keep the double precision of the world clock: a run's duration is a
// difference of two large times.
double Now() { return engine::World::Current().clock.time; }

void ReadSpeedInfo(const nlohmann::json& data, const char* key, Game::SpeedInfo& info) {
    // The key is tested first because operator[] on a const json object is undefined for an absent
    // key. A missing block leaves info as it was.
    if (!data.is_object() || !data.contains(key)) return;
    const nlohmann::json& j = data[key];
    engine::JsonRead(j, "min", info.min);
    engine::JsonRead(j, "max", info.max);
    engine::JsonRead(j, "rampUpDuration", info.rampUpDuration);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Statics and look-ups

Game* Game::Instance() { return engine::SceneInstance<Game>(); }

// Cached after the first successful search: the character's own object is tried first, then the
// whole world. The world is tested before Statics(), which needs a current one. The result can
// still be null, so callers such as SwitchToDie check it.
engine::CharacterController* Game::Charactercontroller() {
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    GameStatics& s = Statics();
    if (!s.characterController) {
        if (Character* c = Character::Instance())
            s.characterController = c->gameObject().GetComponent<engine::CharacterController>();
        if (!s.characterController)
            s.characterController = w->FindObjectOfType<engine::CharacterController>(true);
    }
    return s.characterController.get();
}

bool& Game::HasLoaded() { return Statics().HasLoaded; }
engine::Event<>& Game::OnGameEnded() { return Statics().OnGameEnded; }
engine::Event<>& Game::OnGameStarted() { return Statics().OnGameStarted; }
engine::Event<>& Game::OnMenuScreenShown() { return Statics().OnMenuScreenShown; }
bool& Game::IsTestChar() { return Statics().IsTestChar; }
int& Game::preCharacter() { return Statics().preCharacter; }
int& Game::preCharacterSkin() { return Statics().preCharacterSkin; }
bool& Game::coinandkey() { return Statics().coinandkey; }

// originalSpeed is a pointer to this object's own speed, not a copy, so values that Load writes
// into speed show through it.
Game::Game() : originalSpeed(&speed) {}

Game::~Game() = default;

void Game::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "distancePerMeter", distancePerMeter);
    // The nested object gets its own presence test, since reading an absent key from const json is
    // undefined.
    if (data.contains("swipe")) engine::JsonRead(data["swipe"], "distanceMin", swipe.distanceMin);
    ReadSpeedInfo(data, "speed", speed);
    ReadSpeedInfo(data, "highSpeedInfo", highSpeedInfo);
    ReadSpeedInfo(data, "hotrodSpeedInfo", hotrodSpeedInfo);
    engine::JsonRead(data, "highSpeedFOV", highSpeedFOV);
    engine::JsonRead(data, "speedFOV", speedFOV);
    engine::JsonRead(data, "trasitionTime", trasitionTime);
    engine::JsonRead(data, "backToCheckpointDelayTime", backToCheckpointDelayTime);
    engine::JsonRead(data, "backToCheckpointZoomTime", backToCheckpointZoomTime);
    engine::JsonRead(data, "springLevel", springLevel);
    engine::JsonRead(data, "DieSound", DieSound);
    engine::JsonRead(data, "waitTimeBeforeScreen", waitTimeBeforeScreen);
    engine::JsonRead(data, "doubleTapDelay", doubleTapDelay);
}

void Game::Awake() {
    // The track's jump arcs and trains listen while their pieces are in play: room for all of them.
    constexpr std::size_t kListenersAhead = 128;
    OnSpeedChanged.Reserve(kListenersAhead);
    OnPauseChange.Reserve(kListenersAhead);
    originalSpeed = &speed;
    // A working copy: the helmet ramps change currentSpeedInfo while speed stays the base that
    // they blend from and return to.
    currentSpeedInfo = speed;
    HasLoaded() = true;
    character = Character::Instance();
    if (Character* c = character.get()) {
        // Has to come before the reads below, which take the model and the rendering partner from
        // the character.
        c->Initialize();
        if (engine::GameObject* model = c->characterModel.get())
            characterAnimation = model->GetComponentInChildren<engine::Animation>(true);
        if (!characterAnimation)
            characterAnimation = c->gameObject().GetComponentInChildren<engine::Animation>(true);
        characterRendering = c->characterRendering;
        _stumbleHandle = c->OnStumble.Add([this](Character::StumbleType t, Character::StumbleHorizontalHit h,
                                                 Character::StumbleVerticalHit v,
                                                 const std::string& name) { OnStumble(t, h, v, name); });
        _criticalHandle = c->OnCriticalHit.Add([this](Character::CriticalHitType t) { OnCriticalHit(t); });
    }
    track = Track::Instance();
    // The flat stand-in ground of the scene is only for a scene without a track.
    if (track)
        if (engine::GameObject* flat = world().Find("FlatGround")) flat->SetActive(false);
    if (Track* t = track.get()) topMenu = t->gameObject().GetComponentInChildren<TopMenuAnimations>(true);
    if (!topMenu) topMenu = world().FindObjectOfType<TopMenuAnimations>(true);
    if (TopMenuAnimations* m = topMenu.get()) m->SetEnabled(false);
    characterCamera = CharacterCamera::Instance();
    running = Running::Instance();
    flypack = Flypack::Instance();
    springJump = SpringJump::Instance();
    attachment = std::make_unique<CharacterAttachmentCollection>(world());
    // At time zero the ramp gives the minimum speed, or the maximum when no ramp duration is set.
    currentLevelSpeed = Speed(0, currentSpeedInfo);
    stats = &GameStats::Instance();
    awakeDone = true;
}

void Game::OnEnable() {
    // The ad listener lives as long as the component is enabled; OnDisable removes it by this
    // handle and then zeroes the handle.
    _adHandle = OlvarSdkListener::OnAdEvent().Add(
        [this](AdEventType t, int id, const std::string&) { HandleAdEvent(t, id); });
}

void Game::OnDisable() {
    OlvarSdkListener::OnAdEvent().Remove(_adHandle);
    _adHandle = 0;
}

// Prefers the camera of the follow rig and falls back to the scene's main camera. The result may
// be null, which callers handle by skipping their field of view work.
engine::Camera* Game::MainCamera() const {
    if (CharacterCamera* cc = characterCamera.get())
        if (engine::Camera* cam = cc->camera()) return cam;
    return engine::Camera::Main();
}

void Game::KeepFieldOfViewOnResize() {
    // A resized window (or F11) keeps the base value the camera shows, under the new aspect.
    const float aspect = Aspect();
    // A stored aspect of zero or less means that none has been recorded yet, so the first call
    // just stores one. Afterwards the shown angle is turned back into its base value with the old
    // aspect and converted again with the new one.
    if (_viewAspect > 0 && aspect != _viewAspect)
        if (engine::Camera* cam = MainCamera())
            cam->fieldOfView =
                CameraView::VerticalFov(CameraView::BaseFov(cam->fieldOfView, _viewAspect), aspect);
    _viewAspect = aspect;
}

// An input aspect of zero or less, as with a window without a usable size, becomes 1 so that the
// field of view conversions never receive it.
float Game::Aspect() const {
    const float a = world().input.aspect();
    return a > 0 ? a : 1.f;
}

namespace {
// The clips may sit on the camera's parent or on the camera object itself; the parent wins.
// Returns null when neither has an Animation, and the callers then skip the camera move.
engine::Animation* RigAnimation(CharacterCamera* cc) {
    if (!cc) return nullptr;
    engine::Transform* parent = cc->transform().parent();
    if (parent)
        if (auto* anim = parent->gameObject().GetComponent<engine::Animation>()) return anim;
    return cc->gameObject().GetComponent<engine::Animation>();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The frame

void Game::Start() {
    // The track is reset before the intro thread starts. Stepping at once shows the main menu
    // during Start, while the TopMenu thread that GameIntro requests gets its first step in the
    // next Update.
    if (Track* t = track.get()) t->Restart();
    currentThread = GameIntro();
    StepThread();
}

// A step may ask for a different thread, as Intro does when it hands over to the running state.
// Overwriting currentThread at that point would replace the coroutine that is still executing, so
// the request waits in _pendingThread and is moved in after Step returns. The new thread is first
// stepped in the next frame.
void Game::StepThread() {
    _steppingThread = true;
    currentThread.Step();
    _steppingThread = false;
    if (_pendingThread) {
        currentThread = std::move(*_pendingThread);
        _pendingThread.reset();
    }
}

// Inside a step the request is parked, and a second request in the same step replaces the first,
// so the last one wins. Outside a step the old thread is dropped immediately.
void Game::SetThread(engine::Sequence thread) {
    if (_steppingThread)
        _pendingThread.emplace(std::move(thread));
    else
        currentThread = std::move(thread);
}

void Game::Update() {
    const engine::Input& in = world().input;
    const float dt = engine::Time::deltaTime();
    if (Settings::debugRewardKeys() && in.GetKeyUp(kDebugRewardKey))
        StartSequence(DelayedReward("viewcoins"));
    // Adds up frame time while a run is on, separately from startTime, which is shifted by
    // purchases and the tutorial.
    if (IsInGame.Value()) elapsedGameTime += dt;
    const bool purchaseRunning = SaveMeManager::Instance().IS_PURCHASE_RUNNING_INGAME;
    const Track* t = track.get();
    // Moving both start times along with the clock freezes the run's duration and its speed ramp.
    // With a start of 100 and a clock of 130, 30 seconds have passed; after 5 more seconds of
    // purchase the values are 105 and 135, still 30. currentLevelSpeed keeps its last value
    // meanwhile.
    if (purchaseRunning || (t && t->IsRunningOnTutorialTrack)) {
        startTime += dt;
        internalStartTime += dt;
    } else {
        currentLevelSpeed = Speed(Now() - internalStartTime, currentSpeedInfo);
    }
    // Done before the thread steps: a field of view that the thread computes for the new aspect
    // would otherwise be taken for an old one and converted a second time.
    KeepFieldOfViewOnResize();
    StepThread();
    // Attachments are not updated without a live state, which is why TopMenu and Intro call Update
    // themselves right after halting them.
    if (characterState && attachment) attachment->Update();
    if (stats) stats->UpdatePowerupTimes(dt);
    // The score follows the metres gained: the in-run display (IngameScreen) adds them once a frame.
    // The back key (Escape) goes through the screen controller, which asks to leave only when no
    // screen takes it; the home key always asks.
    if (in.GetKeyDown(engine::Key::Home)) OlvarSdk::Instance().OnExit();
    TraceFrame();
}

// The highest maximum among the normal speed and both helmet speeds, whichever of them is in use
// now.
float Game::TopSpeed() const { return std::max({speed.max, highSpeedInfo.max, hotrodSpeedInfo.max}); }

// Linear ramp from info.min to info.max. The ramp's length is taken from the base speed for every
// info, so a helmet's speeds follow the same progress through the run. With 100 to 200 over 50
// seconds, t = 25 gives 150. From the end of the ramp on the result is info.max, and a duration of
// zero returns the same before it could divide.
float Game::Speed(float t, const SpeedInfo& info) const {
    if (speed.rampUpDuration <= 0 || t >= speed.rampUpDuration) return info.max;
    return info.min + (info.max - info.min) * t / speed.rampUpDuration;
}

// ---------------------------------------------------------------------------------------------
// States of play

void Game::ChangeState(::CharacterState* state) {
    // Switches to a state and lets its Begin become the thread. With null, the state is cleared
    // but the present thread is left in place; the other overload is the one that replaces both.
    characterState = state;
    FollowWithCamera(state);
    if (state) SetThread(state->Begin());
}

// For phases without a movement state: the menu and death pass null together with their own
// sequence.
void Game::ChangeState(::CharacterState* state, engine::Sequence thread) {
    characterState = state;
    FollowWithCamera(state);
    SetThread(std::move(thread));
}

void Game::FollowWithCamera(const ::CharacterState* state) {
    // Every movement state places the follow camera, which the menu stage turns off: a flight that
    // begins before the running state's first step (a granted one) must find it on as well.
    if (!state) return;
    if (CharacterCamera* cc = characterCamera.get()) cc->SetEnabled(true);
}

// The null test matters because characterState is itself null between states; without it a scene
// that lacks a flypack would count as flying in the menu.
bool Game::IsStateActive(const ::CharacterState* state) const {
    return state && characterState.get() == state;
}

engine::Sequence Game::GameIntro() {
    if (UIScreenController* ui = UIScreenController::Instance()) ui->ShowMainMenu();
    // Requested from inside a step, so TopMenu is parked and takes over when the co_await below
    // gives control back. That co_await is also what makes this function a coroutine.
    ChangeState(nullptr, TopMenu());
    co_await engine::NextFrame();
}

void Game::StartTopMenu() {
    characterState = nullptr;
    SetThread(TopMenu());
}

// Sets the flags first, then clears what is left of the last run (track pieces, attachments,
// power-ups) before the stage is built, and raises OnMenuScreenShown when the stage is ready. It
// waits for nothing, so the whole change happens in one step.
engine::Sequence Game::TopMenu() {
    IsInGame = false;
    IsInTopMenu = true;
    PlayLoop(/*ingame*/ true, /*stop*/ true);
    if (Track* t = track.get()) t->DeactivateTrackPieces();
    if (attachment) {
        attachment->HaltAllQuietly();
        // Update skips attachments while no state is live, so the halt is carried through here.
        attachment->Update();
    }
    if (stats) stats->ClearPowerups();
    StageMenuSequence();
    if (engine::Animation* rig = RigAnimation(characterCamera.get()); rig && rig->HasClip("menuIdle"))
        rig->CrossFade("menuIdle", 0.1f);
    OnMenuScreenShown().Invoke();
    co_await engine::NextFrame();
}

// Looks up the profile's character. An unknown one, or none, is replaced in the profile by the
// default with a warning, so the next call finds a valid entry. The returned row can still be null
// if the table has no default, and callers test for that.
const Characters::Model* Game::CurrentCharacterRow() {
    PlayerInfo& profile = PlayerInfo::Instance();
    Characters& characters = Characters::Instance();
    const auto type = Characters::CharacterType(profile.currentCharacter());
    if (const Characters::Model* row = characters.Find(type); row && type != Characters::CharacterType::none)
        return row;
    engine::Log::Warning("Unknown character " + std::to_string(profile.currentCharacter()) +
                         " in the profile; running with the default character.");
    profile.SetCurrentCharacter(int(Characters::kDefaultCharacter));
    return characters.Find(Characters::kDefaultCharacter);
}

void Game::DressCharacter(const std::string& modelName, int outfit) {
    Character* c = character.get();
    engine::GameObject* model = c ? c->characterModel.get() : nullptr;
    // An empty name means that no character row was found; the model then keeps the look it has.
    if (!model || modelName.empty()) return;
    if (const auto look = CharacterLook::Load(modelName)) look->Apply(*model, outfit);
}

void Game::StageMenuSequence() {
    Character* c = character.get();
    if (const Characters::Model* row = CurrentCharacterRow())
        DressCharacter(row->modelName, PlayerInfo::Instance().currentThemeIndex());
    if (c) {
        // Stopped before the placing below, so that no sequence left from the run goes on moving
        // the character off the stage.
        c->StopAllSequences();
        c->StandOnMenuStage(engine::Vector3(0, 0.68f, 0));
        if (engine::GameObject* model = c->characterModel.get())
            characterAnimation = model->GetComponentInChildren<engine::Animation>(true);
    }
    if (TopMenuAnimations* m = topMenu.get()) m->StartPlayIdleRummagesAnimation();
    if (CharacterCamera* cc = characterCamera.get()) cc->SetEnabled(false);
    if (engine::Camera* cam = MainCamera()) {
        cam->fieldOfView = CameraView::VerticalFov(43.f, Aspect());
        // The camera pose is the character's position plus the running camera's offset. For a
        // character at (0, 0.68, 0) and the fallback offset (0, 33, -33) the camera stands at (0,
        // 33.68, -33). Without a character the origin serves as the base.
        const engine::Vector3 base = c ? c->transform().position() : engine::Vector3(0);
        const engine::Vector3 offset = running ? running->cameraOffset : engine::Vector3(0, 33, -33);
        cam->transform().SetPosition(base + offset);
        cam->transform().SetLocalRotation(engine::EulerDegrees(engine::Vector3(kMenuStageTilt, 0, 0)));
        // The follow camera, switched off above, gets the same pose: its position, and a target 10
        // units ahead along the view. This needs the rotation set just before, since forward()
        // depends on it. When a movement state switches the camera on again, it starts from the
        // picture the menu showed.
        if (CharacterCamera* cc = characterCamera.get()) {
            cc->position = base + offset;
            cc->target = base + offset + cam->transform().forward() * 10.f;
        }
    }
    OnStageMenuSequence.Invoke();
    if (attachment) {
        if (Helmet* h = attachment->Helmet()) h->EndCooldown();
    }
    StopSuperShoesForMenu();
    if (Flypack* f = flypack.get()) f->ResetTurboHeadstart();
    if (stats) {
        stats->ClearPowerups();
        // Die sets this pause and Revive lifts it; after a death without a revive it is lifted
        // here.
        stats->PAUSEPOWERUPS = false;
    }
}

// Entry point from the menu. The look is applied, the flags are switched and the start loop is
// chosen before Intro becomes the thread. OnGameStarted is raised before Intro's first step, so
// its listeners run ahead of the resets that Intro makes to stats, speeds and track.
void Game::StartNewRun(bool /*duel*/) {
    runStartTime = world().clock.UtcNow();
    PlayerInfo& profile = PlayerInfo::Instance();
    const Characters::Model* row = CurrentCharacterRow();
    startCharacterName = row ? row->modelName : std::string();
    startCharacterTheme = profile.currentThemeIndex();
    DressCharacter(startCharacterName, startCharacterTheme);
    // If this flag stayed set from an earlier run, Update would keep pushing the start times
    // forward and the speed would never ramp up.
    SaveMeManager::Instance().IS_PURCHASE_RUNNING_INGAME = false;
    IsInTopMenu = false;
    IsInGame = true;
    PlayStartClip();
    characterState = nullptr;
    SetThread(Intro());
    OnGameStarted().Invoke();
    if (stats) stats->SetCharacterDayEventActivated(false);
}

engine::Sequence Game::Intro() {
    // Cleared here and once more after the opening clip, so whatever is counted while the
    // character is still running in does not reach the run's result.
    if (stats) stats->Reset();
    if (attachment) {
        attachment->HaltAll();
        // No state is live during the intro, so Update would not carry the halt through.
        attachment->Update();
    }
    PlayLoop(/*ingame*/ true, /*stop*/ false);
    isDead = false;
    ingameTouchDetection = true;
    // A helmet ramp cut short by the end of the last run must not carry over into this one.
    speed = *originalSpeed;
    currentSpeedInfo = speed;
    currentLevelSpeed = Speed(0, currentSpeedInfo);
    // startTime measures the run's duration and internalStartTime drives the speed ramp. Both
    // begin before the opening clip, so its length counts towards each of them.
    startTime = internalStartTime = Now();
    if (Character* c = character.get()) c->Restart();
    SpawnUpgradeManager::Instance().Restart();
    if (Track* t = track.get()) {
        t->Restart();
        t->LayTrackPieces(0);
    }
    if (engine::Animation* rig = RigAnimation(characterCamera.get()); rig && rig->HasClip("startPan")) {
        // Plays the camera pan a fifth faster than authored: a clip of 1.2 seconds takes 1 second.
        rig->GetState("startPan")->speed = 1.2f;
        rig->CrossFade("startPan", 0.2f);
    }
    if (TopMenuAnimations* m = topMenu.get()) m->StopPlayIdleRummagesAnimation();
    InitAssets::SetSceneFogRate(1);
    OnIntroRun.Invoke();

    // The wait lasts as long as the character's opening clip, or 1 second when there is no such
    // clip.
    float length = 1.f;
    if (engine::Animation* anim = characterAnimation.get())
        if (const engine::Animation::State* clip = anim->GetState("introRun")) length = clip->length;
    const float start = Now();
    engine::Camera* cam = MainCamera();
    // The loop below spans many frames, and the camera may be destroyed in between. The reference
    // is asked anew each frame, while the raw pointer is used just up to the first wait.
    const engine::Ref<engine::Camera> camRef(cam);
    const float fovStart = cam ? cam->fieldOfView : 0.f;
    const float fovEnd = CameraView::VerticalFov(running ? running->cameraFOV : 60.f, Aspect());
    while (Now() < start + length) {
        // The blend depends on seconds passed, not on the clip's length: after 1 second it stands
        // at 0.75. The assignment after the loop sets the exact end value.
        if (engine::Camera* c = camRef.get())
            c->fieldOfView = engine::Lerp(fovStart, fovEnd, (Now() - start) * 0.75f);
        co_await engine::NextFrame();
    }
    if (engine::Camera* c = camRef.get()) c->fieldOfView = fovEnd;
    if (stats) stats->Reset();
    TrackPieceController::Shared().IsOtherPiece = false;
    // Every run but the tutorial's offers the boosters the player holds.
    const PlayerInfo& holder = PlayerInfo::Instance();
    const Track* laid = track.get();
    isReadyForSlideinPowerups =
        !(laid && laid->IsRunningOnTutorialTrack) && (holder.GetUpgradeAmount(PropType::headstart2000) >= 1 ||
                                                      holder.GetUpgradeAmount(PropType::scorebooster) >= 1);
    // Called inside a step, so the running state's thread is parked until the co_await below
    // returns; the line in between still runs as part of the intro.
    ChangeState(running.get());
    UIScreenController::isGetBtnPressed() = false;
    co_await engine::NextFrame();
}

// Pausing works through the time scale, the touch flag and _paused, which makes HandleControls
// ignore touches. Listeners are told last, when all three already hold the new value.
void Game::TriggerPause(bool pauseGame) {
    _paused = pauseGame;
    ingameTouchDetection = !pauseGame;
    engine::Time::SetTimeScale(pauseGame ? 0.f : 1.f);
    OnPauseChange.Invoke(pauseGame);
}

// ---------------------------------------------------------------------------------------------
// Touch handling

bool Game::TouchEnded() const {
    const engine::Input& in = world().input;
    if (in.touchCount() == 0) return false;
    const auto phase = in.GetTouch(0).phase;
    return phase == engine::Touch::Phase::Ended || phase == engine::Touch::Phase::Canceled;
}

// Reads the first finger and turns it into a swipe, a double tap or a recorded single tap. A swipe
// is reported as soon as it is long enough, without waiting for the finger to lift, and at most
// once per touch.
void Game::HandleControls() {
    const float dt = engine::Time::deltaTime();
    // The time left for a second tap. The first tap sets 0.25 seconds; with calls 0.02 seconds
    // apart it is used up after 13 of them, and the next call forgets the tap.
    if (doubleTapDelay > 0) {
        doubleTapDelay -= dt;
    } else {
        doubleTapDelay = 0;
        touchCount = 0;
    }
    const engine::Input& in = world().input;
    if (_paused || in.touchCount() == 0) return;
    const engine::Touch& touch = in.GetTouch(0);
    const engine::Vector3 position(touch.position.x, touch.position.y, 0);
    using Phase = engine::Touch::Phase;

    if (touch.phase == Phase::Began) {
        // Start and end are equal at first, so a finger that never moves measures a distance of
        // zero and counts as a tap.
        currentSwipe = Swipe{position, position, Now(), Now()};
        if (touchCount == 0) {
            touchCount = 1;
            doubleTapDelay = 0.25f;
        } else if (++touchCount == 2) {
            // Cleared, so a third quick tap opens a new pair instead of making another double tap
            // with the second.
            touchCount = 0;
            // The gesture may arrive between states (intro, death): only a live state answers it.
            if (::CharacterState* s = characterState.get()) s->HandleDoubleTap();
        }
    }
    if (touch.phase == Phase::Moved) {
        delta += touch.deltaPosition;
        // The drift is compared as a squared length, so a sum beyond about 0.32 already cancels
        // the tap count: a finger on the move is not tapping.
        if (glm::dot(delta, delta) > 0.1f) touchCount = 0;
    }
    const bool endedOrCanceled = touch.phase == Phase::Ended || touch.phase == Phase::Canceled;
    // The closing event is measured too, so a flick so fast that it never reports a Moved phase
    // still gives a swipe.
    if ((touch.phase == Phase::Moved || endedOrCanceled) && currentSwipe) {
        if (touch.phase == Phase::Ended) delta = engine::Vector2(0);
        currentSwipe->endTime = Now();
        currentSwipe->end = position;
        const SwipeDir direction = AnalyzeSwipe(*currentSwipe);
        if (direction != SwipeDir::None) {
            if (::CharacterState* s = characterState.get()) s->HandleSwipe(direction);
            // Dropped even when no state was there to take it, so the rest of the same touch
            // cannot give a second swipe.
            currentSwipe.reset();
        }
    }
    // A swipe still open when the finger lifts never reached the needed distance, so the touch was
    // a tap. It is recorded while a state is live.
    if (touch.phase == Phase::Ended && currentSwipe) {
        currentSwipe->endTime = Now();
        currentSwipe->end = position;
        if (AnalyzeSwipe(*currentSwipe) == SwipeDir::None && characterState) {
            wasButtonClicked = false;
            lastTapTime = Now();
        }
    }
}

// Measures the swipe in world units on a plane 2 units in front of the camera, so the threshold
// does not depend on the pixel count. The direction is then taken from the raw screen vector.
SwipeDir Game::AnalyzeSwipe(const Swipe& s) const {
    float worldDistance;
    if (engine::Camera* cam = MainCamera()) {
        const engine::Vector3 a = cam->ScreenToWorldPoint(engine::Vector3(s.start.x, s.start.y, 2));
        const engine::Vector3 b = cam->ScreenToWorldPoint(engine::Vector3(s.end.x, s.end.y, 2));
        worldDistance = glm::distance(a, b);
    } else {
        // No camera: the size of a pixel at depth 2 for a 60-degree view of the screen's height.
        const float height = float(std::max(1, world().input.screenHeight));
        // At depth 2 a 60-degree view is 2 * 2 * tan(30°), about 2.31 units high. On a screen of
        // 1080 pixels, 100 pixels are then about 0.21 units.
        worldDistance = glm::distance(s.start, s.end) * (2.f * 2.f * std::tan(glm::radians(30.f)) / height);
    }
    // Written as a negated comparison so that a distance that is not a number is rejected as well.
    if (!(worldDistance >= swipe.distanceMin)) return SwipeDir::None;
    const engine::Vector2 v(s.end.x - s.start.x, s.end.y - s.start.y);
    struct Candidate {
        engine::Vector2 axis;
        SwipeDir dir;
    };
    static const Candidate candidates[] = {{{0, 1}, SwipeDir::Up},
                                           {{0, -1}, SwipeDir::Down},
                                           {{-1, 0}, SwipeDir::Left},
                                           {{1, 0}, SwipeDir::Right}};
    // Picks the axis with the largest projection. For (40, -25), Right gives 40 and Down 25, so
    // Right wins. The comparison is strict: a zero vector stays None, and on an exact diagonal the
    // earlier entry in the table is kept, so (30, 30) is Up.
    float best = 0;
    SwipeDir result = SwipeDir::None;
    for (const Candidate& c : candidates) {
        const float d = glm::dot(v, c.axis);
        if (d > best) {
            best = d;
            result = c.dir;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Helmet speed abilities

void Game::ActivateHighSpeed(const std::string& abilityName) {
    // A name that matches neither ability keeps the speeds and view angle selected before.
    if (abilityName == Helmet::ToString(Helmet::HelmAbility::HighSpeed)) {
        selectedHelmSpeedInfo = highSpeedInfo;
        selectedHelmSpeedFOV = highSpeedFOV;
    } else if (abilityName == Helmet::ToString(Helmet::HelmAbility::Speed)) {
        selectedHelmSpeedInfo = hotrodSpeedInfo;
        selectedHelmSpeedFOV = speedFOV;
    }
    engine::Camera* cam = MainCamera();
    const float fovStart = cam ? cam->fieldOfView : 0.f;
    const float fovTarget =
        CameraView::VerticalFov((running ? running->cameraFOV : 60.f) + selectedHelmSpeedFOV, Aspect());
    // Copied into the lambda, so that choosing another helmet during the ramp does not change the
    // one already running.
    const SpeedInfo selected = selectedHelmSpeedInfo;
    const engine::Ref<engine::Camera> camRef(cam);
    // Blends the limits and the view angle together over trasitionTime. With maxima of 200 and 300
    // the value is 250 halfway. Listeners get the speed for the present point of the run's ramp,
    // not the limit itself.
    StartSequence(myTween::To(trasitionTime, [this, selected, fovStart, fovTarget, camRef](float t) {
        currentSpeedInfo.min = engine::Lerp(speed.min, selected.min, t);
        currentSpeedInfo.max = engine::Lerp(speed.max, selected.max, t);
        OnSpeedChanged.Invoke(Speed(Now() - internalStartTime, currentSpeedInfo));
        if (engine::Camera* c = camRef.get()) c->fieldOfView = engine::Lerp(fovStart, fovTarget, t);
    }));
}

// The way back: from the selected helmet's limits to the base speed, and from the angle now shown
// to the running one.
void Game::DeactivateHighSpeed() {
    engine::Camera* cam = MainCamera();
    const float fovStart = cam ? cam->fieldOfView : 0.f;
    const float fovTarget = CameraView::VerticalFov(running ? running->cameraFOV : 60.f, Aspect());
    const SpeedInfo selected = selectedHelmSpeedInfo;
    const engine::Ref<engine::Camera> camRef(cam);
    StartSequence(myTween::To(trasitionTime, [this, selected, fovStart, fovTarget, camRef](float t) {
        engine::Camera* c = camRef.get();
        // The state is checked at every step of the ramp, because the player may leave running or
        // flying before it ends. In that case the limits and the angle go to their base values at
        // once, and listeners receive the speed for time zero.
        if (IsStateActive(running.get()) || IsStateActive(flypack.get())) {
            currentSpeedInfo.min = engine::Lerp(selected.min, speed.min, t);
            currentSpeedInfo.max = engine::Lerp(selected.max, speed.max, t);
            OnSpeedChanged.Invoke(Speed(Now() - internalStartTime, currentSpeedInfo));
            if (c) c->fieldOfView = engine::Lerp(fovStart, fovTarget, t);
        } else {
            currentSpeedInfo.min = speed.min;
            currentSpeedInfo.max = speed.max;
            OnSpeedChanged.Invoke(Speed(0, currentSpeedInfo));
            if (c) c->fieldOfView = fovTarget;
        }
    }));
}

// ---------------------------------------------------------------------------------------------
// Power-up states

void Game::Megaheadstart() {
    // While the long headstart is allowed, each call raises turboHeadstart, first to 1 and then to
    // 2, and sets the matching power type. At 2 a further call takes the first branch and starts
    // nothing. If the long one is not allowed and none has been counted, a living runner gets the
    // ordinary headstart. The input event is raised on either path with the present count.
    Flypack* f = flypack.get();
    if (!f) return;
    if (!f->canActivateLongHeadstart || f->turboHeadstart > 1) {
        if (f->turboHeadstart == 0 && !isDead) {
            f->headStart = true;
            f->powerType = PropType::headstart;
            ChangeState(f);
        }
    } else {
        // Once the turbo is being shut down the count stays where it is, though the power type is
        // still matched to it below.
        if (!f->deactivateTurboHeadstart) {
            f->activateTurboHeadstart = true;
            ++f->turboHeadstart;
        }
        if (f->turboHeadstart == 1) f->powerType = PropType::turboHeadstart1;
        if (f->turboHeadstart == 2) f->powerType = PropType::turboHeadstart2;
    }
    OnTurboHeadstartInput.Invoke(f->turboHeadstart);
}

void Game::StartFlypack() {
    Flypack* f = flypack.get();
    if (!f) return;
    // Megaheadstart sets this flag on the same object, so an ordinary flight has to clear it
    // before the state begins.
    f->headStart = false;
    f->powerType = PropType::flypack;
    ChangeState(f);
}

void Game::PickupFlypack() {
    StartFlypack();
    if (stats) stats->flypackPickups++;
}

void Game::ActivateJetpack() {
    // Leaves headStart and the power type as they are, and does nothing when the flight is already
    // on, so a repeated call cannot restart it.
    if (Flypack* f = flypack.get(); f && !IsStateActive(f)) ChangeState(f);
}

void Game::StartSpringJump(bool willShowPickup) {
    ::SpringJump* s = springJump.get();
    if (!s) return;
    // The power type and the pickup display are set before ChangeState, which creates the state's
    // thread.
    s->powerType = PropType::springJump;
    s->SetWillShowPickup(willShowPickup);
    ChangeState(s);
}

void Game::PickupPogostick(bool willShowPickup) {
    // Refills the jumps before the first one begins. StartSpringJump alone leaves the count
    // untouched, so further jumps can be started through it without a refill.
    springJumpsLeft = springLevel;
    StartSpringJump(willShowPickup);
    if (stats) stats->powerJumperPickups++;
}

// ---------------------------------------------------------------------------------------------
// Crashes and death

void Game::OnCriticalHit(Character::CriticalHitType hitType) {
    ::CharacterState* s = characterState.get();
    // Hits during the menu, the intro, death or a return to a checkpoint have no state to take
    // them and are dropped, without a sound.
    if (!s) return;
    // Remembered for SwitchToDie, which treats a fall into water differently from a crash on the
    // ground.
    type = hitType;
    PlayDieSound();
    s->HandleCriticalHit(hitType != Character::CriticalHitType::FallIntoWater);
}

void Game::OnStumble(Character::StumbleType, Character::StumbleHorizontalHit, Character::StumbleVerticalHit,
                     const std::string&) {
    Character* c = character.get();
    // The details of the hit play no part: what counts is whether the character reports itself as
    // stumbling at this moment and a state is live.
    if (!c || !c->IsStumbling() || !characterState) return;
    // The handle is kept so that Die can cancel the pending death when a helmet absorbs the crash.
    _stumbleDeath = StartSequence(StumbleDeath());
}

engine::Sequence Game::StumbleDeath() {
    // The speed drops at once, ahead of the short wait that precedes the hit.
    currentSpeed = speed.min;
    co_await engine::WaitSeconds(0.2f);
    // Checked after the wait: a runner who took off on a flypack or spring jump in the meantime,
    // or whose run is over, is spared.
    if (IsInFlypackMode() || IsInSpringJumpMode() || !IsInGame.Value()) co_return;
    // The state may have gone during the wait (death, checkpoint return): only a live one is hit.
    ::CharacterState* s = characterState.get();
    if (!s) co_return;
    if (engine::Animation* anim = characterAnimation.get(); anim && anim->HasClip("stumble"))
        anim->CrossFade("stumble", 0.2f);
    s->HandleCriticalHit(true);
}

// Three outcomes, tested in this order: an active helmet is used up and the run goes on, the
// tutorial sends the runner back to a checkpoint, and otherwise the run ends with the revive
// offer.
void Game::Die() {
    Helmet* helmet = attachment ? attachment->Helmet() : nullptr;
    if (helmet && helmet->isActive) {
        helmet->SetStop(CharacterAttachment::StopFlag::Halt);
        if (Character* c = character.get(); c && c->IsStumbling()) c->StopStumble();
        if (stats) stats->RemoveHoverHelmPowerup();
        // The helmet took this crash: a stumble death still pending would take the run anyway.
        if (_stumbleDeath) StopSequence(_stumbleDeath);
        _stumbleDeath = 0;
        return;
    }
    if (Track* t = track.get(); t && t->IsRunningOnTutorialTrack) {
        // Further hits during the return would start a second one; the flag prevents that.
        if (!goingBackToCheckpoint) StartSequence(BackToCheckpoint());
        return;
    }
    canRevive = true;
    isDead = true;
    if (stats) {
        stats->PAUSEPOWERUPS = true;
        // Taken before OnGameOver hands the stats to its listeners, who would otherwise see the
        // duration of an earlier moment.
        stats->duration = Now() - startTime;
    }
    MovingTrain::ActivateAutoPilot();
    MovingCoin::ActivateAutoPilot();
    if (Trace::On()) Trace::Write("death", {{"type", int(type)}, {"z", character ? character->z : 0.f}});
    if (stats) OnGameOver.Invoke(*stats);
    OnGameEnded().Invoke();
    // Ends the side jobs begun with StartSequence, such as a helmet ramp in progress. The main
    // thread is held separately and is replaced two steps below. The stumble handle is zeroed
    // because its sequence is gone.
    StopAllSequences();
    _stumbleDeath = 0;
    characterState = nullptr;
    SetThread(SwitchToDie());
}

// Lets the body come to rest before the death screen. In water that is a fixed half second.
// Otherwise gravity is applied each frame until the controller is grounded, a partner is missing
// or the time limit runs out.
engine::Sequence Game::SwitchToDie() {
    if (type == Character::CriticalHitType::FallIntoWater) {
        const float until = Now() + 0.5f;
        while (Now() < until) co_await engine::NextFrame();
    } else {
        // Fall to the ground; a character with nothing below stops falling after a few seconds.
        const float giveUp = Now() + kMaxFallBeforeDeath;
        while (Now() < giveUp) {
            engine::CharacterController* controller = Charactercontroller();
            Character* c = character.get();
            if (!controller || !c || controller->isGrounded()) break;
            c->MoveWithGravity();
            co_await engine::NextFrame();
        }
    }
    ChangeState(nullptr, DieSequence());
}

// Both times count from the start of this sequence. With waitTimeBeforeScreen at 1.5, the popup is
// queued after 0.5 seconds and up to 1 more second follows, which a tap cuts short. At 0.5 or less
// the second wait falls away.
engine::Sequence Game::DieSequence() {
    const float wait = Now() + waitTimeBeforeScreen;
    const float skip = Now() + 0.5f;
    while (Now() < skip) co_await engine::NextFrame();
    // Whole seconds, rounded down: a run of 59.9 seconds reports 59.
    TasksManager::Instance().PlayerDidThis(TaskTarget::TimeDeath, int(std::floor(Now() - startTime)), -1);
    if (UIScreenController* ui = UIScreenController::Instance()) ui->QueuePopup("SaveMePopup");
    while (Now() < wait && !world().input.GetMouseButtonUp(0) && !TouchEnded()) co_await engine::NextFrame();
    ingameTouchDetection = false;
}

// Undoes what Die set up: the power-up pause, the dead flag and the death thread, which the
// running state's fresh thread replaces. Side jobs are stopped first, so nothing begun before the
// revive reaches into the resumed run. A stumble still in force is ended, so it does not weigh on
// the next one.
void Game::Revive() {
    if (Character* c = character.get(); c && c->IsStumbling()) c->StopStumble();
    if (stats) stats->PAUSEPOWERUPS = false;
    IsInGame = true;
    StopAllSequences();
    _stumbleDeath = 0;
    ChangeState(running.get());
    canRevive = false;
    isDead = false;
}

engine::Sequence Game::SkipRevive() {
    // Both flags fall before the wait, so touches and a revive are already closed off during it.
    ingameTouchDetection = false;
    canRevive = false;
    co_await engine::WaitSeconds(0.1f);
    ChangeState(nullptr, TopMenu());
    StartSequence(DelayGameOverScreen());
}

engine::Sequence Game::DelayGameOverScreen() {
    // Leaves a frame for the menu thread requested just before, so the game over screen is
    // triggered after that request and not in the same moment.
    co_await engine::NextFrame();
    if (UIScreenController* ui = UIScreenController::Instance()) ui->GameOverTriggered();
}

engine::Sequence Game::BackToCheckpoint() {
    goingBackToCheckpoint = true;
    // With the state cleared, hits and swipes are ignored during the return.
    ChangeState(nullptr);
    co_await engine::WaitSeconds(backToCheckpointDelayTime);
    // The player may have left the run during the delay; the character is then not moved, but the
    // flag is still cleared below so that a later tutorial crash can start a new return.
    if (IsInGame.Value()) {
        if (Character* c = character.get()) c->SetBackToCheckPoint(backToCheckpointZoomTime);
        co_await engine::WaitSeconds(backToCheckpointZoomTime);
    }
    goingBackToCheckpoint = false;
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void Game::HandleAdEvent(AdEventType adType, int rewardId) {
    // Of all the ad events, the end of a reward video is the one that pays out; the id tells which
    // reward it was for.
    if (adType != AdEventType::RewardAdShowFinished) return;
    switch (rewardId) {
        case OlvarSdk::kRewardRevive:
            // Only a video the open offer asked for revives, once; a late or repeated event does nothing.
            if (SaveMePopup* offer = SaveMePopup::Instance(); offer && offer->AcceptVideoReward())
                StartSequence(DelayedRevive());
            break;
        case OlvarSdk::kRewardFreeKeys: StartSequence(DelayedReward("viewkeys")); break;
        case OlvarSdk::kRewardFreeCoins: StartSequence(DelayedReward("viewcoins")); break;
        default: break;
    }
}

engine::Sequence Game::DelayedRevive() {
    co_await engine::WaitSeconds(0.2f);
    OnRewardGranted.Invoke("revive");
    SaveMePopup::ReviveGameSuc();
}

// The name is taken by value because the coroutine uses it after the wait, when a caller's
// temporary string would be gone. Listeners get any name, while the free reward type is set for
// the two names tested below.
engine::Sequence Game::DelayedReward(std::string rewardType) {
    co_await engine::WaitSeconds(0.8f);
    Trace::Write("reward", {{"type", rewardType}});
    OnRewardGranted.Invoke(rewardType);
    if (rewardType == "viewcoins") FreeRewardManager::Instance().SetFreeRewardType(FreeRewardType::viewcoins);
    if (rewardType == "viewkeys") FreeRewardManager::Instance().SetFreeRewardType(FreeRewardType::viewkeys);
}

// ---------------------------------------------------------------------------------------------
// Small parts

void Game::LayTrackChunks() {
    Track* t = track.get();
    Character* c = character.get();
    // Lays track relative to the character's own z, so a call each time the character advances
    // keeps the set distance ahead filled.
    if (t && c) t->LayTracksUpTo(c->z, t->aheadDistance, false, 0);
}

void Game::UpdateMeters() {
    // Guards the division below. With 10 units to a metre, a z of 1234 gives 123 metres.
    if (!stats || distancePerMeter <= 0) return;
    if (Character* c = character.get()) stats->meters = std::round(c->z / distancePerMeter);
}

Flypack* Game::Jetpack() const { return flypack.get(); }

bool Game::HasSuperShoes() const {
    const ::SuperShoes* shoes = attachment ? attachment->SuperShoes() : nullptr;
    return shoes && shoes->isActive;
}

void Game::StopSuperShoesForMenu() {
    if (!HasSuperShoes()) return;
    // HasSuperShoes has just shown that both the collection and the shoes exist, so they are used
    // without another check. The higher jump is a setting of the character and has to be switched
    // off separately.
    attachment->SuperShoes()->StopUse();
    if (Character* c = character.get()) c->SetIsJumpingHigher(false);
}

void Game::PlayStartClip() { PlayLoop(/*ingame*/ false, /*stop*/ false); }

void Game::PlayLoop(bool ingame, bool stop) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // The loop type is chosen before the sound change is requested, so the request applies to the
    // new type.
    sound->SetLoopState(ingame ? SoundManager::LoopType::ingame : SoundManager::LoopType::start);
    sound->BackgroundSoundChange(stop);
}

void Game::PlayDieSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(DieSound);
}

// Time spent in a purchase or on the tutorial track is not included, because Update moves
// startTime along during both.
float Game::GetDuration() const { return float(Now() - startTime); }

// Relative to the base minimum: 165 against a minimum of 110 gives 1.5. A minimum of zero yields 1
// instead of a division by zero.
float Game::NormalizedGameSpeed() const { return speed.min > 0 ? currentSpeed / speed.min : 1.f; }

bool Game::IsInFlypackMode() const { return IsStateActive(flypack.get()); }

bool Game::IsInSpringJumpMode() const { return IsStateActive(springJump.get()); }

// The order of the tests decides, since several can hold at once. A pause hides everything else,
// and dying is tested ahead of the in-game flag and the missing state, which would otherwise
// report gameover or intro.
const char* Game::PlayStateName() const {
    if (_paused) return "paused";
    if (IsInTopMenu.Value()) return "menu";
    if (isDead) return "dying";
    if (!IsInGame.Value()) return "gameover";
    if (!characterState) return goingBackToCheckpoint ? "checkpoint" : "intro";
    if (IsInFlypackMode()) return "jetpack";
    if (IsInSpringJumpMode()) return "pogo";
    return "playing";
}

// Writes a line when the state's name changes, and during a run one more line for each new whole
// second. The seconds come from unscaled time, so they do not depend on the time scale that a
// pause sets to zero.
void Game::TraceFrame() {
    if (!Trace::On()) return;
    const char* state = PlayStateName();
    if (_tracedState != state) {
        _tracedState = state;
        Trace::Write("play", {{"state", state}});
    }
    const int second = int(std::floor(engine::Time::unscaledTime()));
    if (second == _tracedSecond || !IsInGame.Value()) return;
    _tracedSecond = second;
    const Character* c = character.get();
    const CharacterCamera* cc = characterCamera.get();
    // Missing partners are written as a lane of -1 and zeros, so the record keeps the same fields
    // in every case.
    Trace::Write("runner", {{"state", state},
                            {"lane", c ? c->trackIndex : -1},
                            {"z", c ? c->z : 0.f},
                            {"y", c ? c->transform().position().y : 0.f},
                            {"cameraY", cc ? cc->transform().position().y : 0.f},
                            {"speed", currentSpeed}});
}
