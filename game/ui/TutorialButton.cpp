/*
 * Maps a confirmed onboarding popup to its follow-up. Load turns two integers from the template
 * into the enums, and the base button calls Send when its chosen event fires. Send looks at the
 * popup type only for Ok, but asks for the popup to be closed for either action.
 */
#include "game/ui/TutorialButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(TutorialButton);

void TutorialButton::Load(const nlohmann::json& data) {
    UIBasicButton::Load(data);
    int action = int(buttonAction), type = int(tutorialType);
    if (engine::JsonRead(data, "buttonAction", action)) {
        if (action == 0 || action == 1)
            buttonAction = ButtonAction(action);
        else
            engine::JsonWarn(data, "buttonAction", "not 0 (Ok) or 1 (Cancel); kept Ok");
    }
    // The number is not range-checked here; one outside the enum ends in the default branch of
    // Send.
    if (engine::JsonRead(data, "tutorialType", type)) tutorialType = TutorialPopupType(type);
}

void TutorialButton::Send() {
    UIScreenController* screens = UIScreenController::Instance();
    // Without a screen controller the request is dropped, while the helmet grant below still takes
    // place.
    auto queue = [&](const char* popup) {
        if (screens) screens->QueuePopup(popup);
    };
    if (buttonAction == ButtonAction::Ok) {
        switch (tutorialType) {
            case TutorialPopupType::Tasks1:
            case TutorialPopupType::Tasks2:
            // Queued before the ClosePopup at the end, so the follow-up has been requested by the
            // time this popup closes.
            case TutorialPopupType::ChangeLogEndGame: queue("Task_popup"); break;
            case TutorialPopupType::Facebook:
            case TutorialPopupType::CollectFromFriends:
                if (screens) screens->PushScreen("FriendsUI");
                break;
            case TutorialPopupType::Helmets:
                queue("HelmetPopup");
                PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::helmet, NUMBER_OF_FREE_HOVERBOARDS);
                break;
            // Listed with no action so that it does not reach the error in the default branch.
            case TutorialPopupType::ChangeLog: break;
            // Also reached by _notSet; the popup is still closed afterwards.
            default: engine::Log::Error("tutorialType was not defined in " + gameObject().name); break;
        }
    }
    if (screens) screens->ClosePopup();
}
