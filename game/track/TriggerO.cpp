/*
 * Resolves the authored trigger volume and particle names in Awake, subscribes to the volume, and
 * places it afresh on each activation. What happens on entering is left to subclasses through
 * TriggerOnEnter.
 */
#include "game/track/TriggerO.h"

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/Game.h"
#include "game/track/OnTriggerObject.h"
#include "game/track/TrackPiece.h"

ENGINE_REGISTER_COMPONENT(TriggerO);

void TriggerO::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "onTrigger", _triggerName);
    engine::JsonRead(data, "idleClip", idleClip);
    engine::JsonRead(data, "interval", interval);
    engine::JsonRead(data, "triggerParticle", _particleName);
}

void TriggerO::Awake() {
    if (engine::GameObject* t = TrackPiece::FindByName(*this, _triggerName))
        onTrigger = t->GetComponent<OnTriggerObject>();
    if (!_triggerName.empty() && !onTrigger)
        engine::Log::Warning("TriggerO trigger volume not found: " + _triggerName + " on " +
                             gameObject().name);
    anim = gameObject().GetComponentInChildren<engine::Animation>(true);
    if (engine::GameObject* p = TrackPiece::FindByName(*this, _particleName))
        triggerParticle = p->GetComponent<engine::ParticleSystem>();
    // The handler calls a virtual method, so a subclass overrides TriggerOnEnter without
    // subscribing itself.
    if (OnTriggerObject* volume = onTrigger.get())
        volume->OnEnter.Add([this](engine::Collider& c) { TriggerOnEnter(c); });
    BaseO::Awake();
    // Starts the prop at rest; it needs the references resolved above.
    OnDeactivate();
}

void TriggerO::OnActivate() {
    OnTriggerObject* volume = onTrigger.get();
    if (!volume) return;
    float speed = 0;
    if (Game* game = Game::Instance()) {
        speed = game->currentSpeed;
        // A speed of 0 would put the volume right at the prop, so the minimum speed stands in.
        if (!(speed > 0)) speed = game->speed.min;
    } else {
        speed = Game::SpeedInfo{}.min;
    }
    // At speed 100 and interval 1.5 the volume sits at local z -150.
    volume->transform().SetLocalPosition({0, 0, -speed * interval});
    if (engine::Animation* a = anim.get(); a && !idleClip.empty() && a->HasClip(idleClip)) {
        a->SetEnabled(true);
        a->Play(idleClip);
    }
    if (auto* p = triggerParticle.get()) p->Stop();
}

void TriggerO::OnDeactivate() {
    // Without a volume OnActivate returns before starting the animation, so it is not stopped here
    // either.
    if (onTrigger && anim) {
        anim->Stop();
        anim->SetEnabled(false);
    }
    if (auto* p = triggerParticle.get()) p->Stop();
}
