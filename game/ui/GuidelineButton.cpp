/*
 * Lets a menu button explain itself before it does its work, driven by pairs of "should show" and
 * "has shown" flags in PlayerInfo. OnEnable raises the badge when ShouldInfoIconShow finds the
 * guideline due, and Update takes it down once that is no longer so. Send either spends the click
 * on the explanation and updates the profile, or opens the button's own popup or screen. The flags
 * are shared by all these buttons, so one button's click can make the next one's guideline due.
 */
#include "game/ui/GuidelineButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(GuidelineButton);

void GuidelineButton::Load(const nlohmann::json& data) {
    UIBasicButton::Load(data);
    int type = int(guidelineButtonType);
    if (engine::JsonRead(data, "guidelineButtonType", type)) {
        // A number outside the enum is not cast: 7 gives a warning and leaves the type as it was.
        if (type >= 0 && type <= 4)
            guidelineButtonType = GuidelineButtonType(type);
        else
            engine::JsonWarn(data, "guidelineButtonType", "not one of 0..4; kept _notSet");
    }
    engine::JsonRead(data, "infoIconName", infoIconName);
}

void GuidelineButton::Awake() {
    UIBasicButton::Awake();
    // The name can come from the loaded data, so Load has to run before this lookup.
    _icon = gameObject().FindChild(infoIconName);
}

void GuidelineButton::OnEnable() {
    if (ShouldInfoIconShow()) _showIcon = true;
    // Called even when nothing is due, so an icon left visible in the layout is hidden.
    ShowIcon();
}

void GuidelineButton::ShowIcon() {
    if (engine::GameObject* icon = _icon.get()) icon->SetActive(_showIcon);
}

// Each later guideline waits for the "should show" flags of the earlier ones. With helmet and
// task1 both pending, task1 gets false until the helmet's flag is cleared, and the player menu
// waits for both.
bool GuidelineButton::ShouldInfoIconShow() const {
    const PlayerInfo& p = PlayerInfo::Instance();
    switch (guidelineButtonType) {
        case GuidelineButtonType::helmet: return p.shouldShowHelmetPopup() && !p.hasShownHelmetPopup();
        case GuidelineButtonType::task1:
            if (!p.shouldShowTask1Popup() || p.hasShownTask1Popup()) return false;
            if (p.shouldShowHelmetPopup()) {
                engine::Log::Info("Tried to show collect guideline icon when helmet was active");
                return false;
            }
            return true;
        case GuidelineButtonType::playerMenuIntroduction:
            if (!p.shouldShowPlayerMenuPopup() || p.hasShownPlayerMenuPopup()) return false;
            if (p.shouldShowHelmetPopup() || p.shouldShowTask1Popup()) {
                engine::Log::Info("Tried to show collect guideline icon when helmet or task was active");
                return false;
            }
            return true;
        case GuidelineButtonType::shopMenuIntroduction: return false;
        case GuidelineButtonType::_notSet:
        default: engine::Log::Error("A guideline button wiggler is not set properly."); return false;
    }
}

// Only takes the badge down. A guideline that becomes due while the button is already enabled gets
// its badge at the next OnEnable.
void GuidelineButton::Update() {
    if (_showIcon && !ShouldInfoIconShow()) {
        _showIcon = false;
        ShowIcon();
    }
}

void GuidelineButton::Send() {
    // Explained elsewhere since the badge went up: the click does the button's work.
    if (_showIcon && !ShouldInfoIconShow()) _showIcon = false;
    UIScreenController* screens = UIScreenController::Instance();
    auto queue = [&](const char* popup) {
        if (screens) screens->QueuePopup(popup);
    };
    auto push = [&](const char* screen) {
        if (screens) screens->PushScreen(screen);
    };
    PlayerInfo& p = PlayerInfo::Instance();
    // The first click is used up by the explanation: the return below keeps the normal action for
    // the next click.
    if (_showIcon) {
        _showIcon = false;
        ShowIcon();
        switch (guidelineButtonType) {
            case GuidelineButtonType::helmet:
                queue("TutorialPopup");
                p.SetHasShownHelmetPopup(true);
                // Clearing this flag is what lets the next guideline through, because the other
                // buttons test it and not the "has shown" one.
                p.SetShouldShowHelmetPopup(false);
                break;
            case GuidelineButtonType::task1:
                queue("TutorialPopup");
                p.SetHasShownTask1Popup(true);
                p.SetShouldShowTask1Popup(false);
                break;
            case GuidelineButtonType::playerMenuIntroduction:
                queue("TutorialPopup");
                p.SetHasShownPlayerMenuPopup(true);
                p.SetShouldShowPlayerMenuPopup(false);
                break;
            default: break;
        }
        return;
    }
    // Helmets and tasks open as queued popups, the character screen and the shop as pushed
    // screens. The shop's guideline is never due, so its button comes here on every click.
    switch (guidelineButtonType) {
        case GuidelineButtonType::helmet: queue("HelmetPopup"); break;
        case GuidelineButtonType::task1: queue("Task_popup"); break;
        case GuidelineButtonType::playerMenuIntroduction: push("CharacterScreen"); break;
        case GuidelineButtonType::shopMenuIntroduction: push("UpgradesUI_shop"); break;
        default: break;
    }
}
