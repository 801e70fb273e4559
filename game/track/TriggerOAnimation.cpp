/*
 * Reacts to the character entering the trigger volume by blending to a clip, playing a sound and
 * starting the particles, each part depending on its own setting.
 */
#include "game/track/TriggerOAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(TriggerOAnimation);

void TriggerOAnimation::Load(const nlohmann::json& data) {
    // The base reads the volume and particle names that Awake resolves.
    TriggerO::Load(data);
    engine::JsonRead(data, "triggerClip", triggerClip);
    engine::JsonRead(data, "triggerAudio", triggerAudio);
    engine::JsonRead(data, "triggerAudioVolume", triggerAudioVolume);
}

void TriggerOAnimation::TriggerOnEnter(engine::Collider& collider) {
    // Other colliders entering the volume must not set off the reaction.
    if (collider.layer() != world().physics.NameToLayer("Character")) return;
    engine::Animation* a = anim.get();
    if (triggerClip.empty() || !a || !a->HasClip(triggerClip))
        engine::Log::Info("triggerClip is null Or " + gameObject().name +
                          "'s animation has not triggerClip.");
    if (a) a->CrossFade(triggerClip, 0.2f);
    if (!triggerAudio.empty()) {
        engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
        // The source is added on the first sound and found again on later ones, so a reused prop
        // does not collect sources.
        if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
        source->PlayOneShot(triggerAudio, triggerAudioVolume);
    }
    if (auto* p = triggerParticle.get()) p->Play();
}
