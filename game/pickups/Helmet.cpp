/*
 * Runs one helmet from its start to its expiry, halt or crash, as a coroutine that owns the model,
 * the ability flags and the cooldown state. Load and Awake turn the authored selection into
 * lookups by helmet type, and a run's intro builds a hidden spare model that the first start can
 * put on. Sequence then calls StartHelmet, waits on the power-up timer and the stop flag, and
 * calls EndHelmet before it picks the effects for that ending. Whatever ApplySet switches on,
 * ResetAbilitys has to switch off again, guided by the ability flags.
 */
#include "game/pickups/Helmet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/Trace.h"
#include "game/data/HelmetThemes.h"
#include "game/data/TasksManager.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/pickups/HelmetGlider.h"
#include "game/pickups/HelmetManager.h"
#include "game/pickups/HelmetThruster.h"
#include "game/pickups/LongMagnet.h"
#include "game/pickups/SuperShoes.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"
#include "game/track/Track.h"

ENGINE_REGISTER_COMPONENT(Helmet);

namespace {
std::optional<Helmet::HelmAbility> ParseAbility(const std::string& name) {
    return ExactValueOf<Helmet::HelmAbility>(Helmet::kAbilityNames, name);
}

// Reads one custom set. An ability name that matches none of kAbilityNames is logged and leaves
// the ability at None, so the set's models can still be used.
Helmet::HelmetSelection::CustomSet ReadSet(const nlohmann::json& j) {
    Helmet::HelmetSelection::CustomSet set;
    std::string ability;
    if (engine::JsonRead(j, "ability", ability)) {
        if (auto parsed = ParseAbility(ability))
            set.ability = *parsed;
        else
            engine::Log::Warning("Unknown helmet ability: " + ability);
    }
    engine::JsonRead(j, "modelTemplate", set.modelTemplate);
    engine::JsonRead(j, "VanityFxTemplate", set.VanityFxTemplate);
    engine::JsonRead(j, "VanityMenuFxTemplate", set.VanityMenuFxTemplate);
    engine::JsonRead(j, "useDefaultmodel", set.useDefaultmodel);
    engine::JsonRead(j, "useSuperShoes", set.useSuperShoes);
    return set;
}
}  // namespace

Helmet* Helmet::Instance() { return engine::SceneInstance<Helmet>(); }

void Helmet::Load(const nlohmann::json& data) {
    CharacterAttachment::Load(data);
    engine::JsonRead(data, "slowMotionDistance", slowMotionDistance);
    engine::JsonRead(data, "WaitForParticlesDelay", WaitForParticlesDelay);
    engine::JsonRead(data, "RemoveObstaclesDistance", RemoveObstaclesDistance);
    engine::JsonRead(data, "CrashSound", CrashSound);
    engine::JsonRead(data, "StartSound", StartSound);
    // Without a HelmetSelector array the current list stays as it is; with one, the list is
    // replaced as a whole.
    const nlohmann::json* it = engine::JsonField(data, "HelmetSelector");
    if (!it || !it->is_array()) return;
    HelmetSelector.clear();
    for (const auto& entry : *it) {
        HelmetSelection selection;
        std::string type;
        if (engine::JsonRead(entry, "helmType", type)) {
            // An entry with an unknown type is dropped entirely, whereas an entry without a type
            // keeps the default, normal.
            auto parsed = Helmets::Parse(type);
            if (!parsed) {
                engine::Log::Warning("Unknown helmet type in the helmet selection: " + type);
                continue;
            }
            selection.helmType = *parsed;
        }
        engine::JsonRead(entry, "helmetTemplate", selection.helmetTemplate);
        if (auto sets = entry.find("customSets"); sets != entry.end() && sets->is_array())
            for (const auto& s : *sets) selection.customSets.push_back(ReadSet(s));
        HelmetSelector.push_back(std::move(selection));
    }
}

void Helmet::Awake() {
    HelmtypeCustomSets.clear();
    helmetThatMatchHelmType.clear();
    for (const auto& selection : HelmetSelector) {
        // Each type may appear once. At a second entry the mappings made so far stay, and the rest
        // of the list is not read.
        if (helmetThatMatchHelmType.count(selection.helmType)) {
            engine::Log::Error("There are more helmets assigned to the helmet selection");
            return;
        }
        helmetThatMatchHelmType[selection.helmType] = selection.helmetTemplate;
        HelmtypeCustomSets[selection.helmType] = selection.customSets;
    }
}

// Looks up only what is still missing, so it can be called before every use. The handle doubles as
// the "already registered" mark: 0 means the game-ended handler has yet to be added.
void Helmet::EnsureFound() {
    if (!helmetRoot) helmetRoot = FindCharacterPart("helmetRoot");
    if (!longMagnet) longMagnet = GetComponent<LongMagnet>();
    if (!gameEndedHandle) {
        // The event is static and can outlive this component, so the handler holds a Ref and
        // checks it instead of capturing this. It sets recoveryCutShort, which the recovery loops
        // in Sequence test after each frame.
        gameEndedHandle = Game::OnGameEnded().Add([ref = engine::Ref<Helmet>(this)] {
            if (Helmet* self = ref.get(); self && self->recovering) {
                self->recovering = false;
                self->recoveryCutShort = true;
            }
        });
    }
}

void Helmet::Start() {
    // The crash effect is off until a helmet first breaks: its parts wake now, not in that frame.
    if (Character* c = Character::Instance())
        if (engine::ParticleSystem* crash = c->helmetCrashParticleSystem.get())
            world().WakeAhead(crash->gameObject());
    Game* game = Game::Instance();
    if (!game) return;
    _game = game;
    // This handler captures this directly, so OnDestroy has to remove it before the component goes
    // away.
    _introHandle = game->OnIntroRun.Add([this] { PrepareSpare(); });
}

void Helmet::OnDestroy() {
    // The static event is touched only while a world exists; the intro handler needs removing only
    // if its Game is still there.
    if (gameEndedHandle && engine::World::CurrentOrNull()) Game::OnGameEnded().Remove(gameEndedHandle);
    gameEndedHandle = 0;
    if (Game* game = _game.get()) game->OnIntroRun.Remove(_introHandle);
    _introHandle = 0;
}

// An active helmet does not block a restart, as StartHelmet undoes the running one. Both flags are
// tested because EndCooldown clears the cooldown but not a recovery still in progress.
bool Helmet::CanRestart() const { return !recovering && !isInCooldown; }

const std::string& Helmet::GetHelmet() const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    // EquippedLook also takes its address, which stays the same from call to call.
    static const std::string kNone;
    auto it = helmetThatMatchHelmType.find(GetCurrentEquippedHelmet());
    return it == helmetThatMatchHelmType.end() ? kNone : it->second;
}

// Points into the map, so the result holds only until Awake clears it; null means the type has no
// entry.
const std::vector<Helmet::HelmetSelection::CustomSet>* Helmet::GetCustomSets(Helmets::HelmType type) const {
    auto it = HelmtypeCustomSets.find(type);
    return it == HelmtypeCustomSets.end() ? nullptr : &it->second;
}

Helmets::HelmType Helmet::GetCurrentEquippedHelmet() const {
    return HelmetManager::Instance().CurrentlyEquippedHelmet();
}

engine::GameObject* Helmet::CurrentModel() const { return helm.get(); }

void Helmet::EndCooldown() {
    isActive = false;
    isInCooldown = false;
    isAllowed = true;
}

void Helmet::SetHelmetRootActive(bool active) {
    if (engine::GameObject* root = helmetRoot.get()) root->SetActive(active);
}

// ---------------------------------------------------------------------------------------------
// The sequence

engine::Sequence Helmet::Sequence() {
    // StartHelmet needs the helmet bone and the long magnet, so they are looked up first.
    EnsureFound();
    if (!isAllowed || isInCooldown) co_return;
    StartHelmet();
    while (Powerup && Powerup->timeLeft > 0 && stop == StopFlag::None) co_await engine::NextFrame();

    // Copied before EndHelmet, whose event runs foreign handlers; the stop flag itself is cleared
    // later for the recovery, yet the branches below still need the original reason.
    const StopFlag how = stop;
    if (Trace::On())
        Trace::Write(
            "powerup",
            {{"kind", "helmet"},
             {"state", how == StopFlag::None ? "end" : (how == StopFlag::Halt ? "crash" : "stopped")}});
    EndHelmet();
    if (how == StopFlag::None) ExpiryEffects();
    // A quiet halt removes the model without the sound, the task progress or the movement events
    // of an expiry.
    if (how == StopFlag::HaltQuietly) {
        DestroyHelm();
        SetHelmetRootActive(false);
    }
    // EndHelmet starts the cooldown for every ending; all but a crash take it back here, so the
    // next helmet can start at once.
    if (how != StopFlag::Halt) {
        isActive = false;
        isInCooldown = false;
        isAllowed = true;
        co_return;
    }

    // A crash: the helmet is gone; the run goes on through a short recovery, then the cooldown.
    CrashEffects();
    // Without this reset, cutShort would see the very halt that led here and end the recovery
    // before it began.
    stop = StopFlag::None;
    recovering = true;
    recoveryCutShort = false;
    // Death, the menu stage or the next run's start end the recovery where it is.
    auto cutShort = [this] { return stop != StopFlag::None || recoveryCutShort || !recovering; };
    // The particles get this delay before the jump. If it is cut short, the jump and the slow
    // distance are both skipped.
    for (float wait = WaitForParticlesDelay; wait > 0; wait -= engine::Time::deltaTime()) {
        co_await engine::NextFrame();
        if (cutShort()) break;
    }
    if (!cutShort()) {
        RecoveryJump();
        Game* game = Game::Instance();
        // The recovery lasts for a distance, not a time. With the default 90, a normalized speed
        // of 1 and a level speed of 100, frames of 0.02 s cover 2 each, so it ends after about 45
        // frames. Without a Game, one frame ends it.
        float d = slowMotionDistance * (game ? game->NormalizedGameSpeed() : 1.f);
        while (d > 0 && !cutShort()) {
            co_await engine::NextFrame();
            if (cutShort()) break;
            // A standing run would never cover the distance: the recovery then ends with this frame.
            const float covered = game ? game->currentLevelSpeed * engine::Time::deltaTime() : d;
            d -= covered > 0 ? covered : d;
        }
    }
    // Reached by a full and by a shortened recovery alike, so the effect object never stays on
    // after either.
    if (Character* c = Character::Instance())
        if (engine::ParticleSystem* crash = c->helmetCrashParticleSystem.get())
            crash->gameObject().SetActive(false);
    // Only the recovery ends here: isInCooldown stays true until EndCooldown is called.
    recovering = false;
    recoveryCutShort = false;
}

void Helmet::StartHelmet() {
    // Started again while it runs: the running abilities are undone before the new set-up.
    if (isActive) ResetAbilitys();
    PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    TasksManager::Instance().PlayerDidThis(TaskTarget::Helmet, 1);
    Powerup = GameStats::Instance().RegisterPowerup(PropType::helmet);
    paused = false;
    Character* c = Character::Instance();
    if (c && c->IsStumbling()) c->StopStumble();
    isActive = true;
    // A restart may still have the former model on; it goes before helm is given a new one.
    DestroyHelm();
    // The model waiting since the run started, if the helmet is still the one equipped then.
    const Look look = EquippedLook();
    // The exchange empties _spare as it hands the model over, so a later DropSpare cannot destroy
    // the helmet being worn.
    if (_spare && _spareLook == look)
        helm = std::exchange(_spare, {});
    else
        DropSpare();
    SetHelmetRootActive(true);
    if (!helm) helm = BuildModel(look);
    // The flags and abilities are set before OnSwitchToHelmet, so its handlers can query them. The
    // list they receive is reused by the next set-up, so they must copy it to keep it.
    const std::vector<HelmAbility>& abilities = SetupAbilitys(helm.get());
    OnSwitchToHelmet.Invoke(helm.get(), abilities);
    CharacterAttachmentAudio::Play(StartSound);
    if (c)
        if (PickupParticles* particles = c->CharacterPickupParticleSystem.get())
            particles->PickedupDefaultPowerUp();
    // EndHelmet takes this immunity back, whatever ended the helmet.
    if (c) c->immuneToCriticalHit = true;
    // A flag left from an earlier stop would end the wait loop in Sequence on its first test.
    stop = StopFlag::None;
    if (Trace::On())
        Trace::Write("powerup", {{"kind", "helmet"},
                                 {"state", "start"},
                                 {"type", std::string(Helmets::ToString(GetCurrentEquippedHelmet()))}});
}

void Helmet::EndHelmet() {
    isActive = false;
    if (Character* c = Character::Instance()) c->immuneToCriticalHit = false;
    // Set for every ending; Sequence clears it again unless the helmet crashed.
    isInCooldown = true;
    // Raised before ResetAbilitys, so handlers still find the ability flags and module models of
    // the helmet that ends, though isActive is already false.
    OnEndHelmet.Invoke();
    // Whatever ended the helmet, what its abilities switched on ends with it.
    ResetAbilitys();
}

void Helmet::ExpiryEffects() {
    TasksManager::Instance().PlayerDidThis(TaskTarget::HelmetExpire, 1);
    PlayPowerDownSound();
    Character* c = Character::Instance();
    Game* game = Game::Instance();
    // A grounded character goes on running. In the air, a fall into water has its own event, and
    // every other case, including a missing character, counts as a jump.
    if (c && !c->IsFalling() && !c->IsJumping())
        OnRun.Invoke();
    else if (game && game->HitType() == Character::CriticalHitType::FallIntoWater)
        OnJumpFromWater.Invoke();
    else
        OnJump.Invoke();
    // The model goes after the events, so their handlers can still reach it through CurrentModel.
    DestroyHelm();
    SetHelmetRootActive(false);
}

void Helmet::CrashEffects() {
    if (Character* c = Character::Instance())
        if (engine::ParticleSystem* crash = c->helmetCrashParticleSystem.get()) {
            // The recovery switches this object off when it ends, so it must be switched on again
            // before Play.
            crash->gameObject().SetActive(true);
            crash->Play();
        }
    PlayCrashSound();
    Game* game = Game::Instance();
    // Unlike an expiry, a crash never raises OnRun, because RecoveryJump may lift the character
    // afterwards.
    if (game && game->HitType() == Character::CriticalHitType::FallIntoWater)
        OnJumpFromWater.Invoke();
    else
        OnJump.Invoke();
    DestroyHelm();
    SetHelmetRootActive(false);
}

void Helmet::RecoveryJump() {
    Character* c = Character::Instance();
    if (!c) return;
    Game* game = Game::Instance();
    // The cleared stretch starts at the character and grows with speed: the default 250 at a
    // normalized speed of 1.2 gives 300.
    if (Track* track = Track::Instance())
        track->LayEmptyPieces(c->z, RemoveObstaclesDistance * (game ? game->NormalizedGameSpeed() : 1.f));
    c->SetIsJumping(true);
    c->SetIsFalling(false);
    c->verticalSpeed = c->CalculateJumpVerticalSpeed(10);
}

void Helmet::PlayCrashSound() { CharacterAttachmentAudio::Play(CrashSound); }

Helmet::Look Helmet::EquippedLook() const {
    const Helmets::HelmType type = GetCurrentEquippedHelmet();
    HelmetManager& manager = HelmetManager::Instance();
    // Theme indices here count from 0, while their custom sets and colours sit at 1 and 2, since
    // entry 0 is the base set. The template is held as a pointer into the map, so two looks match
    // only if they point to the same entry.
    return {&GetHelmet(), type, manager.IsCustomSetEquippedForHelm(type, 0),
            manager.IsCustomSetEquippedForHelm(type, 1)};
}

engine::GameObject* Helmet::BuildModel(const Look& look) {
    engine::GameObject* root = helmetRoot.get();
    // Without a bone or a template there is no model. StartHelmet carries on with null: the
    // ability flags are still set, but no modules are added.
    if (!root || !look.templ || look.templ->empty()) return nullptr;
    engine::GameObject* model = world().Instantiate(*look.templ, &root->transform());
    if (!model) return nullptr;
    // Overrides whatever placement the template brings, so each helmet sits on the bone in the
    // same way.
    model->transform().SetLocalPosition(engine::Vector3(0));
    model->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    model->transform().SetLocalScale(engine::Vector3(1));
    PaintThemes(*model, look.type, look.firstTheme, look.secondTheme);
    return model;
}

void Helmet::PrepareSpare() {
    // The intro can come before the first Sequence, so the bone may not have been looked up yet.
    EnsureFound();
    const engine::GameObject* root = helmetRoot.get();
    // Only under a switched-off bone, where it waits unseen.
    if (!root || root->activeSelf()) return;
    const Look look = EquippedLook();
    // A spare from an earlier run is kept while the type and both themes are unchanged; otherwise
    // it is dropped and rebuilt.
    if (_spare && _spareLook == look) return;
    DropSpare();
    if (engine::GameObject* model = BuildModel(look)) {
        world().WakeAhead(*model);  // its parts wake now, not when the helmet goes on
        _spare = model;
        _spareLook = look;
    }
}

void Helmet::DropSpare() {
    if (engine::GameObject* model = _spare.get()) {
        // StartHelmet switches the bone on right after dropping a spare, so the unwanted model is
        // hidden before it is destroyed.
        model->SetActive(false);
        world().Destroy(*model);
    }
    _spare.Reset();
}

// Does nothing when no model is worn, so the start and every ending can call it freely.
void Helmet::DestroyHelm() {
    if (engine::GameObject* model = helm.get()) world().Destroy(*model);
    helm.Reset();
}

// ---------------------------------------------------------------------------------------------
// Abilities

const std::vector<Helmet::HelmAbility>& Helmet::SetupAbilitys(engine::GameObject* model) {
    // The flags of an earlier helmet never carry over into this one.
    isDoubleJump = isGlider = isHighSpeedHelm = isJumper = isLowrider = isSpeedHelm = isTeleporter =
        isVanity = false;
    std::vector<HelmAbility>& result = _abilities;
    // Clearing keeps the capacity reserved in the header, so up to three abilities fit without a
    // new allocation.
    result.clear();
    const Helmets::HelmType type = GetCurrentEquippedHelmet();
    const auto* sets = GetCustomSets(type);
    // A type without sets is a plain helmet: no flags and an empty list.
    if (!sets || sets->empty()) return result;

    HelmetManager& manager = HelmetManager::Instance();
    const auto apply = SetsInUse(*sets, manager.IsCustomSetEquippedForHelm(type, 0),
                                 manager.IsCustomSetEquippedForHelm(type, 1));
    // Bounded by both the authored sets and the three entries of apply; a fourth set would be
    // ignored.
    for (std::size_t i = 0; i < sets->size() && i < 3; ++i) {
        if (!apply[i]) continue;
        result.push_back((*sets)[i].ability);
        ApplySet((*sets)[i], model);
    }
    return result;
}

std::array<bool, 3> Helmet::SetsInUse(const std::vector<HelmetSelection::CustomSet>& sets, bool firstTheme,
                                      bool secondTheme) {
    // A theme counts only if its set was authored. With just the base set, the result is {true,
    // false, false} even with both themes on.
    const bool first = firstTheme && sets.size() > 1;
    const bool second = secondTheme && sets.size() > 2;
    bool useBase = true;
    if (first) useBase = sets[1].useDefaultmodel;
    // Each theme in use can veto the base set. With three sets and both themes on, useDefaultmodel
    // true in set 1 and false in set 2 gives {false, true, true}.
    if (second) useBase = useBase && sets[2].useDefaultmodel;
    return {useBase, first, second};
}

void Helmet::PaintThemes(engine::GameObject& model, Helmets::HelmType type, bool firstTheme,
                         bool secondTheme) {
    const HelmetThemes::HelmetTheme* theme = nullptr;
    HelmetThemes& themes = HelmetThemes::Instance();
    if (secondTheme) theme = themes.GetTheme(type, 2);
    // Also the fallback when the second theme is on but has no entry of its own.
    if (!theme && firstTheme) theme = themes.GetTheme(type, 1);
    // An alpha of 0 marks a theme without a colour, so the model keeps its own.
    if (!theme || theme->buttonBgColor.a == 0) return;
    const Color32& c = theme->buttonBgColor;
    const engine::Color paint(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f);
    const auto parts = model.GetComponentsInChildren<engine::MeshRenderer>(true);
    // The first part that is lit and does not glow defines the main colour; a model without such a
    // part is left unpainted.
    const auto main = std::find_if(parts.begin(), parts.end(), [](const engine::MeshRenderer* m) {
        return !m->unlit && m->emission.a == 0;
    });
    if (main == parts.end()) return;
    // A copy, not a reference: the loop below repaints this part too, and the comparison must go
    // on using the old colour.
    const engine::Color base = (*main)->color;
    auto same = [&](const engine::Color& x) {
        // The tolerance applies to each channel: 0.500 and 0.505 match, 0.50 and 0.52 do not.
        return std::abs(x.r - base.r) < 0.01f && std::abs(x.g - base.g) < 0.01f &&
               std::abs(x.b - base.b) < 0.01f;
    };
    // Glowing parts in the main colour are painted as well, only unlit ones are left out, and each
    // part keeps its own alpha.
    for (engine::MeshRenderer* m : parts)
        if (!m->unlit && same(m->color)) m->color = engine::Color(paint.r, paint.g, paint.b, m->color.a);
}

// Adds the set's models and switches its ability on. A new case that changes anything outside this
// class needs its counterpart in ResetAbilitys, guarded by its flag.
void Helmet::ApplySet(const HelmetSelection::CustomSet& set, engine::GameObject* model) {
    auto addModule = [&](const std::string& templ) {
        if (templ.empty() || !model) return;
        if (engine::GameObject* module = world().Instantiate(templ, &model->transform()))
            moduleModels.emplace_back(module);
    };
    addModule(set.modelTemplate);
    addModule(set.VanityFxTemplate);

    Game* game = Game::Instance();
    Character* c = Character::Instance();
    switch (set.ability) {
        case HelmAbility::Jumper:
            isJumper = true;
            if (SuperShoes* shoes = SuperShoes::Instance()) {
                // Paused rather than ended: ResetAbilitys resumes the shoes once the jumper helmet
                // is over.
                shoes->Pause();
                if (set.useSuperShoes) SetPartVisible(shoes->ShoesModel(), true);
            }
            // The helmet passes itself as the holder, and ResetAbilitys must pass the same pointer
            // to release the magnet.
            if (LongMagnet* magnet = longMagnet.get()) magnet->Activate(this);
            InitializeThruster(model, int(helmetThruster::JumpStyle::Super));
            break;
        case HelmAbility::Lowrider:
            isLowrider = true;
            if (c) c->SqueezeCollider().Add(this);
            break;
        case HelmAbility::HighSpeed:
            // Raised before the flag is set, so handlers that query IsHighSpeedHelm still get
            // false here.
            OnSpeedStart.Invoke();
            isHighSpeedHelm = true;
            if (game) game->ActivateHighSpeed(std::string(ToString(HelmAbility::HighSpeed)));
            break;
        case HelmAbility::Speed:
            OnSpeedStart.Invoke();
            isSpeedHelm = true;
            if (game) game->ActivateHighSpeed(std::string(ToString(HelmAbility::Speed)));
            break;
        case HelmAbility::DoubleJump:
            isDoubleJump = true;
            InitializeThruster(model, int(helmetThruster::JumpStyle::Double));
            break;
        case HelmAbility::Glider:
            isGlider = true;
            if (LongMagnet* magnet = longMagnet.get()) magnet->Activate(this);
            // Looks among the children, so it also finds a glider that addModule has just placed
            // under the model.
            if (model)
                if (HelmetGlider* glider = model->GetComponentInChildren<HelmetGlider>(true))
                    glider->RegisterEvents();
            break;
        case HelmAbility::Teleport: isTeleporter = true; break;
        case HelmAbility::Vanity: isVanity = true; break;
        case HelmAbility::None: break;
    }
}

void Helmet::InitializeThruster(engine::GameObject* model, int jumpStyle) {
    if (!model) return;
    for (helmetThruster* thruster : model->GetComponentsInChildren<helmetThruster>(true))
        if (int(thruster->_jumpStyle) == jumpStyle) {
            thruster->Initialize();
            return;
        }
}

// Each flag guards its own undo, so a second call finds them cleared and releases nothing twice.
// It must run before SetupAbilitys, which clears the flags without undoing what they stand for.
void Helmet::ResetAbilitys() {
    Game* game = Game::Instance();
    if (isJumper) {
        if (LongMagnet* magnet = longMagnet.get()) magnet->Deactivate(this);
        if (SuperShoes* shoes = SuperShoes::Instance()) {
            // Checked before Resume: the model stays visible if the super shoes are themselves
            // active, and is hidden if only the helmet showed it.
            if (!shoes->isActive) SetPartVisible(shoes->ShoesModel(), false);
            shoes->Resume();
        }
        isJumper = false;
    }
    if (isLowrider) {
        if (Character* c = Character::Instance()) c->SqueezeCollider().Remove(this);
        isLowrider = false;
    }
    // Both speed abilities use the same boost in Game, so a single call ends either.
    if (isHighSpeedHelm || isSpeedHelm) {
        OnSpeedEnd.Invoke();
        if (game) game->DeactivateHighSpeed();
        isHighSpeedHelm = isSpeedHelm = false;
    }
    if (isGlider) {
        isGlider = false;
        if (LongMagnet* magnet = longMagnet.get()) magnet->Deactivate(this);
    }
    isTeleporter = false;
    isDoubleJump = false;
    // The modules are children of the helmet model and may be gone already, hence the check on
    // each Ref.
    for (auto& module : moduleModels)
        if (engine::GameObject* m = module.get()) world().Destroy(*m);
    moduleModels.clear();
}

// ---------------------------------------------------------------------------------------------
// Attachment hooks

void Helmet::Pause() {
    // Only the display and the boost stop here. The ability flags stay set, as Resume reads them
    // to decide what to bring back.
    SetHelmetRootActive(false);
    // The boost stands still in the air; Resume blends it in again for either speed ability.
    Game* game = Game::Instance();
    if (game && (GetCurrentEquippedHelmet() == Helmets::HighSpeedType || isHighSpeedHelm || isSpeedHelm))
        game->DeactivateHighSpeed();
}

void Helmet::Resume() {
    // If the helmet ended during the pause, the bone stays hidden; its speed flags are then
    // cleared too, so no boost restarts.
    if (isActive) SetHelmetRootActive(true);
    Game* game = Game::Instance();
    if (!game) return;
    if (isHighSpeedHelm)
        game->ActivateHighSpeed(std::string(ToString(HelmAbility::HighSpeed)));
    else if (isSpeedHelm)
        game->ActivateHighSpeed(std::string(ToString(HelmAbility::Speed)));
}

// Gives back the immunity set by StartHelmet and enables the character's controller and capsule
// again. The abilities are not touched.
void Helmet::Refresh() {
    Character* c = Character::Instance();
    if (c) {
        c->immuneToCriticalHit = true;
        if (engine::CharacterController* controller = c->characterController.get())
            controller->SetEnabled(true);
        if (engine::CapsuleCollider* capsule = c->characterCollider.get()) capsule->SetEnabled(true);
    }
    SetHelmetRootActive(true);
}
