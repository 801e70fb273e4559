#pragma once
// The loading screen of the boot scene: it brings in the game scene "Merge" and shows the progress on
// a bar that fills faster than the load reports (it is full well before the end), tells the rest of
// the game that loading has `finished`, and removes itself a second later. It survives the scene
// change on purpose: the world, the run and the menus arrive under it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class UIProgressBar;
}

class LoadScene : public engine::Component {
    ENGINE_COMPONENT(LoadScene, engine::Component)
public:
    static constexpr const char* kGameScene = "Merge";

    // Set once the game scene is in (per world).
    static bool& finished();
    // The bar's value for a raw load progress p (not clamped here).
    static float BarValue(float p) { return p <= 0.6f ? p * 0.5f : p * 0.5f + (p - 0.6f) * 3.f; }

    engine::Ref<engine::ui::UIProgressBar> slider;
    float progress = 0;
    float barValue = 0;

    // Removes the loading screen.
    void DelayLoad();

    void Awake() override;
    void Start() override;

private:
    engine::Sequence Loading();
    void ShowProgress(float p);
};
