#pragma once
// The exit question ("Leave the game?"). It fades in and out on real time, so it also moves while
// the run is frozen behind it: shown over a run it stops the clock, and answering "stay" during a
// run goes to the pause screen, where the run stays frozen. Leaving saves the profile first.
#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/ui/UIBaseScreen.h"

namespace engine::ui {
class UIPanel;
}

class EXITPopup : public UIBaseScreen {
    ENGINE_COMPONENT(EXITPopup, UIBaseScreen)
public:
    float duation = 0.3f;  // seconds of a whole fade
    engine::Ref<engine::ui::UIPanel> panel;
    bool isshow = false;

    // "Leave": saves and quits.
    void EXit();
    // "Stay": closes the question; during a run the pause screen follows.
    void Close();
    bool fading() const { return _fade.active; }

    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Load(const nlohmann::json& data) override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

private:
    struct Fade {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::function<void()> onEnd;
    };
    void StartFade(float from, float to, float duration, std::function<void()> onEnd);
    void SetAlpha(float a);
    float Alpha() const;

    Fade _fade;
    bool _frozeTime = false;
};
