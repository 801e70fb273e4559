#pragma once
// What the device back key (Escape) does on a screen or popup. The controller hears the key once per
// press and hands it to the back key of the screen in front, so a dialog's back key closes the
// dialog and nothing behind it reacts as well.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BackBtn : public engine::Component {
    ENGINE_COMPONENT(BackBtn, engine::Component)
public:
    enum class ScreenChangeType {
        PushScreen = 0,
        SwitchScreen = 1,
        BackToPrevious = 2,
        QueuePopup = 3,
        ClosePopup = 4,
        ExitGame = 5,
        SaveMePopup = 6,
        NotEnoughCurrency = 7
    };

    static const char* OperationName(ScreenChangeType type);

    BackBtn() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    ScreenChangeType screenChangeType = ScreenChangeType::BackToPrevious;
    engine::Ref<engine::GameObject> popupLayerAnchor;
    std::string ScreenNameToOpen;
    std::string functionName;
    engine::Ref<engine::GameObject> target;

    // Whether the key reaches this component (enabled, its object shown).
    bool Listens() const { return isActiveAndEnabled(); }
    // Acts on one press of the key.
    void Act();

    void Load(const nlohmann::json& data) override;
};
