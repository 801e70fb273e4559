#pragma once
// The thruster effect a helmet model may carry (a jumper's or a double jumper's jets). The helmet
// initialises the thruster that matches its ability: the jet meshes stay hidden until a jump shows
// them, the jet clip is readied at full weight, and the particles are detached so their trail stays in
// the world instead of riding along.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class helmetThruster : public engine::Component {
    ENGINE_COMPONENT(helmetThruster, engine::Component)
public:
    enum class JumpStyle { Super = 0, Double = 1 };

    JumpStyle _jumpStyle = JumpStyle::Super;
    std::string clip = "thrust";

    void Initialize();
    bool initialized() const { return _initialized; }

    void Load(const nlohmann::json& data) override;

private:
    bool _initialized = false;
};
