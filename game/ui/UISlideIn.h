#pragma once
// Base of every slide-in panel. The panel's own widget (its card) springs between posOff, above the
// top edge, and posOn, below it; the widgets under it keep their authored places relative to the card
// and follow it. On real time: 3 s after the slide-in starts the panel slides out, and 1 s after that
// it hides and asks the controller for the next notice.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UIWidget;
class UILabel;
class UISprite;
}  // namespace engine::ui

class UISlideIn : public engine::Component {
    ENGINE_COMPONENT(UISlideIn, engine::Component)
public:
    static constexpr float kSpringStrength = 10.f;
    static constexpr float kCallbackDelay = 0.5f;

    engine::Vector3 posOff{0, 65, 0};
    engine::Vector3 posOn{0, -115, 0};

    virtual void ReadyForNewMessage();
    virtual void SlideIn(std::function<void()> onDidShowCallback);
    virtual void SlideOut();
    // Run once, when the panel first becomes active: parked at posOff and hidden.
    virtual void Startup();

    // Activates the panel to show a notice (a first activation does not hide it again).
    void Activate();
    // Places a widget under the card at an offset from the card's centre.
    void SetLocal(engine::ui::UIWidget* widget, engine::Vector2 offset);
    engine::ui::UIWidget* card() const { return _card.get(); }
    bool sliding() const { return _triggerSlideOut || _triggerReadyForNext; }

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

protected:
    // A widget under the panel by its object's name; nullptr with a warning naming the panel.
    template <typename T>
    T* Child(const std::string& name);
    engine::GameObject* FindChildObject(const std::string& name) const;

private:
    engine::Sequence CallBack(std::function<void()> callback);

    std::function<void()> _onDidShowCallback;
    float _readyForNextTimer = 1.0f;
    float _slideOutTimer = 3.0f;
    bool _triggerReadyForNext = false;
    bool _triggerSlideOut = false;
    bool _started = false;
    bool _showRequested = false;
    engine::Ref<engine::ui::UIWidget> _card;
    std::vector<std::pair<engine::Ref<engine::ui::UIWidget>, engine::Vector2>> _followers;
};

template <typename T>
T* UISlideIn::Child(const std::string& name) {
    engine::GameObject* g = FindChildObject(name);
    return g ? g->GetComponent<T>() : nullptr;
}
