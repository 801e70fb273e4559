/*
 * Locks the resume button when the application pauses or returns, and unlocks it after a timed
 * wait. The flag is the state others query; the button's text and interactability follow it.
 */
#include "game/ui/ResumeButtonHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "game/text/Strings.h"

ENGINE_REGISTER_COMPONENT(ResumeButtonHelper);

void ResumeButtonHelper::Awake() { label = gameObject().GetComponent<engine::ui::UIButton>(); }

void ResumeButtonHelper::EnableButton() {
    if (buttonEnabled) return;
    buttonEnabled = true;
    if (engine::ui::UIButton* b = label.get()) {
        b->text = Strings::Instance().Get(LanguageKey::RESUME_BUTTON_HELPER_RESUME);
        b->interactable = true;
    }
}

void ResumeButtonHelper::DisableButton() {
    if (!buttonEnabled) return;
    buttonEnabled = false;
    if (engine::ui::UIButton* b = label.get()) {
        b->text = Strings::Instance().Get(LanguageKey::RESUME_BUTTON_HELPER_WAIT);
        b->interactable = false;
    }
}

void ResumeButtonHelper::OnApplicationPause(bool paused) {
    DisableButton();
    // A wait still running from an earlier return would unlock the button too soon, so it is
    // stopped before a new one starts.
    if (_wait != 0) StopSequence(_wait);
    _wait = paused ? 0 : StartSequence(WaitThenEnable());
}

engine::Sequence ResumeButtonHelper::WaitThenEnable() {
    // Unscaled time is used because the pause screen stops game time, and a scaled wait would not
    // end.
    const float until = engine::Time::unscaledTime() + kMinimumWait;
    while (engine::Time::unscaledTime() < until) co_await engine::NextFrame();
    _wait = 0;
    EnableButton();
}
