#pragma once
// Guards the pause screen's resume button: when the application goes to the background and comes
// back, the button waits at least a second of real time before it can be pressed again, so the tap
// that brings the game back cannot also restart the run.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class UIButton;
}

class ResumeButtonHelper : public engine::Component {
    ENGINE_COMPONENT(ResumeButtonHelper, engine::Component)
public:
    ResumeButtonHelper() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    static constexpr float kMinimumWait = 1.0f;

    bool isButtonEnabled() const { return buttonEnabled; }
    void EnableButton();
    void DisableButton();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Sequence WaitThenEnable();

    bool buttonEnabled = true;
    engine::Ref<engine::ui::UIButton> label;
    engine::SequenceHandle _wait = 0;
};
