/*
 * Switches the board between its glide and ride clips as the character hangs in the air or lands.
 * RegisterEvents binds to the character and keeps one handle per event, which OnDestroy uses to
 * unsubscribe. Both handlers capture this component, so they must be removed before it goes away.
 */
#include "game/pickups/HelmetGlider.h"

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/run/Character.h"

ENGINE_REGISTER_COMPONENT(HelmetGlider);

void HelmetGlider::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "glideClip", glideClip);
    engine::JsonRead(data, "rideClip", rideClip);
}

void HelmetGlider::RegisterEvents() {
    // A repeat call while bound stops here, so no handler is added twice. If there is no character
    // yet, nothing is stored and a later call can still bind.
    if (_character) return;
    Character* c = Character::Instance();
    if (!c) return;
    _character = c;
    _hangtime = c->OnHangtime.Add([this] {
        gliding = true;
        Play(glideClip);
    });
    _landing = c->OnLanding.Add([this](engine::Transform&) {
        gliding = false;
        Play(rideClip);
    });
}

void HelmetGlider::Play(const std::string& clip) {
    if (engine::Animation* anim = gameObject().GetComponentInChildren<engine::Animation>(true))
        if (anim->HasClip(clip)) anim->CrossFade(clip, 0.2f);
}

void HelmetGlider::OnDestroy() {
    if (Character* c = _character.get()) {
        c->OnHangtime.Remove(_hangtime);
        c->OnLanding.Remove(_landing);
    }
    _character.Reset();
}
