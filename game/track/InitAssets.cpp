/*
 * Publishes the sky gradient and fog values as global shader settings, scaled by one rate. Awake
 * applies rate 1, which puts the loaded values in force. Each call scales the authored fields
 * rather than the previous result, so rates do not compound: 0.5 followed by 1 restores the normal
 * look.
 */
#include "game/track/InitAssets.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(InitAssets);

namespace {
// Alpha is kept as authored; at rate 0.5 a channel of 0.8 becomes 0.4.
engine::Color Scaled(const engine::Color& c, float rate) { return {c.r * rate, c.g * rate, c.b * rate, c.a}; }
}  // namespace

InitAssets* InitAssets::Instance() { return engine::SceneInstance<InitAssets>(); }

void InitAssets::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "fogGradientTop", fogGradientTop);
    engine::JsonRead(data, "fogGradientBottom", fogGradientBottom);
    engine::JsonRead(data, "fogSilhouetteColor", fogSilhouetteColor);
    engine::JsonRead(data, "fogGradientOffset", fogGradientOffset);
}

void InitAssets::Awake() { SetFogRate(1); }

void InitAssets::SetFogRate(float rate) {
    currentRate = rate;
    engine::RenderSettings& look = world().render;
    look.SetGlobalColor("_SkyGradientTopColor", Scaled(fogGradientTop, rate));
    look.SetGlobalColor("_SkyGradientBottomColor", Scaled(fogGradientBottom, rate));
    look.SetGlobalColor("_FogSilhouetteColor", Scaled(fogSilhouetteColor, rate));
    look.SetGlobalFloat("_SkyGradientOffset", fogGradientOffset * rate);
}

void InitAssets::SetSceneFogRate(float rate) {
    if (InitAssets* look = Instance()) look->SetFogRate(rate);
}
