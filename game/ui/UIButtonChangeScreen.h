#pragma once
// A button that changes screens: on its event it broadcasts one of the controller's operations
// ("PushScreen", "SwitchScreen", "BackToPrevious", "QueuePopup", "ClosePopup", "PushPopup") to the
// message hub, with its own object as the sender, so the controller reads `ScreenNameToOpen` here.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UIBasicButton.h"

class UIButtonChangeScreen : public UIBasicButton {
    ENGINE_COMPONENT(UIButtonChangeScreen, UIBasicButton)
public:
    enum class ScreenChangeType {
        PushScreen = 0,
        SwitchScreen = 1,
        BackToPrevious = 2,
        QueuePopup = 3,
        ClosePopup = 4,
        PushPopup = 5
    };

    static const char* OperationName(ScreenChangeType type);

    ScreenChangeType screenChangeType = ScreenChangeType::PushScreen;
    std::string ScreenNameToOpen;
    std::string functionName;                // the operation broadcast, set from the type when created
    engine::Ref<engine::GameObject> target;  // the hub's object, found on first use
    bool useSend = true;

    // Keeps the name for the button's owner to read and stops the broadcast.
    void SetScreenNameAndDoNotUseSendMessage(const std::string& name);
    void Send() override;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
};
