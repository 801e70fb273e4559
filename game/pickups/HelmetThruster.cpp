/*
 * Prepares the jets of a helmet model for use: Load reads which jump style they belong to and
 * which clip they play, then Initialize hides the meshes, readies the clip and detaches the
 * particles. Load has to come first, because Initialize looks up its animation states by the
 * loaded clip name.
 */
#include "game/pickups/HelmetThruster.h"

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(helmetThruster);

void helmetThruster::Load(const nlohmann::json& data) {
    std::string style;
    // Only the exact text "Double" selects the double jump; other text gives Super, and a missing
    // key keeps the current style.
    if (engine::JsonRead(data, "jumpStyle", style))
        _jumpStyle = style == "Double" ? JumpStyle::Double : JumpStyle::Super;
    engine::JsonRead(data, "clip", clip);
}

void helmetThruster::Initialize() {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        r->SetEnabled(false);
    for (engine::Animation* anim : gameObject().GetComponentsInChildren<engine::Animation>(true))
        if (engine::Animation::State* state = anim->GetState(clip)) {
            state->enabled = true;
            state->weight = 1;
        }
    if (engine::ParticleSystem* particles = gameObject().GetComponentInChildren<engine::ParticleSystem>(true))
        particles->transform().SetParent(nullptr, true);
    _initialized = true;
}
