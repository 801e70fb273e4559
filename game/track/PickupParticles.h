#pragma once
// The collection feedback on the character: the coin sound, whose pitch climbs a musical scale while
// coins are taken one after another in the air (and resets on the ground and on standard surfaces),
// the power-up sound, and the two small flash effects. One per character (its
// CharacterPickupParticleSystem).
#include <array>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}
class Flypack;
class IPickup;

class PickupParticles : public engine::Component {
    ENGINE_COMPONENT(PickupParticles, engine::Component)
public:
    // A sound with its pitch and volume ranges.
    struct PickupSound {
        std::string Clip;
        float minPitch = 1, maxPitch = 1;
        float minVolume = 1, maxVolume = 1;
    };
    // A flash effect: its object, how long it lasts and how its scale runs over t = 0..1. The flash
    // keeps its renderer's authored colour and fades out by its alpha: our renderer blends by alpha,
    // so a colour run down to black (the fade of a light-adding material) would draw a dark square.
    struct EffectDetails {
        engine::Ref<engine::GameObject> target;
        float duration = 0.3f;
        engine::AnimationCurve scaleCurve;
        engine::Color color{1, 1, 1, 1};  // the authored colour, taken from the renderer
    };

    PickupSound CoinPickup{"coin"};
    PickupSound PowerUpPickup{"powerup"};
    engine::AnimationCurve compressCurve;  // jetpack coins: pitch = 2^compressCurve(flyCount / 48)
    EffectDetails coinEffect;
    EffectDetails powerupEffect;
    inline static const engine::Vector3 coinEfxOffset{0, 0, 1.2f};
    int coinStairway = 0;
    int flyCount = 0;
    engine::Ref<Flypack> flypack;
    static constexpr std::array<int, 17> slendro{12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                 21, 22, 23, 24, 25, 26, 27, 28};

    // Coin taken: sets the coin pitch from the height of the pickup, plays it, flashes.
    void PickedupCoin(IPickup& pickup);
    void PickedupPowerUp();
    void PickedupDefaultPowerUp();

    // The pitch the coin ladder gives at a step (1.0 at step 0, one semitone more per step).
    static float StairwayPitch(int step);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play(const PickupSound& sound);
    void StartEffect(EffectDetails& effect, engine::SequenceHandle& running);
    engine::Sequence RunEffect(EffectDetails& effect);
    engine::Ref<engine::AudioSource> _source;
    engine::SequenceHandle _coinEffectRun = 0;
    engine::SequenceHandle _powerupEffectRun = 0;
    engine::EventHandle _flypackStop = 0;
    std::array<std::string, 2> _effectNames;
};
