#pragma once
// The coin magnet: while it runs, coins that enter the character's magnet volume are pulled to the
// magnet in the character's hand and collected there. A coin is pulled only from the character's own
// height band (high above the track, on it, or below it), so a magnet on the ground leaves the coins of
// a jetpack trail alone. Each pull is its own background sequence; it is dropped when its coin is taken
// back by its emitter (parked in the pool) before it arrives.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/pickups/CharacterAttachment.h"

namespace engine {
class Animation;
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class Character;
class OnTriggerObject;

class CoinMagnetAttachment : public CharacterAttachment {
    ENGINE_COMPONENT(CoinMagnetAttachment, CharacterAttachment)
public:
    static CoinMagnetAttachment* Instance();

    float pullSpeed = 150;

    bool IsActive() const { return isActive; }
    engine::Sequence Sequence() override { return RunTimed(); }

    // The magnet volume touched a collider: a coin in the character's height band is pulled.
    void CoinTriggerHit(engine::Collider& collider);
    // Both heights are at or above 70, both in [0, 70), or both below 0.
    static bool SameHeightBand(float characterY, float coinY);
    int PullsRunning() const { return *pulls; }

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void OnDestroy() override;

protected:
    void Before() override;
    void EveryFrame() override;
    void After() override;

private:
    void FindParts();
    engine::Vector3 MagnetPosition() const;
    void SetHoldMagnet(bool on);

    engine::Ref<Character> character;
    engine::Ref<engine::Animation> characterAnimation;
    engine::Ref<engine::GameObject> meshCoinMagnet;
    engine::Ref<engine::GameObject> coinEFX;
    engine::Ref<OnTriggerObject> coinMagnetCollider;
    engine::EventHandle triggerHandle = 0;
    bool isActive = false;
    std::shared_ptr<int> pulls = std::make_shared<int>(0);
};
