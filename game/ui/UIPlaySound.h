#pragma once
// A button's click sound, played through the sound manager with the authored volume and pitch.
// `isFirstPLAY` marks the play button: its very first click only notes "firstclick" in the options,
// and every later one also asks for an interstitial advertisement.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UIButton;
}

class UIPlaySound : public engine::Component {
    ENGINE_COMPONENT(UIPlaySound, engine::Component)
public:
    static constexpr const char* kFirstClickKey = "firstclick";

    UIPlaySound() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    std::string audioClip = "click";
    float volume = 1.f;
    float pitch = 1.f;
    bool isFirstPLAY = false;

    // What a click does (also called by the button's click event).
    void Play();

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::UIButton> _button;
    engine::EventHandle _handle = 0;
};
