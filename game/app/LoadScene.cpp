#include "game/app/LoadScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIProgressBar.h"
#include "game/app/Trace.h"

ENGINE_REGISTER_COMPONENT(LoadScene);

namespace {
struct LoadSceneState {
    bool finished = false;
};
}  // namespace

bool& LoadScene::finished() { return engine::World::Current().Service<LoadSceneState>().finished; }

void LoadScene::Awake() {
    if (!slider) slider = gameObject().GetComponentInChildren<engine::ui::UIProgressBar>(true);
    ShowProgress(0);
}

void LoadScene::Start() {
    gameObject().dontDestroyOnLoad = true;
    world().LoadScene(kGameScene);
    StartSequence(Loading());
}

void LoadScene::ShowProgress(float p) {
    progress = 0;
    progress = p;
    barValue = BarValue(p);
    if (engine::ui::UIProgressBar* bar = slider.get()) bar->SetValue(barValue);
}

engine::Sequence LoadScene::Loading() {
    // The engine builds the scene at the end of the frame that asked for it: the load reports 0.9
    // (everything read, objects not yet awake) until the scene is there.
    ShowProgress(0);
    while (world().sceneName() != kGameScene) {
        co_await engine::NextFrame();
        ShowProgress(world().sceneName() == kGameScene ? 1.f : 0.9f);
    }
    ShowProgress(1);
    finished() = true;
    Trace::Write("loaded", {{"scene", kGameScene}});
    co_await engine::NextFrame();
    // The full bar has been seen; the menu is up under it, so it goes at once rather than lingering
    // over the play button until the loading screen itself goes.
    if (engine::ui::UIProgressBar* bar = slider.get()) bar->gameObject().SetActive(false);
    co_await engine::WaitSeconds(1.f);
    DelayLoad();
}

void LoadScene::DelayLoad() { world().Destroy(gameObject()); }
