/*
 * Runs the coin magnet on the character: shows the magnet and its hold animation, opens the
 * trigger volume and sends coins that touch it towards the hand. FindParts gathers the scene
 * parts, Before switches everything on, EveryFrame keeps the coin effect at the magnet and After
 * switches it off. In between, the volume's enter event calls CoinTriggerHit, which starts one
 * pull sequence per accepted coin. Parts that were not found are skipped, so the magnet runs
 * without them.
 */
#include "game/pickups/CoinMagnetAttachment.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/pickups/CoinMagnetPull.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/Coin.h"
#include "game/track/Glow.h"
#include "game/track/OnTriggerObject.h"
#include "game/track/PickupParticles.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(CoinMagnetAttachment);

namespace {
constexpr float kHighBand = 70;
const char* const kHoldMagnet = "hold_magnet";
}  // namespace

CoinMagnetAttachment* CoinMagnetAttachment::Instance() {
    return engine::SceneInstance<CoinMagnetAttachment>();
}

void CoinMagnetAttachment::Load(const nlohmann::json& data) {
    CharacterAttachment::Load(data);
    engine::JsonRead(data, "pullSpeed", pullSpeed);
}

void CoinMagnetAttachment::Start() { FindParts(); }

void CoinMagnetAttachment::FindParts() {
    character = Character::Instance();
    if (!character) return;
    meshCoinMagnet = FindCharacterPart("meshCoinMagnet");
    // The relay is stored on the character, so it is looked up only while the character has none
    // yet.
    if (!character->coinMagnetCollider)
        if (engine::GameObject* volume = FindCharacterPart("coinMagnetCollider"))
            character->coinMagnetCollider = volume->GetComponent<OnTriggerObject>();
    coinMagnetCollider = character->coinMagnetCollider;
    if (PickupParticles* particles = character->CharacterPickupParticleSystem.get())
        coinEFX = particles->coinEffect.target;
    if (engine::GameObject* model = character->characterModel.get())
        characterAnimation = model->GetComponentInChildren<engine::Animation>(true);
    if (engine::Animation* anim = characterAnimation.get()) {
        engine::Animation::State* state = anim->GetState(kHoldMagnet);
        // An animation without the clip gets one added, so `state` is set from here on. It stays
        // disabled until SetHoldMagnet turns it on.
        if (!state) state = &anim->AddClip(kHoldMagnet, 1.f, engine::Animation::Wrap::Loop, 3);
        state->mixingBone = "shoulderTransform";
        state->layer = 3;
        state->weight = 0.9f;
        state->enabled = false;
    }
}

void CoinMagnetAttachment::OnDestroy() {
    // The handler captures `this`, so it must leave the relay before this component is gone.
    if (OnTriggerObject* relay = coinMagnetCollider.get(); relay && triggerHandle)
        relay->OnEnter.Remove(triggerHandle);
    triggerHandle = 0;
}

void CoinMagnetAttachment::SetHoldMagnet(bool on) {
    engine::Animation* anim = characterAnimation.get();
    if (!anim) return;
    engine::Animation::State* state = anim->GetState(kHoldMagnet);
    if (!state) return;
    if (on) {
        anim->Play(kHoldMagnet);
        // Set on every start, because switching off leaves the weight at 0.
        state->weight = 0.9f;
        state->enabled = true;
    } else {
        state->enabled = false;
        state->weight = 0;
    }
}

void CoinMagnetAttachment::Before() {
    // Tries again when Start found no character.
    if (!character) FindParts();
    GameStats& stats = GameStats::Instance();
    ++stats.pickedUpPowerups;
    Powerup = stats.RegisterPowerup(PropType::coinmagnet);
    paused = false;
    CharacterAttachmentAudio::MagnetLoop(true);
    if (Character* c = character.get(); c && c->IsStumbling()) c->StopStumble();
    SetPartVisible(meshCoinMagnet.get(), true);
    SetHoldMagnet(true);
    if (OnTriggerObject* relay = coinMagnetCollider.get()) {
        // After leaves the handler registered, and a restart skips After altogether. Without this
        // removal a second run would add a second handler and each coin would be handled twice.
        if (triggerHandle) relay->OnEnter.Remove(triggerHandle);
        triggerHandle = relay->OnEnter.Add([this](engine::Collider& c) { CoinTriggerHit(c); });
        if (auto* volume = relay->gameObject().GetComponent<engine::Collider>()) volume->SetEnabled(true);
    }
    isActive = true;
    // Clears a halt left from an earlier run, which would otherwise still be set for this one.
    stop = StopFlag::None;
}

void CoinMagnetAttachment::EveryFrame() {
    if (engine::GameObject* efx = coinEFX.get()) efx->transform().SetPosition(MagnetPosition());
}

void CoinMagnetAttachment::After() {
    // Closing the volume stops new coins from entering. Pulls already under way are separate
    // sequences and are not ended here.
    if (OnTriggerObject* relay = coinMagnetCollider.get())
        if (auto* volume = relay->gameObject().GetComponent<engine::Collider>()) volume->SetEnabled(false);
    isActive = false;
    SetPartVisible(meshCoinMagnet.get(), false);
    // Undoes EveryFrame, which moved the effect in world space: it goes back to its fixed offset
    // from its parent.
    if (engine::GameObject* efx = coinEFX.get())
        efx->transform().SetLocalPosition(PickupParticles::coinEfxOffset);
    SetHoldMagnet(false);
    CharacterAttachmentAudio::MagnetLoop(false);
}

// Where pulled coins head for: the magnet mesh, or the character without one, or this object as
// the last resort.
engine::Vector3 CoinMagnetAttachment::MagnetPosition() const {
    if (engine::GameObject* magnet = meshCoinMagnet.get()) return magnet->transform().position();
    if (Character* c = character.get()) return c->transform().position();
    return transform().position();
}

bool CoinMagnetAttachment::SameHeightBand(float characterY, float coinY) {
    // What counts is the band, not the distance: 0 and 69 are both in band 1 and match, while 69
    // (band 1) and 70 (band 2) do not, nor do 0 and -1.
    auto band = [](float y) { return y >= kHighBand ? 2 : (y >= 0 ? 1 : 0); };
    return band(characterY) == band(coinY);
}

void CoinMagnetAttachment::CoinTriggerHit(engine::Collider& collider) {
    Coin* coin = collider.gameObject().GetComponent<Coin>();
    // The touched collider may sit on a child of the coin.
    if (!coin) coin = collider.gameObject().GetComponentInParent<Coin>();
    if (!coin || !coin->canPickup || coin->inPool()) return;
    Character* c = character.get();
    if (!c) return;
    if (!SameHeightBand(c->transform().position().y, coin->transform().position().y)) return;
    // Both the collider that was hit and the coin's own are turned off, so the coin cannot trigger
    // again on its way.
    collider.SetEnabled(false);
    if (engine::Collider* own = coin->pickupCollider.get()) own->SetEnabled(false);
    engine::Vector3 from = c->transform().position();
    if (engine::CharacterController* controller = c->characterController.get())
        from = controller->transform().position();
    // The duration is fixed from the distance at this moment, although the target keeps moving
    // during the pull.
    const float duration =
        CoinMagnetPull::Duration(glm::length(coin->transform().position() - from), pullSpeed);
    engine::GameObject* glow = coin->glow ? &coin->glow->gameObject() : nullptr;
    // The target is passed as a callable so that the pull can ask for the magnet's place each
    // frame. The coin is credited in the arrival callback, not here, so a dropped pull counts
    // nothing.
    StartSequence(CoinMagnetPull::Run(
        coin, &coin->gameObject(), glow, duration, [this] { return MagnetPosition(); }, c,
        [](Coin& pulled, Character* who) {
            if (who) who->NotifyPickup(&pulled);
            ++GameStats::Instance().coinsCoinMagnet;
        },
        pulls));
}
