#pragma once
// Brings a crashed runner back: clears the track ahead, puts the run back into the running state
// and throws the character into a jump. The revive offer (keys or a video) decides whether it runs;
// declining it ends the run through the run controller's skip-revive sequence, started here.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class Revive : public engine::Component {
    ENGINE_COMPONENT(Revive, engine::Component)
public:
    static Revive* Instance();

    float WaitForParticlesDelay = 0.144f;
    float RemoveObstaclesDistance = 250;

    // The burst of light around the runner while it comes back.
    engine::Ref<engine::GameObject> reviveParticle;

    engine::Event<> OnRevive;
    engine::Event<> OnSwitchToRunning;

    void SendRevive();
    void SendSkipRevive();

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    engine::Sequence ReviveNow();
};
