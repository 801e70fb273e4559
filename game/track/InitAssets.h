#pragma once
// The scene's look: the authored sky and fog colours, and the one control the game has over them,
// SetFogRate, which scales all four together (1 = the normal sky, lower = darker, as inside a
// staircase or a tunnel). One per scene.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class InitAssets : public engine::Component {
    ENGINE_COMPONENT(InitAssets, engine::Component)
public:
    static InitAssets* Instance();

    engine::Color fogGradientTop{0.35f, 0.62f, 0.95f};
    engine::Color fogGradientBottom{0.85f, 0.93f, 1.f};
    engine::Color fogSilhouetteColor{0.80f, 0.90f, 1.f};
    float fogGradientOffset = 0.f;
    float currentRate = 1.f;

    // Sets "_SkyGradientTopColor", "_SkyGradientBottomColor", "_FogSilhouetteColor" and
    // "_SkyGradientOffset" to the authored values times rate.
    void SetFogRate(float rate);
    // Calls SetFogRate on the scene's component, if there is one.
    static void SetSceneFogRate(float rate);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
