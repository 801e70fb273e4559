/*
 * Shows queued rewards one after another on a small 3D stage with its own camera, and grants each
 * one during its reveal. Setup copies the queue and builds a box for the first reward; a box waits
 * for a press and release, while a reward without a box starts at once. The Reveal sequence then
 * plays the animation, names the prize, grants it, waits for a tap, and either moves to the next
 * reward or calls End. Input handlers and sequences talk through a few flags: _openEnabled,
 * celebrationHasStarted, _maySetTimeScale and _isWaitingForInput. Show and Hide bracket all this
 * by saving and restoring the clock's time scale.
 */
#include "game/ui/CelebrationPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/UILabel.h"
#include "game/app/Layers.h"
#include "game/audio/SoundManager.h"
#include "game/data/Characters.h"
#include "game/data/Helmets.h"
#include "game/data/TasksManager.h"
#include "game/data/Upgrades.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Chest.h"
#include "game/rewards/RewardManager.h"
#include "game/text/Strings.h"
#include "game/ui/UIModelController.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(CelebrationPopupLabelTemplate);
ENGINE_REGISTER_COMPONENT(CelebrationPopup);

using engine::Vector3;

namespace {

// Compared with the name of the popup in front before closing, so that this code never closes some
// other popup that has come to the front.
constexpr const char* kName = "CelebrationPopup";
// The model stage sits far above the railway, where the popup's own camera looks at it.
const Vector3 kStage{0, 3000, 0};
const Vector3 kBoxScale{6, 6, 6};
const Vector3 kMiniBoxScale{4, 4, 4};
const Vector3 kBoxRotation{0, 250, 20};
const Vector3 kPrizeEndScale{10, 10, 10};
const Vector3 kJackpotEndScale{12, 12, 12};
const Vector3 kJackpotPosition{0, 4, 0};
const Vector3 kBoxLeaving{0, -60, 0};
// Time scale set by SkipNow. Waits and fades here count scaled time, so at 4 a one-second wait
// passes in a quarter of a second.
constexpr float kFastForward = 4.f;
constexpr int kMegaJackpot = Chest::superchestGreatAmount;

// Origins that are opened by hand. BuildBox makes a box or podium for these same four, and
// SetControls enables opening for them.
bool IsBoxOrigin(CelebrationRewardOrigin o) {
    return o == CelebrationRewardOrigin::Chest || o == CelebrationRewardOrigin::SuperChest ||
           o == CelebrationRewardOrigin::ChestMini || o == CelebrationRewardOrigin::TopRun;
}

// Unlocks show a full model on stripes, with no box, no glow and no fast-forward.
bool IsUnlock(CelebrationRewardOrigin o) {
    return o == CelebrationRewardOrigin::CharacterUnlock || o == CelebrationRewardOrigin::HelmetUnlock;
}

// Replaces the first {0} with a and the first {1} with b. A text without a placeholder comes back
// unchanged, so a translation may leave one out.
std::string Fill(std::string text, const std::string& a, const std::string& b = "") {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
    if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
    return text;
}

std::string CharacterName(int type) {
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(type));
    // A character without a table row still gets a printable name, taken from its type.
    if (!row) return std::string(Characters::ToString(Characters::CharacterType(type)));
    return Strings::Instance().Get(row->name);
}

// Eases in and out between 0 and 1: 0.25 gives about 0.16, 0.5 gives 0.5, 0.75 gives about 0.84.
// The clamp lets callers pass times beyond the end, and the result then stays at exactly 1.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Scales a model to `size` units (its height, or its largest side) and puts it on the holder's origin:
// centred on it, or standing on it.
void Fit(engine::GameObject& model, float size, bool byHeight, bool standing) {
    const engine::Bounds b = UIModelController::MeshBounds(model);
    const Vector3 extent = b.size();
    const float across = byHeight ? extent.y : std::max({extent.x, extent.y, extent.z});
    // A model 2 units high fitted to 24 gets k = 12. A model with no extent keeps scale 1, which
    // avoids a division by zero.
    const float k = across > 0 ? size / across : 1.f;
    // The offset is scaled by k as well, because the model's centre moves away from its origin by
    // the same factor when the model is scaled.
    Vector3 offset = -b.center() * k;
    if (standing) offset.y = -b.min.y * k;
    model.transform().SetLocalScale(Vector3(k));
    model.transform().SetLocalPosition(offset);
}

std::string AbilityName(Helmet::HelmAbility ability) {
    using A = Helmet::HelmAbility;
    // clang-format off
    switch (ability) {
        case A::Jumper:     return Strings::Instance().Get("HELMET_POWER_JUMPER");
        case A::Lowrider:   return Strings::Instance().Get("HELMET_POWER_LOWRIDER");
        case A::HighSpeed:  return Strings::Instance().Get("HELMET_POWER_HIGH_SPEED");
        case A::Speed:      return Strings::Instance().Get("HELMET_POWER_SPEED");
        case A::DoubleJump: return Strings::Instance().Get("HELMET_POWER_DOUBLE_JUMP");
        case A::Glider:     return Strings::Instance().Get("HELMET_POWER_GLIDER");
        case A::Teleport:   return Strings::Instance().Get("HELMET_POWER_TELEPORT");
        case A::Vanity:     return Strings::Instance().Get("HELMET_POWER_VANITY");
        default:            return {};
    }
    // clang-format on
}

// Picks the most specific name: a helmet power if the reward carries one, otherwise the helmet's
// translated name, otherwise the text of its type when the row or its language key is absent.
std::string HelmetUnlockName(const CelebrationReward& reward) {
    if (reward.helmPower != Helmet::HelmAbility::None) return AbilityName(reward.helmPower);
    const Helmets::Helm* row = Helmets::Instance().Find(reward.helmType);
    if (!row || row->name == LanguageKey::Null) return std::string(Helmets::ToString(reward.helmType));
    return Strings::Instance().Get(row->name);
}

// Builds one primitive part of a stage model. The layer matters: the stage camera draws nothing
// but the celebration layer, so a part on another layer would not appear in the popup.
engine::MeshRenderer& Mesh(engine::World& world, engine::GameObject& parent, const std::string& name,
                           engine::MeshRenderer::Mesh mesh, engine::Color color, Vector3 localPosition,
                           Vector3 scale) {
    engine::GameObject& g = world.CreateObject(name, &parent.transform());
    g.layer = Layers::kCELEBRATION;
    g.transform().SetLocalPosition(localPosition);
    g.transform().SetLocalScale(scale);
    engine::MeshRenderer& r = g.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    r.castShadow = false;
    r.emission = {color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 1};  // bright under the stage's light
    return r;
}

}  // namespace

// ---- the prize label

void CelebrationPopupLabelTemplate::Init(int backgroundDepth) {
    // Both labels are looked up by child name. A missing child leaves its reference empty, and the
    // setters below check for that, so a layout may carry just one of them. The depth is one above
    // the background, so 5 gives 6 and the text is drawn over it.
    if (engine::GameObject* big = gameObject().FindChild("Big"))
        bigLabel = big->GetComponent<engine::ui::UILabel>();
    if (engine::GameObject* sub = gameObject().FindChild("Sub"))
        subLabel = sub->GetComponent<engine::ui::UILabel>();
    for (auto* l : {bigLabel.get(), subLabel.get()})
        if (l) l->depth = backgroundDepth + 1;
    Clear();
}

void CelebrationPopupLabelTemplate::Clear() {
    for (auto* l : {bigLabel.get(), subLabel.get()})
        if (l) l->text.clear();
}

// Starts the coin label at zero; CountUp raises it later through UpdateCoins.
void CelebrationPopupLabelTemplate::SetupCoins() { UpdateCoins(0, false); }

void CelebrationPopupLabelTemplate::UpdateCoins(int amount, bool isMegaJackpot) {
    engine::ui::UILabel* big = bigLabel.get();
    if (!big) return;
    engine::ui::NumberFormat::FormatText(Strings::Instance().Get("CELEBRATION_POPUP_COINS_AMOUNT"), amount,
                                         big->text);
    std::string grouped;
    // The amount is grouped first and then inserted as text, so the digits in the label carry
    // separators whatever the translated sentence around them looks like.
    engine::ui::NumberFormat::Format(amount, "#,###0", grouped);
    big->text = Fill(Strings::Instance().Get("CELEBRATION_POPUP_COINS_AMOUNT"), grouped);
    if (subLabel) subLabel->text = isMegaJackpot ? "MEGA JACKPOT!" : "";
}

void CelebrationPopupLabelTemplate::SetupKeys(int amount) {
    // Picks the singular text for one key and the plural from two upwards.
    const char* key = amount < 2 ? "CELEBRATION_POPUP_KEY_AMOUNT" : "CELEBRATION_POPUP_KEYS_AMOUNT";
    if (bigLabel) bigLabel->text = Fill(Strings::Instance().Get(key), std::to_string(amount));
    if (subLabel) subLabel->text.clear();
}

void CelebrationPopupLabelTemplate::SetupPowerup(PropType type, int amount) {
    std::string name(ToString(type));
    // The translated name replaces the type's own text only when the upgrade has a row with a
    // language key.
    if (const Upgrade* row = Upgrades::Instance().Find(type); row && row->name != LanguageKey::Null)
        name = Strings::Instance().Get(row->name);
    if (bigLabel) bigLabel->text = "x " + std::to_string(amount);
    if (subLabel) subLabel->text = name;
}

void CelebrationPopupLabelTemplate::SetupSymbol(int characterType, int amount) {
    if (bigLabel) bigLabel->text = "x " + std::to_string(amount);
    if (!subLabel) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(characterType));
    // Symbols still to collect: a price of 50 with 47 collected leaves 3 and selects the "collect
    // more" text, while zero or less selects the unlocked text.
    const int needed = row ? row->Price - profile.GetCollectedSymbols(characterType) : 0;
    const std::string name = CharacterName(characterType);
    subLabel->text = needed > 0
                         ? Fill(Strings::Instance().Get("CELEBRATION_POPUP_COLLECT_MORE_TOKENS"),
                                std::to_string(needed), name)
                         : Fill(Strings::Instance().Get("CELEBRATION_POPUP_YOU_UNLOCKED_TROPHY"), name);
}

void CelebrationPopupLabelTemplate::SetupCharacter(const std::string& name) {
    if (bigLabel) bigLabel->text = Fill(Strings::Instance().Get("CELEBRATION_POPUP_CHARACTER_UNLOCK"), name);
    if (subLabel) subLabel->text.clear();
}

void CelebrationPopupLabelTemplate::SetupSpecialHelm(const std::string& name) {
    if (bigLabel) bigLabel->text = Fill(Strings::Instance().Get("CELEBRATION_POPUP_BOARD_UNLOCK"), name);
    if (subLabel) subLabel->text.clear();
}

void CelebrationPopupLabelTemplate::SetupHighScore(int score) {
    std::string grouped;
    engine::ui::NumberFormat::Format(score, "#,###0", grouped);
    if (bigLabel) bigLabel->text = Strings::Instance().Get("CELEBRATION_POPUP_HIGHSCORE_TITLE");
    if (subLabel) subLabel->text = grouped;
}

void CelebrationPopupLabelTemplate::SetupAward(int amount) {
    if (bigLabel) bigLabel->text = Strings::Instance().Get("CELEBRATION_POPUP_AWARD_WON");
    // A single award shows no count; from two upwards the small label reads "x 2" and so on.
    if (subLabel) subLabel->text = amount > 1 ? "x " + std::to_string(amount) : std::string();
}

void CelebrationPopupLabelTemplate::SetupTopRun(int rank, int score) {
    std::string grouped;
    engine::ui::NumberFormat::Format(score, "#,###0", grouped);
    if (bigLabel)
        bigLabel->text =
            Fill(Strings::Instance().Get("CELEBRATION_POPUP_TOP_RUN_RANK"), std::to_string(rank));
    if (subLabel) subLabel->text = grouped;
}

// Changes only the alpha of both labels and leaves their colour alone. The value is clamped, so a
// fade may overshoot.
void CelebrationPopupLabelTemplate::SetAlpha(float alpha) {
    for (auto* l : {bigLabel.get(), subLabel.get()})
        if (l) l->color.a = std::clamp(alpha, 0.f, 1.f);
}

// ---- the popup

int CelebrationPopup::RewardsWaiting() { return RewardManager::Instance().rewardsToUnlockCount(); }

// Builds the permanent parts of the stage once: camera, box parent, glow and stripes. Boxes and
// prizes are made per reward and removed by ClearModels, whereas these parts are just shown and
// hidden.
void CelebrationPopup::Init() {
    UIBaseScreen::Init();
    if (engine::GameObject* prompt = gameObject().FindChild("Prompt"))
        _prompt = prompt->GetComponent<engine::ui::UILabel>();
    if (engine::GameObject* label = gameObject().FindChild("PrizeLabel")) {
        rewardLabelTemplate = label->GetComponent<CelebrationPopupLabelTemplate>();
        // Must run before any prize is named, since Init is what connects the template to its two
        // labels.
        if (rewardLabelTemplate) rewardLabelTemplate->Init(5);
    }
    // The stage: a camera of its own drawing only the celebration layer, over the popup's card.
    engine::GameObject& stage = world().CreateObject("CelebrationStage", &transform());
    stage.transform().SetPosition(kStage);
    _stage = &stage;
    engine::GameObject& cam = world().CreateObject("CelebrationCamera", &stage.transform());
    cam.transform().SetLocalPosition({0, 18, -100});
    // The camera stands 18 units up and 100 in front of the stage and aims at a point 12 units up,
    // so it looks slightly downwards.
    cam.transform().LookAt(kStage + Vector3(0, 12, 0));
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.overlay = true;
    camera.uiDepth = 30 * 1000 + 5;  // over the card (panel depth 30), under the labels
    camera.fieldOfView = 40;
    camera.cullingMask = 1u << Layers::kCELEBRATION;
    _camera = &cam;
    engine::GameObject& parent = world().CreateObject("boxParent", &stage.transform());
    // The same place where BuildPrize puts the prize and Reveal starts its movement, so the prize
    // seems to come out of the box.
    parent.transform().SetLocalPosition(FIRST_SLOT_POSITION + Vector3(0, 0, 50));
    boxParent = &parent;
    // The glow: rays spinning behind the prize.
    engine::GameObject& glow = world().CreateObject("GlowEffect", &stage.transform());
    glow.layer = Layers::kCELEBRATION;
    glow.transform().SetLocalPosition({0, 21, 60});
    for (int i = 0; i < 6; ++i) {
        engine::MeshRenderer& ray = Mesh(world(), glow, "Ray", engine::MeshRenderer::Mesh::Box, {0, 0, 0, 1},
                                         {0, 0, 0}, {4, 38, 0.1f});
        // Each ray is a long bar through the centre, so six bars at 0, 30, up to 150 degrees
        // already make a star with twelve points.
        ray.transform().SetLocalEulerAngles({0, 0, 30.f * float(i)});
        ray.unlit = true;
    }
    _glow = &glow;
    _glow->SetActive(false);
    // The stripes an unlocked character or helmet stands on: wide bands of a lighter blue than the
    // card, turning slowly.
    engine::GameObject& stripes = world().CreateObject("Stripes", &stage.transform());
    stripes.layer = Layers::kCELEBRATION;
    // At z 90 the stripes lie farther from the camera than the glow at z 60.
    stripes.transform().SetLocalPosition({0, 21, 90});
    for (int i = 0; i < 6; ++i) {
        engine::MeshRenderer& band = Mesh(world(), stripes, "Stripe", engine::MeshRenderer::Mesh::Box,
                                          {0.2f, 0.29f, 0.5f, 1}, {0, 0, 0}, {8, 45, 0.1f});
        band.transform().SetLocalEulerAngles({0, 0, 30.f * float(i)});
        band.unlit = true;
        band.emission = {0, 0, 0, 1};
    }
    _stripes = &stripes;
    _stripes->SetActive(false);
}

void CelebrationPopup::Show() {
    UIBaseScreen::Show();
    // Saved before it is overwritten, because Hide puts this value back. The scale must be 1
    // before Setup runs: the sequences count scaled time and would stand still if the game had
    // been paused at 0.
    _timeScaleBeforeCelebrationPopup = world().clock.timeScale;
    world().clock.timeScale = 1;
    if (_glow) _glow->SetActive(false);
    Setup();
}

void CelebrationPopup::Hide() {
    UIBaseScreen::Hide();
    // The sequences are stopped before the models go, so no half-finished reveal continues on a
    // closed popup. The flags are then cleared by hand, since the stopped Reveal no longer reaches
    // the lines that would clear them.
    StopAllSequences();
    ClearModels();
    _isWaitingForInput = _maySetTimeScale = _openEnabled = false;
    world().clock.timeScale = _timeScaleBeforeCelebrationPopup;
}

// Starts a round from the current queue. It is called by Show, and again by End when more rewards
// have arrived in the meantime, so it resets the flags, labels and glow left by the round before.
void CelebrationPopup::Setup() {
    RewardManager& rewards = RewardManager::Instance();
    // The list is a copy for this round. Grant works on the manager's queue while _currentReward
    // walks through this copy, so indexes stay valid as rewards are paid.
    rewardsToUnlock = rewards.GetRewardsToUnlockForCelebration();
    for (const CelebrationReward& r : rewardsToUnlock)
        if (r.CelebrationRewardOrigin == CelebrationRewardOrigin::SuperChest)
            PlayerInfo::Instance().willShowSMBAfterDailyChallenge = false;
    // With nothing to show, the popup closes itself and returns before anything below reads the
    // first element.
    if (rewardsToUnlock.empty()) {
        anotherReward = false;
        _openEnabled = false;
        if (UIScreenController* screens = UIScreenController::Instance();
            screens && screens->GetCurrentPopupName() == kName)
            screens->ClosePopup();
        return;
    }
    anotherReward = rewardsToUnlock.size() > 1;
    _currentReward = 0;
    celebrationHasStarted = _isFingerPressed = stopIdleAnim = false;
    SetPrompt("", 0);
    if (rewardLabelTemplate) rewardLabelTemplate->Clear();
    SetGlow(0, false);
    BuildBox(rewardsToUnlock[0]);
    SetControls();
    // BuildBox leaves _box empty for rewards without one, and that decides the path: with a box
    // the prompt invites a tap and OnReleased starts the reveal, without one the reveal starts
    // here.
    if (_box) {
        SetPrompt("CELEBRATION_POPUP_OPEN", 1);
        if (SoundManager* sounds = SoundManager::Instance()) {
            sounds->SetLoopState(SoundManager::LoopType::chestshow);
            sounds->BackgroundSoundChange(false);
        }
    } else {
        celebrationHasStarted = true;
        StartSequence(Reveal());
    }
}

// Decides from the current reward whether a press may open something. Needs a valid
// _currentReward, so it must not run on an empty list.
void CelebrationPopup::SetControls() {
    const CelebrationRewardOrigin o = rewardsToUnlock[std::size_t(_currentReward)].CelebrationRewardOrigin;
    _openEnabled = IsBoxOrigin(o) && !IsUnlock(o);
}

// Replaces the models on stage with the closed box for this reward. For origins that have none it
// still clears the stage and leaves _box empty, which callers use as the sign to reveal without
// waiting.
void CelebrationPopup::BuildBox(const CelebrationReward& reward) {
    ClearModels();
    engine::GameObject* parent = boxParent.get();
    if (!parent) return;
    const CelebrationRewardOrigin o = reward.CelebrationRewardOrigin;
    if (o == CelebrationRewardOrigin::TopRun) {
        // The week's podium, opened like a box: the rank's medal rises from it.
        engine::GameObject& podium = world().CreateObject("Box", &parent->transform());
        podium.layer = Layers::kCELEBRATION;
        podium.transform().SetLocalScale(kBoxScale);
        podium.transform().SetLocalEulerAngles({0, 20, 0});
        const engine::Color blue{0.18f, 0.5f, 0.93f, 1}, gold{1.f, 0.82f, 0.25f, 1};
        Mesh(world(), podium, "Step", engine::MeshRenderer::Mesh::Box, blue, {0, -0.3f, 0},
             {2.6f, 1.4f, 1.8f});
        Mesh(world(), podium, "Top", engine::MeshRenderer::Mesh::Box, gold, {0, 0.45f, 0},
             {2.7f, 0.2f, 1.9f});
        _box = &podium;
        // A random start in the bobbing motion, so boxes do not all begin at the same height.
        _bobPhase = world().random.RangeHalfOpen(0.f, 6.f);
        return;
    }
    if (o != CelebrationRewardOrigin::Chest && o != CelebrationRewardOrigin::SuperChest &&
        o != CelebrationRewardOrigin::ChestMini)
        return;
    // Super chests differ from the others in colour alone; mini chests differ in scale, 4 instead
    // of 6.
    const bool super = o == CelebrationRewardOrigin::SuperChest;
    const engine::Color body =
        super ? engine::Color{0.45f, 0.22f, 0.75f, 1} : engine::Color{0.62f, 0.38f, 0.16f, 1};
    const engine::Color band =
        super ? engine::Color{1.f, 0.82f, 0.25f, 1} : engine::Color{1.f, 0.72f, 0.f, 1};
    engine::GameObject& box = world().CreateObject("Box", &parent->transform());
    box.layer = Layers::kCELEBRATION;
    box.transform().SetLocalScale(o == CelebrationRewardOrigin::ChestMini ? kMiniBoxScale : kBoxScale);
    box.transform().SetLocalEulerAngles(kBoxRotation);
    Mesh(world(), box, "Body", engine::MeshRenderer::Mesh::Box, body, {0, 0, 0}, {2.4f, 1.6f, 1.6f});
    Mesh(world(), box, "Lid", engine::MeshRenderer::Mesh::Box, body, {0, 1.05f, 0}, {2.5f, 0.5f, 1.7f});
    Mesh(world(), box, "Band", engine::MeshRenderer::Mesh::Box, band, {0, 0.3f, 0}, {0.4f, 2.2f, 1.75f});
    Mesh(world(), box, "Lock", engine::MeshRenderer::Mesh::Box, band, {0, 0.55f, -0.9f}, {0.5f, 0.5f, 0.2f});
    _box = &box;
    _bobPhase = world().random.RangeHalfOpen(0.f, 6.f);
}

// Builds the prize from simple shapes under one holder, so Reveal can move, turn and scale it as a
// whole.
void CelebrationPopup::BuildPrize(const CelebrationReward& reward) {
    engine::GameObject* stage = _stage.get();
    if (!stage) return;
    engine::GameObject& prize = world().CreateObject("Prize", &stage->transform());
    prize.layer = Layers::kCELEBRATION;
    prize.transform().SetLocalPosition(FIRST_SLOT_POSITION + Vector3(0, 0, 50));
    // Half size is where the growth in Reveal begins, so the first animated frame does not jump.
    prize.transform().SetLocalScale(Vector3(0.5f));
    _prize = &prize;
    using M = engine::MeshRenderer::Mesh;
    const engine::Color gold{1.f, 0.82f, 0.25f, 1}, goldDark{0.79f, 0.6f, 0.f, 1};
    switch (reward.rewardType) {
        case CelebrationRewardType::coins:
            if (Chest::IsJackpot(reward)) {
                prize.transform().SetLocalEulerAngles({-30, 0, 0});  // the pile leans to show its coins
                // Seven coins in rows of three, three and one. Coin 4 has column 1 and row 1,
                // giving x 0 and y -0.05; coin 6 starts the third row at x -0.9 and y 0.3. Odd
                // coins are lighter and sit slightly farther back.
                for (int i = 0; i < 7; ++i)
                    Mesh(world(), prize, "Coin", M::Cylinder, i % 2 ? gold : goldDark,
                         {float(i % 3 - 1) * 0.9f, float(i / 3) * 0.35f - 0.4f, float(i % 2) * 0.3f},
                         {0.9f, 0.12f, 0.9f});
            } else {
                engine::MeshRenderer& coin =
                    Mesh(world(), prize, "Coin", M::Cylinder, gold, {0, 0, 0}, {1.2f, 0.15f, 1.2f});
                // Turned by 90 degrees so that the flat face of the cylinder points at the camera.
                coin.transform().SetLocalEulerAngles({90, 0, 0});
            }
            break;
        case CelebrationRewardType::keys:
            Mesh(world(), prize, "Bow", M::Cylinder, {0.31f, 0.82f, 0.77f, 1}, {0, 0.5f, 0},
                 {0.7f, 0.15f, 0.7f})
                .transform()
                .SetLocalEulerAngles({90, 0, 0});
            Mesh(world(), prize, "Shaft", M::Box, {0.31f, 0.82f, 0.77f, 1}, {0, -0.3f, 0},
                 {0.18f, 1.1f, 0.15f});
            Mesh(world(), prize, "Bit", M::Box, {0.16f, 0.62f, 0.57f, 1}, {0.17f, -0.7f, 0},
                 {0.3f, 0.18f, 0.15f});
            break;
        case CelebrationRewardType::powerup: {
            const engine::Color c =
                reward.powerupType == PropType::helmet         ? engine::Color{0.9f, 0.28f, 0.3f, 1}
                : reward.powerupType == PropType::scorebooster ? engine::Color{0.18f, 0.5f, 0.93f, 1}
                                                               : engine::Color{0.15f, 0.68f, 0.38f, 1};
            Mesh(world(), prize, "Can", M::Capsule, c, {0, 0, 0}, {0.8f, 1.3f, 0.8f});
            Mesh(world(), prize, "Cap", M::Cylinder, gold, {0, 0.75f, 0}, {0.5f, 0.15f, 0.5f});
            break;
        }
        case CelebrationRewardType::symbol:
            Mesh(world(), prize, "Token", M::Cylinder, {0.95f, 0.55f, 0.85f, 1}, {0, 0, 0},
                 {1.1f, 0.15f, 1.1f})
                .transform()
                .SetLocalEulerAngles({90, 0, 0});
            Mesh(world(), prize, "Star", M::Sphere, gold, {0, 0, -0.12f}, {0.45f, 0.45f, 0.1f});
            break;
        case CelebrationRewardType::highscore:
        case CelebrationRewardType::trophy: BuildTrophy(prize, false, 0); break;
        case CelebrationRewardType::medal: BuildTrophy(prize, true, 0); break;
        case CelebrationRewardType::topRun: BuildTrophy(prize, true, reward.rank); break;
        default: Mesh(world(), prize, "Star", M::Sphere, gold, {0, 0, 0}, {1, 1, 1}); break;
    }
    // Added last and as children of the prize, so the sparks grow and spin together with it.
    if (reward.CelebrationRewardOrigin == CelebrationRewardOrigin::Award) BuildCircularGlow(prize);
}

// Builds a medal with ribbons or a cup. Callers without a placing pass rank 0, which counts as
// gold because the test is rank <= 1; rank 4 and beyond get the blue-green metal.
void CelebrationPopup::BuildTrophy(engine::GameObject& prize, bool medal, int rank) {
    using M = engine::MeshRenderer::Mesh;
    // Gold for first place (and every trophy), then silver and bronze, then the game's blue.
    const engine::Color metal = rank <= 1   ? engine::Color{1.f, 0.82f, 0.25f, 1}
                                : rank == 2 ? engine::Color{0.8f, 0.84f, 0.9f, 1}
                                : rank == 3 ? engine::Color{0.85f, 0.52f, 0.25f, 1}
                                            : engine::Color{0.31f, 0.82f, 0.77f, 1};
    if (medal) {
        const engine::Color red{0.9f, 0.28f, 0.3f, 1}, blue{0.18f, 0.5f, 0.93f, 1};
        Mesh(world(), prize, "RibbonLeft", M::Box, red, {-0.22f, 0.72f, 0.05f}, {0.26f, 0.7f, 0.05f})
            .transform()
            .SetLocalEulerAngles({0, 0, -20});
        Mesh(world(), prize, "RibbonRight", M::Box, blue, {0.22f, 0.72f, 0.05f}, {0.26f, 0.7f, 0.05f})
            .transform()
            .SetLocalEulerAngles({0, 0, 20});
        Mesh(world(), prize, "Disc", M::Cylinder, metal, {0, 0, 0}, {1.1f, 0.15f, 1.1f})
            .transform()
            .SetLocalEulerAngles({90, 0, 0});
        Mesh(world(), prize, "Face", M::Cylinder,
             engine::Color{metal.r * 0.8f, metal.g * 0.8f, metal.b * 0.8f, 1}, {0, 0, -0.05f},
             {0.75f, 0.1f, 0.75f})
            .transform()
            .SetLocalEulerAngles({90, 0, 0});
        return;
    }
    const engine::Color dark{0.79f, 0.6f, 0.f, 1};
    Mesh(world(), prize, "Cup", M::Cylinder, metal, {0, 0.45f, 0}, {1.0f, 0.55f, 1.0f});
    Mesh(world(), prize, "Bowl", M::Sphere, metal, {0, 0.15f, 0}, {1.0f, 0.7f, 1.0f});
    Mesh(world(), prize, "HandleLeft", M::Sphere, dark, {-0.6f, 0.45f, 0}, {0.35f, 0.55f, 0.2f});
    Mesh(world(), prize, "HandleRight", M::Sphere, dark, {0.6f, 0.45f, 0}, {0.35f, 0.55f, 0.2f});
    Mesh(world(), prize, "Stem", M::Cylinder, dark, {0, -0.35f, 0}, {0.25f, 0.35f, 0.25f});
    Mesh(world(), prize, "Base", M::Box, dark, {0, -0.75f, 0}, {0.9f, 0.2f, 0.6f});
}

engine::GameObject* CelebrationPopup::BuildRunner(engine::GameObject& holder, int characterType, int outfit) {
    UIModelController* models = UIModelController::Instance();
    if (!models) return nullptr;
    return models->BuildCharacter(holder.transform(), Characters::CharacterType(characterType), outfit,
                                  Layers::kCELEBRATION);
}

// Shows the unlocked model through two nested holders. Without a stage or model controller nothing
// is built, and the reveal carries on with the label alone.
void CelebrationPopup::BuildUnlock(const CelebrationReward& reward) {
    engine::GameObject* stage = _stage.get();
    UIModelController* models = UIModelController::Instance();
    if (!stage || !models) return;
    // The holder leans a helmet towards the camera (which looks along +z from just above); the turner
    // inside it faces the model to the camera and turns it about its own upright axis.
    const bool character = reward.CelebrationRewardOrigin == CelebrationRewardOrigin::CharacterUnlock;
    engine::GameObject& holder = world().CreateObject("Prize", &stage->transform());
    holder.transform().SetLocalPosition(FIRST_SLOT_POSITION + Vector3(0, character ? 2.f : 4.f, 50));
    holder.transform().SetLocalEulerAngles({character ? 0.f : -25.f, 0, 0});
    // Stored as the prize, so ClearModels removes the holder together with the turner and the
    // model inside it.
    _prize = &holder;
    engine::GameObject& turner = world().CreateObject("Turner", &holder.transform());
    // The half turn makes the model face the camera, and Update continues turning from this angle.
    turner.transform().SetLocalEulerAngles({0, 180, 0});
    _turner = &turner;
    if (character) {
        if (engine::GameObject* runner =
                BuildRunner(turner, reward.characterType, reward.characterThemeIndex))
            Fit(*runner, 24.f, true, false);
    } else if (engine::GameObject* helmet = models->BuildHelmet(turner.transform(), reward.helmType, false,
                                                                false, Layers::kCELEBRATION)) {
        Fit(*helmet, 20.f, false, false);
    }
}

void CelebrationPopup::BuildCircularGlow(engine::GameObject& prize) {
    // A ring of sparks around an award.
    for (int i = 0; i < 12; ++i) {
        // Twelve sparks at steps of 30 degrees on a circle of radius 1.05: spark 0 lies at x 1.05,
        // spark 3 at y 1.05.
        const float a = float(i) * 3.14159265f / 6.f;
        engine::MeshRenderer& spark =
            Mesh(world(), prize, "Spark", engine::MeshRenderer::Mesh::Sphere, {1.f, 0.95f, 0.6f, 1},
                 {1.05f * std::cos(a), 1.05f * std::sin(a), 0.2f}, Vector3(0.12f));
        spark.unlit = true;
    }
}

// Removes what belongs to one reward and keeps the stage. Calling it with nothing built is
// harmless, as empty references are skipped.
void CelebrationPopup::ClearModels() {
    // Only the reference is dropped, since the turner is a child of the prize destroyed below;
    // Update must not go on turning it.
    _turner = nullptr;
    if (_stripes) _stripes->SetActive(false);
    for (engine::Ref<engine::GameObject>* model : {&_box, &_prize}) {
        if (engine::GameObject* g = model->get()) world().Destroy(*g);
        *model = nullptr;
    }
}

void CelebrationPopup::SetPrompt(const std::string& key, float alpha) {
    engine::ui::UILabel* prompt = _prompt.get();
    if (!prompt) return;
    // An empty key keeps the present text and changes just the alpha. Reveal uses this to fade the
    // prompt out without looking its text up again.
    if (!key.empty()) prompt->text = Strings::Instance().Get(key);
    prompt->color.a = alpha;
}

void CelebrationPopup::SetGlow(float white, bool shown) {
    engine::GameObject* glow = _glow.get();
    if (!glow) return;
    glow->SetActive(shown);
    // White 0 gives (0.14, 0.19, 0.34), close to the card and hardly visible; white 1 gives (1,
    // 0.95, 0.8). Brightness is thus done by colour, not by transparency.
    const float w = std::clamp(white, 0.f, 1.f);
    // From the card's blue to a warm white.
    const engine::Color c{0.14f + 0.86f * w, 0.19f + 0.76f * w, 0.34f + 0.46f * w, 1};
    for (engine::MeshRenderer* r : glow->GetComponentsInChildren<engine::MeshRenderer>(true)) r->color = c;
}

void CelebrationPopup::Update() {
    if (!isActive()) return;
    const float dt = world().clock.deltaTime;
    // The closed box bobs until the finger goes down, then settles back at its base height.
    if (engine::GameObject* box = _box.get(); box && !celebrationHasStarted) {
        Vector3 p = box->transform().localPosition();
        if (!stopIdleAnim) {
            // The height swings between -1.5 and 1.5, with one full swing taking about 3.1
            // seconds.
            _bobPhase += dt;
            p.y = 1.5f * std::sin(2 * _bobPhase);
        } else {
            // Moves towards zero at 20 units a second from either side. The max and min stop it at
            // exactly 0, so the box cannot pass its base height and tremble around it.
            p.y = p.y > 0 ? std::max(0.f, p.y - 20 * dt) : std::min(0.f, p.y + 20 * dt);
        }
        box->transform().SetLocalPosition(p);
    }
    if (engine::GameObject* stripes = _stripes.get(); stripes && stripes->activeSelf()) {
        const Vector3 e = stripes->transform().localEulerAngles();
        // Stripes and turner use unscaled time, so their speed does not depend on the time scale.
        // The turner needs 9 seconds for a full turn at 40 degrees a second.
        stripes->transform().SetLocalEulerAngles({e.x, e.y, e.z + 12 * world().clock.unscaledDeltaTime});
    }
    if (engine::GameObject* turner = _turner.get()) {
        const Vector3 e = turner->transform().localEulerAngles();
        turner->transform().SetLocalEulerAngles({e.x, e.y + 40 * world().clock.unscaledDeltaTime, e.z});
    }
    if (engine::GameObject* glow = _glow.get(); glow && glow->activeSelf()) {
        const Vector3 e = glow->transform().localEulerAngles();
        // The glow uses scaled time, so it spins four times as fast during the fast-forward.
        glow->transform().SetLocalEulerAngles({e.x, e.y, e.z - 90 * dt});
    }
    // The back key: opens the box, fast-forwards the reveal, or ends the wait for a tap.
    if (world().input.GetKeyDown(engine::Key::Escape)) {
        if (_openEnabled) {
            OnPressed();
            OnReleased();
        } else if (_isWaitingForInput) {
            skipWaitBackButtonPressed = true;
        } else {
            SkipNow();
        }
    }
}

void CelebrationPopup::OnApplicationPause(bool paused) {
    if (paused) {
        // The release may never arrive if the app loses focus with the finger down. It is
        // remembered here and delivered on resume, so the settled box opens instead of staying
        // pressed.
        _releaseOnResume = _isFingerPressed && !celebrationHasStarted;
    } else if (_releaseOnResume) {
        _releaseOnResume = false;
        OnReleased();
    }
}

void CelebrationPopup::OnPressed() {
    // The second test ignores repeated presses until the flag is cleared for the next reward.
    if (!_openEnabled || _isFingerPressed) return;
    _isFingerPressed = true;
    stopIdleAnim = true;
}

void CelebrationPopup::OnReleased() {
    if (!_openEnabled || celebrationHasStarted) return;
    // Both flags change before the sequence starts, so a second release cannot start another
    // reveal of the same reward.
    _openEnabled = false;
    celebrationHasStarted = true;
    StartSequence(Reveal());
}

void CelebrationPopup::SkipNow() {
    // Has an effect only while Reveal allows it, from the moment the prize starts rising until the
    // tap prompt appears. Reveal sets the scale back to 1 itself.
    if (_maySetTimeScale) world().clock.timeScale = kFastForward;
}

// A complete tap, whose meaning depends on the stage reached: open the box, end the wait, or speed
// up the animation.
void CelebrationPopup::Tap() {
    if (_openEnabled) {
        OnPressed();
        OnReleased();
    } else if (_isWaitingForInput) {
        skipWaitBackButtonPressed = true;
    } else {
        SkipNow();
    }
}

// Waits in scaled time, so a fast-forward that begins halfway shortens what is left. Zero or less
// returns without waiting for a frame.
engine::Sequence CelebrationPopup::Wait(float seconds) {
    float left = seconds;
    while (left > 0) {
        co_await engine::NextFrame();
        left -= world().clock.deltaTime;
    }
}

// Plays one reward from the opening to the tap that dismisses it, then hands over to the next
// reward or to End. Hide stops this sequence, so a popup closed before the call to Grant has not
// granted the reward.
engine::Sequence CelebrationPopup::Reveal() {
    // Held as a copy, since the list may be replaced by Setup while this sequence is still
    // running.
    const CelebrationReward reward = rewardsToUnlock[std::size_t(_currentReward)];
    const CelebrationRewardOrigin origin = reward.CelebrationRewardOrigin;
    if (origin == CelebrationRewardOrigin::Chest)
        PlayerInfo::Instance().stats().Increment(Stat::ChestesOpened);
    // An unlock stands on its stripes instead of the glow.
    SetGlow(0, !IsUnlock(origin));
    SoundManager* sounds = SoundManager::Instance();
    if (IsUnlock(origin)) {
        if (_stripes) _stripes->SetActive(true);
        BuildUnlock(reward);
        if (sounds) {
            sounds->SetLoopState(SoundManager::LoopType::unlock);
            sounds->BackgroundSoundChange(false);
        }
    } else {
        // The prize rises out of the box while the box drops away.
        BuildPrize(reward);
        if (sounds) {
            sounds->SetLoopState(SoundManager::LoopType::chestopen);
            sounds->BackgroundSoundChange(false);
        }
        for (float t = 0; t < 0.25f; t += world().clock.deltaTime) {
            // Fades whatever prompt is showing: 0.1 seconds in, the alpha is 0.6. The loop ends
            // before reaching zero, so the alpha is set to 0 afterwards.
            SetPrompt("", 1 - t / 0.25f);
            co_await engine::NextFrame();
        }
        SetPrompt("", 0);
        // Fast-forward is allowed from here on. Unlocks do not pass this line, so a tap during
        // their reveal changes nothing.
        _maySetTimeScale = true;
        const bool jackpot = Chest::IsJackpot(reward);
        const Vector3 start = FIRST_SLOT_POSITION + Vector3(0, 0, 50);
        const Vector3 end = jackpot ? start + kJackpotPosition : start + Vector3(0, 6, 0);
        const Vector3 endScale = jackpot ? kJackpotEndScale : kPrizeEndScale;
        // The box may be anywhere in its bobbing when it is opened, so the fall starts from its
        // present position to avoid a jump.
        Vector3 boxStart = _box ? _box->transform().localPosition() : Vector3(0);
        float t = 0;
        while (t < 2.f) {
            // Time is added before it is used, so the last pass has t of at least 2 and Smooth
            // returns 1: the prize ends at exactly its final size and place without a correction
            // after the loop.
            t += world().clock.deltaTime;
            const float k = Smooth(t / 2.f);
            if (engine::GameObject* prize = _prize.get()) {
                // Size grows over two seconds in both cases, but a jackpot reaches its place after
                // one second and then only grows.
                prize->transform().SetLocalScale(Vector3(0.5f) + (endScale - Vector3(0.5f)) * k);
                prize->transform().SetLocalPosition(start +
                                                    (end - start) * Smooth(t / (jackpot ? 1.f : 2.f)));
                // An even spin of 375 degrees a second, about 750 degrees in two seconds. It
                // overwrites the whole rotation, so the jackpot is left out to keep its backward
                // lean.
                if (!jackpot) prize->transform().SetLocalEulerAngles({0, 1500.f * std::min(t / 4.f, 1.f), 0});
            }
            if (engine::GameObject* box = _box.get())
                box->transform().SetLocalPosition(boxStart + kBoxLeaving * Smooth(t / 0.7f));
            // Whitening starts after half a second and ends with the movement: at t = 1.25 the
            // glow is halfway.
            if (t >= 0.5f) SetGlow((t - 0.5f) / 1.5f, true);
            co_await engine::NextFrame();
        }
        // The fallen box is only hidden here; ClearModels destroys it after the tap.
        if (engine::GameObject* box = _box.get()) box->SetActive(false);
        co_await Wait(0.3f);
    }
    // The label names the prize.
    CelebrationPopupLabelTemplate* label = rewardLabelTemplate.get();
    if (label) {
        switch (reward.rewardType) {
            // Begins at zero because the amount is counted up further down.
            case CelebrationRewardType::coins: label->SetupCoins(); break;
            case CelebrationRewardType::keys: label->SetupKeys(reward.amount); break;
            case CelebrationRewardType::powerup:
                label->SetupPowerup(reward.powerupType, reward.amount);
                break;
            case CelebrationRewardType::symbol:
                // The count still to collect is told with this symbol counted.
                label->SetupSymbol(reward.characterType, reward.amount);
                TasksManager::Instance().PlayerDidThis(TaskTarget::Symbols, reward.amount);
                break;
            case CelebrationRewardType::character:
                label->SetupCharacter(CharacterName(reward.characterType));
                break;
            case CelebrationRewardType::specialHelm: label->SetupSpecialHelm(HelmetUnlockName(reward)); break;
            case CelebrationRewardType::highscore: label->SetupHighScore(reward.score); break;
            case CelebrationRewardType::trophy:
            case CelebrationRewardType::medal: label->SetupAward(reward.amount); break;
            case CelebrationRewardType::topRun: label->SetupTopRun(reward.rank, reward.score); break;
            default: label->Clear(); break;
        }
        // The high-score presenter stands at once; the other labels fade in.
        for (float t = 0; reward.rewardType != CelebrationRewardType::highscore && t < 0.2f;
             t += world().clock.deltaTime) {
            label->SetAlpha(t / 0.2f);
            co_await engine::NextFrame();
        }
        // The fade stops just short of full alpha, and the high score skips it entirely, so full
        // alpha is set here for both.
        label->SetAlpha(1);
    }
    // Paid in one step as soon as the prize is named: granted, off the queue, saved.
    RewardManager::Instance().Grant(reward);
    co_await Wait(0.5f);
    if (reward.rewardType == CelebrationRewardType::coins) {
        // The coins are already granted at this point; the counting is only for show, and stopping
        // it loses nothing.
        co_await CountUp(reward.amount);
    } else if (!IsUnlock(origin) && origin != CelebrationRewardOrigin::Award &&
               origin != CelebrationRewardOrigin::TopRun) {
        co_await Wait(1.f);
    }
    // Takes the glow from white back to the card's blue. A top run skips this and keeps its bright
    // glow until the tap; an unlock has no glow and simply waits half a second.
    for (float t = 0; origin != CelebrationRewardOrigin::TopRun && t < 0.5f; t += world().clock.deltaTime) {
        SetGlow(1 - t / 0.5f, !IsUnlock(origin));
        co_await engine::NextFrame();
    }
    if (!IsUnlock(origin) && origin != CelebrationRewardOrigin::TopRun) co_await Wait(0.5f);
    // "Tap to continue": the fast-forward ends here.
    _maySetTimeScale = false;
    // Reset here so that a fast-forward used on this reward does not carry over to the next one.
    world().clock.timeScale = 1;
    SetPrompt("CELEBRATION_POPUP_CONTINUE", 1);
    _isWaitingForInput = true;
    // Cleared before the loop, so the wait can be ended only by a tap or back key that comes after
    // the prompt is shown.
    skipWaitBackButtonPressed = false;
    while (!skipWaitBackButtonPressed) co_await engine::NextFrame();
    _isWaitingForInput = false;
    skipWaitBackButtonPressed = false;
    SetPrompt("", 0);
    if (label) label->Clear();
    SetGlow(0, false);
    ClearModels();
    // The next reward, or the end.
    celebrationHasStarted = _isFingerPressed = stopIdleAnim = false;
    // anotherReward already says whether the list goes on, so the index is never moved past the
    // last reward.
    if (!anotherReward) {
        End();
        co_return;
    }
    ++_currentReward;
    // Cleared on reaching the last entry. With three rewards, index 1 leaves it true and index 2
    // makes it false, so the third reveal goes to End.
    if (_currentReward >= int(rewardsToUnlock.size()) - 1) anotherReward = false;
    SetControls();
    // Keeps the box closed to taps while it slides in; NextBoxSlidesIn calls SetControls again
    // once it has arrived. A tap in between does nothing, because fast-forward is off as well.
    _openEnabled = false;
    BuildBox(rewardsToUnlock[std::size_t(_currentReward)]);
    if (_box) {
        co_await NextBoxSlidesIn();
    } else {
        celebrationHasStarted = true;
        // A fresh sequence takes over the next reward, and this one ends right after.
        StartSequence(Reveal());
    }
}

engine::Sequence CelebrationPopup::NextBoxSlidesIn() {
    // From far behind to the middle, then it waits for its tap.
    const Vector3 from = OTHER_SLOT_OFFSET * 0.02f;
    for (float t = 0; t < 0.35f; t += world().clock.deltaTime) {
        // The offset shrinks from full to zero with easing, so the box slows down as it arrives.
        if (engine::GameObject* box = _box.get())
            box->transform().SetLocalPosition(from * (1 - Smooth(t / 0.35f)));
        co_await engine::NextFrame();
    }
    // The loop ends just before the full time, so the remaining offset is removed here.
    if (engine::GameObject* box = _box.get()) box->transform().SetLocalPosition(Vector3(0));
    co_await Wait(0.35f);
    SetPrompt("CELEBRATION_POPUP_OPEN", 1);
    SetControls();
}

// Raises the coin label from zero to the amount, or shows a mega jackpot at once. It changes no
// balance; the coins were granted earlier in Reveal.
engine::Sequence CelebrationPopup::CountUp(int amount) {
    // Strictly greater: an amount equal to the limit is still counted up like any other.
    const bool mega = amount > kMegaJackpot;
    CelebrationPopupLabelTemplate* label = rewardLabelTemplate.get();
    _shownCoins = 0;
    co_await Wait(0.5f);
    if (mega) {
        _shownCoins = amount;
        if (label) label->UpdateCoins(amount, true);
    } else {
        // Larger prizes count longer: 20000 coins take 2 seconds, and from 100000 upwards the time
        // stays at 4 seconds.
        const float duration = 1.5f + 2.5f * std::min(float(amount) / 100000.f, 1.f);
        for (float t = 0; t < duration; t += world().clock.deltaTime) {
            _shownCoins = int(std::lround(double(amount) * Smooth(t / duration)));
            if (label) label->UpdateCoins(_shownCoins, false);
            co_await engine::NextFrame();
        }
        // The last step of the loop falls slightly short of the total, so the exact amount is set
        // afterwards.
        _shownCoins = amount;
        if (label) label->UpdateCoins(amount, false);
    }
    // Reported once with the full amount, after either way of showing it, not for each step of the
    // count.
    TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, amount);
}

void CelebrationPopup::End() {
    ClearModels();
    _openEnabled = false;
    SetPrompt("", 0);
    RewardManager& rewards = RewardManager::Instance();
    // The permission for further rounds ends with the queue, so rewards added later do not inherit
    // it.
    if (rewards.rewardsToUnlockCount() == 0) rewards.canShowMultipleQueuedCelebrations = false;
    // Rewards that were queued during this round are shown without closing, but only with that
    // permission. Setup then takes a new copy of the queue and starts again from its first entry.
    if (rewards.rewardsToUnlockCount() > 0 && rewards.canShowMultipleQueuedCelebrations) {
        Setup();
        return;
    }
    if (UIScreenController* screens = UIScreenController::Instance();
        screens && screens->GetCurrentPopupName() == kName)
        screens->ClosePopup();
}

std::string CelebrationPopup::promptText() const {
    // SetPrompt hides the prompt by alpha and keeps its text, so the alpha is tested here: a
    // hidden prompt reads as empty.
    return _prompt && _prompt->color.a > 0 ? _prompt->text : std::string();
}

std::string CelebrationPopup::prizeText() const {
    return rewardLabelTemplate && rewardLabelTemplate->bigLabel ? rewardLabelTemplate->bigLabel->text
                                                                : std::string();
}

std::string CelebrationPopup::prizeSubText() const {
    return rewardLabelTemplate && rewardLabelTemplate->subLabel ? rewardLabelTemplate->subLabel->text
                                                                : std::string();
}

bool CelebrationPopup::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    // Tap and Collect both stand for a whole tap, whereas OnPressed and OnReleased arrive
    // separately and let the box settle while the finger is held. Other operations go to the base
    // screen.
    if (operation == "Tap" || operation == "Collect") {
        Tap();
        return true;
    }
    if (operation == "OnPressed") {
        OnPressed();
        return true;
    }
    if (operation == "OnReleased") {
        OnReleased();
        return true;
    }
    return UIBaseScreen::ReceiveMessage(operation, sender);
}
