#pragma once
// The base of every screen and popup: the component on the root object of its template. The screen
// controller creates the template once, calls Init, and from then on only shows and hides it, so a
// screen keeps its state between visits. The seven virtual operations keep the order screens are
// built around (GainFocus, Hide, Init, InitFooter, LooseFocus, Show, nofootshow). Its own buttons
// reach it through `UIButtonSendToScreen`, which sends an operation name to the screen.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/MessageReceiver.h"

class UIBaseScreen : public MessageReceiver {
    ENGINE_COMPONENT(UIBaseScreen, MessageReceiver)
public:
    UIBaseScreen() { _wantsLateUpdate = false; }

    // Templates instantiated as children when the screen is initialised.
    std::vector<std::string> dynamicallyLoadedElements;
    // The footer button bar's template (empty: no footer) and the button drawn as selected.
    std::string footer;
    int selectedFooterButton = 0;

    // The popup became the front popup again.
    virtual void GainFocus() {}
    virtual void Hide();
    // Once, right after the template is instantiated.
    virtual void Init();
    virtual void InitFooter();
    // Another popup was pushed on top of this one.
    virtual void LooseFocus() {}
    virtual void Show();
    // Shows the screen without the footer step.
    virtual void nofootshow();

    bool isActive() const { return _isActive; }
    // For a popup pushed over another popup: that older popup's name.
    const std::string& parentScreen() const { return _parentScreen; }
    void SetParentScreen(const std::string& name) { _parentScreen = name; }
    engine::GameObject* footerHandler() const { return _footerHandler.get(); }
    bool footerInited() const { return _footerInited; }

    // True on a tall screen (height / width above 1.5).
    static bool IsOutOfProportion();
    // Places the quick coin box ("Prefabs/DynamicLoad/CoinboxQuick") under the screen, showing the
    // profile's coins and keys as enabled; `move` anchors it 120 pixels lower. nullptr when missing.
    engine::GameObject* InitializeCoinbox(bool fundsEnabled, bool coinsEnabled, bool keysEnabled,
                                          float xOffset, float yOffset, float zOffset, bool move);

    void Load(const nlohmann::json& data) override;

    // Component T of the object called `name` anywhere below the screen (nullptr when missing).
    template <class T>
    T* Part(const std::string& name) const {
        engine::Transform* t = transform().Find(name);
        return t ? t->gameObject().template GetComponent<T>() : nullptr;
    }

protected:
    engine::Ref<engine::GameObject> _footerHandler;
    bool _footerInited = false;
    bool _isActive = false;

private:
    std::string _parentScreen;
};
