#pragma once
// The glider board's animation: it opens its wings when the character starts to fall and folds them
// on landing. The helmet asks it to listen when a glider helmet starts; it stops listening when the
// board is destroyed with the helmet model.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Character;

class HelmetGlider : public engine::Component {
    ENGINE_COMPONENT(HelmetGlider, engine::Component)
public:
    std::string glideClip = "glide";
    std::string rideClip = "ride";
    bool gliding = false;

    void RegisterEvents();
    void Load(const nlohmann::json& data) override;
    void OnDestroy() override;

private:
    void Play(const std::string& clip);

    engine::Ref<Character> _character;
    engine::EventHandle _hangtime = 0;
    engine::EventHandle _landing = 0;
};
