/*
 * Turns a button event into a screen operation broadcast through the message hub. The type read by
 * Load becomes an operation name in Awake, and Send broadcasts that name after checking that the
 * button may act. The hub is found on the first broadcast and kept in target. With useSend off,
 * Send does nothing and the button is just a holder for the screen name.
 */
#include "game/ui/UIButtonChangeScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/platform/OlvarSdk.h"
#include "game/run/Game.h"
#include "game/ui/MessageCenter.h"

ENGINE_REGISTER_COMPONENT(UIButtonChangeScreen);

const char* UIButtonChangeScreen::OperationName(ScreenChangeType type) {
    switch (type) {
        case ScreenChangeType::PushScreen: return "PushScreen";
        case ScreenChangeType::SwitchScreen: return "SwitchScreen";
        case ScreenChangeType::BackToPrevious: return "BackToPrevious";
        case ScreenChangeType::QueuePopup: return "QueuePopup";
        case ScreenChangeType::ClosePopup: return "ClosePopup";
        case ScreenChangeType::PushPopup: return "PushPopup";
    }
    return "";
}

void UIButtonChangeScreen::Load(const nlohmann::json& data) {
    UIBasicButton::Load(data);
    int type = int(screenChangeType);
    if (engine::JsonRead(data, "screenChangeType", type)) {
        // The bounds follow the enum; a new operation needs a higher limit here and its own case
        // in OperationName.
        if (type >= 0 && type <= 5)
            screenChangeType = ScreenChangeType(type);
        else
            engine::Log::Warning("UIButtonChangeScreen: screenChangeType " + std::to_string(type) +
                                 " is not one of 0..5; kept PushScreen");
    }
    engine::JsonRead(data, "ScreenNameToOpen", ScreenNameToOpen);
    engine::JsonRead(data, "useSend", useSend);
}

void UIButtonChangeScreen::Awake() {
    // The base subscribes to the widget event, without which Send would not be called by it.
    UIBasicButton::Awake();
    // Computed once. Send tests the type but broadcasts this name, so code changing
    // screenChangeType later has to update functionName as well.
    functionName = OperationName(screenChangeType);
}

void UIButtonChangeScreen::SetScreenNameAndDoNotUseSendMessage(const std::string& name) {
    ScreenNameToOpen = name;
    useSend = false;
}

void UIButtonChangeScreen::Send() {
    if (!useSend) return;
    // Placed ahead of the IsLive test, so these steps do not depend on the button being shown.
    if (ScreenNameToOpen == "PauseUI") {
        if (Game* game = Game::Instance()) game->wasButtonClicked = true;
        // The interstitial goes straight to the advertising package, without the bridge's time stamp.
        if (screenChangeType == ScreenChangeType::PushPopup)
            OlvarSdk::Instance().requests.push_back("interstitial");
    }
    if (!IsLive()) return;
    // These types are refused when the name is empty; the others are broadcast without this check.
    const bool needsName = screenChangeType == ScreenChangeType::PushScreen ||
                           screenChangeType == ScreenChangeType::SwitchScreen ||
                           screenChangeType == ScreenChangeType::QueuePopup;
    if (needsName && ScreenNameToOpen.empty()) {
        // Refused rather than sent: an empty name would open nothing and could leave the stack or
        // the queue holding a nameless entry.
        engine::Log::Error(gameObject().name + " tried to send an empty Change Screen message");
        return;
    }
    // A target assigned beforehand is kept, and the hub is looked up only when there is none.
    if (!target) {
        if (MessageCenter* hub = MessageCenter::Instance()) target = &hub->gameObject();
    }
    // The button's own object goes along as the sender, which lets the receiver read its fields.
    // If no hub was found, nothing is sent.
    if (engine::GameObject* hub = target.get()) MessageCenter::Broadcast(*hub, functionName, &gameObject());
}
