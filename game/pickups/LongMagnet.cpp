/*
 * Turns a set of holders into a switched pull volume and handles what that volume touches.
 * Activate and Deactivate change longMagnetSuction, whose change event calls SetTrigger to switch
 * the collider, and the relay's enter event then leads to CoinHit. Coins are pulled by a running
 * sequence towards PullTarget, while other pickups are collected on the spot. Connect makes the
 * subscriptions and must have run before a change of holders can reach the collider.
 */
#include "game/pickups/LongMagnet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/pickups/CharacterAttachment.h"
#include "game/pickups/CoinMagnetPull.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/SuperShoes.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/OnTriggerObject.h"

ENGINE_REGISTER_COMPONENT(LongMagnet);

LongMagnet* LongMagnet::Instance() { return engine::SceneInstance<LongMagnet>(); }

void LongMagnet::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "pullSpeed", pullSpeed);
    engine::JsonRead(data, "pullTargetOffset", pullTargetOffset);
}

void LongMagnet::Start() { Connect(); }

void LongMagnet::Connect() {
    // The lookup runs ahead of the guard, so each call retries references that were not found
    // earlier, while the subscriptions are made just once.
    FindRelay();
    if (connected) return;
    game = Game::Instance();
    if (Game* g = game.get())
        isInGameHandle = g->IsInGame.OnChange.Add([this](bool inGame) {
            if (inGame) longMagnetSuction.Clear();
        });
    suctionHandle = longMagnetSuction.OnChange.Add([this](bool on) { SetTrigger(on); });
    connected = true;
    // The change event reports only later changes, so the present value is applied by hand. This
    // also switches the volume off when nobody holds the magnet yet.
    SetTrigger(longMagnetSuction.Value());
}

void LongMagnet::FindRelay() {
    if (!character) character = Character::Instance();
    if (!meshSuperShoes) meshSuperShoes = CharacterAttachment::FindCharacterPart("meshSuperShoes");
    Character* c = character.get();
    if (!c || coinMagnetCollider) return;
    // A relay already set on the character wins; otherwise the part is looked up by name and
    // stored there as well.
    if (!c->coinMagnetLongCollider)
        if (engine::GameObject* volume = CharacterAttachment::FindCharacterPart("coinMagnetLongCollider"))
            c->coinMagnetLongCollider = volume->GetComponent<OnTriggerObject>();
    coinMagnetCollider = c->coinMagnetLongCollider;
}

void LongMagnet::OnDestroy() {
    // A zero handle means the subscription was never made. The handlers capture this component, so
    // each one that was added has to be removed here.
    if (Game* g = game.get(); g && isInGameHandle) g->IsInGame.OnChange.Remove(isInGameHandle);
    if (suctionHandle) longMagnetSuction.OnChange.Remove(suctionHandle);
    if (OnTriggerObject* relay = coinMagnetCollider.get(); relay && triggerHandle)
        relay->OnEnter.Remove(triggerHandle);
}

void LongMagnet::SetTrigger(bool on) {
    FindRelay();
    OnTriggerObject* relay = coinMagnetCollider.get();
    if (!relay) return;
    // The enter handler is added at the first switch-on and then kept. Switching off only disables
    // the collider, and the handle check stops a second switch-on from adding the handler again,
    // which would report each hit twice.
    if (on && !triggerHandle) triggerHandle = relay->OnEnter.Add([this](engine::Collider& c) { CoinHit(c); });
    if (auto* volume = relay->gameObject().GetComponent<engine::Collider>()) volume->SetEnabled(on);
}

void LongMagnet::Activate(const void* holder) {
    // A user may activate the magnet before Start has run, so the connection is made first.
    Connect();
    longMagnetSuction.Add(holder);
}

void LongMagnet::Deactivate(const void* holder) { longMagnetSuction.Remove(holder); }

bool LongMagnet::ShouldBeActive() const {
    if (Helmet* helmet = Helmet::Instance();
        helmet && helmet->isActive && helmet->GetCurrentEquippedHelmet() == Helmets::GliderType)
        return true;
    SuperShoes* shoes = SuperShoes::Instance();
    return shoes && shoes->isActive;
}

engine::Vector3 LongMagnet::PullTarget() const {
    // The offset applies only to the shoes' position; without the shoes mesh the target is the
    // character's own position, and without a character it is this object's.
    if (engine::GameObject* shoes = meshSuperShoes.get())
        return shoes->transform().position() + pullTargetOffset;
    if (Character* c = character.get()) return c->transform().position();
    return transform().position();
}

void LongMagnet::CoinHit(engine::Collider& collider) {
    Game* g = game.get();
    if (g && g->IsInFlypackMode()) return;
    Character* c = character.get();
    if (!c) return;
    engine::GameObject& touched = collider.gameObject();
    Coin* coin = touched.GetComponent<Coin>();
    // The touched collider may sit on a child of the coin, so the parents are searched too.
    if (!coin) coin = touched.GetComponentInParent<Coin>();
    if (coin) {
        if (!coin->canPickup || coin->inPool()) return;
        // Both the touched collider and the coin's own pickup collider go off before the pull
        // starts, so the coin cannot be hit again on its way and counted twice.
        collider.SetEnabled(false);
        if (engine::Collider* own = coin->pickupCollider.get()) own->SetEnabled(false);
        engine::Transform* pivot = coin->PivotTransform();
        // The pivot is what travels when the coin has one, and the distance below is measured from
        // that same object.
        engine::GameObject* moved = pivot ? &pivot->gameObject() : &coin->gameObject();
        engine::Vector3 from = c->transform().position();
        if (engine::CharacterController* controller = c->characterController.get())
            from = controller->transform().position();
        const float duration =
            CoinMagnetPull::Duration(glm::length(moved->transform().position() - from), pullSpeed);
        // The duration is set once from the distance at the moment of the hit, but the target is
        // passed as a function, so it can follow the moving runner. The pickup is reported through
        // the callback, not here.
        StartSequence(CoinMagnetPull::Run(
            coin, moved, nullptr, duration, [this] { return PullTarget(); }, c,
            [](Coin& pulled, Character* who) {
                if (who) who->NotifyPickup(&pulled);
            },
            pulls));
        return;
    }
    // A power-up pickup (never a coin of some other emitter under the touched object).
    IPickup* pickup = touched.GetComponent<IPickup>();
    if (!pickup) pickup = touched.GetComponentInParent<IPickup>();
    // The children are searched last, and coins among them are passed over so that the first
    // pickup of another kind is taken.
    if (!pickup)
        for (IPickup* p : touched.GetComponentsInChildren<IPickup>())
            if (!p->IsTypeOf(Coin::StaticType())) {
                pickup = p;
                break;
            }
    if (pickup && pickup->canPickup && !pickup->IsTypeOf(Coin::StaticType()))
        pickup->NotifyPickup(c->CharacterPickupParticleSystem.get());
}
