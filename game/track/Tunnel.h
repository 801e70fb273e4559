#pragma once
// A trigger volume marking a tunnel or a staircase. It tells the running state when the runner enters
// and leaves (the camera dips in tunnels and follows the slope on stairs), answers the stair height
// along its length, and on stairs fades the sky between its normal and its darkened look.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider;
}

class Tunnel : public engine::Component {
    ENGINE_COMPONENT(Tunnel, engine::Component)
public:
    enum class TunnelType { Tunnel = 0, Upstair = 1, Downstair = 2, None = 3 };

    TunnelType type = TunnelType::Tunnel;
    float tunnelLength = 0;
    float slope = 0;
    engine::Ref<engine::GameObject> start;
    engine::Ref<engine::GameObject> end;
    engine::Ref<engine::GameObject> fadeInOut;
    float fadeDistance = 0;
    float startZ = 0;
    bool inTunnel = false;

    // Height on the stairs at z measured from the start end.
    float GetYFromZ(float z) const;
    float GetDeltaY(float deltaZ) const { return slope * deltaZ; }
    float GetEndY() const;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Sequence SkyFade(float from, float to);
    float CharacterZ() const;
    std::string _startName, _endName, _fadeName;
    engine::SequenceHandle _fade = 0;
    mutable bool _warnedFlat = false;
};
