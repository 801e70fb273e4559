/*
 * Plays the idle clip on the menu character and breaks it up with randomly picked rummage clips.
 * Starting sets a deadline in game time; Update waits for it, sets the next one, then fades to a
 * clip with the idle queued behind it. Stopping clears the playing flag and disables the
 * component, and a later start draws a fresh delay.
 */
#include "game/run/TopMenuAnimations.h"

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/run/Character.h"

ENGINE_REGISTER_COMPONENT(TopMenuAnimations);

void TopMenuAnimations::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "idleAnimation", idleAnimation);
    engine::JsonRead(data, "rummageAnimations", rummageAnimations);
    engine::JsonRead(data, "minRummageDelay", minRummageDelay);
    engine::JsonRead(data, "maxRummageDelay", maxRummageDelay);
}

// Prefers an animation under the character's model and falls back to one under the character's own
// object. The result is null when neither exists, so callers must check it.
engine::Animation* TopMenuAnimations::CharacterAnimation() const {
    Character* character = Character::Instance();
    if (!character) return nullptr;
    if (engine::GameObject* model = character->characterModel.get())
        if (auto* anim = model->GetComponentInChildren<engine::Animation>(true)) return anim;
    return character->gameObject().GetComponentInChildren<engine::Animation>(true);
}

void TopMenuAnimations::ScheduleNext() {
    _nextRummage = engine::Time::time() + world().random.Range(minRummageDelay, maxRummageDelay);
}

void TopMenuAnimations::StartPlayIdleRummagesAnimation() {
    SetEnabled(true);
    _playing = true;
    if (engine::Animation* anim = CharacterAnimation(); anim && anim->HasClip(idleAnimation))
        anim->CrossFade(idleAnimation, 0.2f);
    ScheduleNext();
}

void TopMenuAnimations::StopPlayIdleRummagesAnimation() {
    _playing = false;
    SetEnabled(false);
}

void TopMenuAnimations::Update() {
    if (!_playing || engine::Time::time() < _nextRummage) return;
    // Rescheduled before the checks, so a missing animation or clip costs one more wait instead of
    // a retry on every update.
    ScheduleNext();
    engine::Animation* anim = CharacterAnimation();
    if (!anim || rummageAnimations.empty()) return;
    const std::string& clip = rummageAnimations[world().random.Range(0, int(rummageAnimations.size()))];
    if (!anim->HasClip(clip)) return;
    anim->CrossFade(clip, 0.2f);
    if (anim->HasClip(idleAnimation)) anim->CrossFadeQueued(idleAnimation, 0.2f);
}
