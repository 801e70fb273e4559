#pragma once
// The game's button behaviour on top of the toolkit's widget events: it waits for one chosen event
// (click, pointer entering or leaving, press going down or up) and then runs `Send`. The toolkit
// already gives a touch to the topmost widget under it; on top of that an event only counts on the
// screen that has the input (the front popup, else the top screen), so a button on a screen the
// controller has not brought to the front stays quiet.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UIWidget;
}

class UIBasicButton : public engine::Component {
    ENGINE_COMPONENT(UIBasicButton, engine::Component)
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };

    UIBasicButton() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    Trigger trigger = Trigger::OnClick;

    // What the button does; the base does nothing.
    virtual void Send() {}

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    // The button is enabled and shown in the hierarchy.
    bool IsLive() const { return isActiveAndEnabled(); }

private:
    void OnEvent();
    engine::Event<>* TriggerEvent() const;

    engine::Ref<engine::ui::UIWidget> _widget;
    engine::EventHandle _handle = 0;
};
