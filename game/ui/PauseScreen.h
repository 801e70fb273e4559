#pragma once
// The pause screen ("PauseUI"): shown, it freezes the run (time scale 0) and counts the seconds
// spent in one lane so far; "Resume" goes back to the in-run display, whose countdown restarts the
// run, and "Main menu" leaves the run. After a return to the application the resume button waits a
// moment (ResumeButtonHelper), and while it waits the way back to the run stays shut.
#include "engine/core/Ref.h"
#include "game/ui/UIBaseScreen.h"

class ResumeButtonHelper;

class PauseScreen : public UIBaseScreen {
    ENGINE_COMPONENT(PauseScreen, UIBaseScreen)
public:
    // The resume button still waits after a return to the application.
    bool IsWaiting() const;
    ResumeButtonHelper* resumeBtnHelper() const { return _resumeBtnHelper.get(); }

    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<ResumeButtonHelper> _resumeBtnHelper;
};
