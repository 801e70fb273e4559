/*
 * Answers a pickup with a sound and a short flash. PickedupCoin picks the pitch from one of two
 * counters, depending on the coin's height, and writes it into CoinPickup before Play reads it.
 * Play goes through the SoundManager or, if there is none, through the component's own source.
 * Each effect has its own sequence handle, so StartEffect can replace a flash that is still
 * running. Load stores the names of the effect objects and Awake looks them up.
 */
#include "game/track/PickupParticles.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/common/myTween.h"
#include "game/run/Flypack.h"
#include "game/track/IPickup.h"

ENGINE_REGISTER_COMPONENT(PickupParticles);

namespace {

// When the field is absent or not an object, `out` keeps its defaults, including the clip name.
void ReadSound(const nlohmann::json& data, const char* key, PickupParticles::PickupSound& out) {
    const nlohmann::json* it = engine::JsonField(data, key);
    if (!it || !it->is_object()) return;
    engine::JsonRead(*it, "Clip", out.Clip);
    engine::JsonRead(*it, "minPitch", out.minPitch);
    engine::JsonRead(*it, "maxPitch", out.maxPitch);
    engine::JsonRead(*it, "minVolume", out.minVolume);
    engine::JsonRead(*it, "maxVolume", out.maxVolume);
}

// Coins lying on the ground or on a standard surface height restart the ladder.
bool OnStandardSurface(float y) {
    // Bounds are exclusive and leave a little room for float error: 10.0 and 10.04 count as a
    // surface, 10.05 does not. Everything under 0.1 counts as ground, negative heights included.
    auto inside = [y](float lo, float hi) { return y > lo && y < hi; };
    return y < 0.1f || inside(8.795f, 8.805f) || inside(9.95f, 10.05f) || inside(28.95f, 29.05f) ||
           inside(34.95f, 35.05f);
}

}  // namespace

void PickupParticles::Load(const nlohmann::json& data) {
    ReadSound(data, "CoinPickup", CoinPickup);
    ReadSound(data, "PowerUpPickup", PowerUpPickup);
    engine::JsonReadCurve(data, "compressCurve", compressCurve);
    for (auto [key, effect] :
         {std::pair{"coinEffect", &coinEffect}, std::pair{"powerupEffect", &powerupEffect}}) {
        const nlohmann::json* it = engine::JsonField(data, key);
        if (!it || !it->is_object()) continue;
        engine::JsonRead(*it, "duration", effect->duration);
        engine::JsonReadCurve(*it, "scaleCurve", effect->scaleCurve);
        std::string name;
        // Slot 0 is the coin effect and slot 1 the power-up effect; Awake relies on the same
        // order.
        if (engine::JsonRead(*it, "target", name)) _effectNames[effect == &coinEffect ? 0 : 1] = name;
    }
}

void PickupParticles::Awake() {
    // Without an authored curve the exponent goes from 0 to 1, so the pitch rises from 1 to 2 over
    // 48 coins.
    if (compressCurve.length() == 0) {
        compressCurve.AddKey(0, 0);
        compressCurve.AddKey(1, 1);
    }
    for (int i = 0; i < 2; ++i) {
        EffectDetails& effect = i == 0 ? coinEffect : powerupEffect;
        if (effect.target || _effectNames[i].empty()) continue;
        effect.target = gameObject().FindChild(_effectNames[i]);
        if (engine::GameObject* t = effect.target.get())
            if (auto* r = t->GetComponent<engine::MeshRenderer>()) {
                // The colour must be saved before the first flash, because the tween overwrites
                // the renderer's colour. The renderer then stays hidden until a flash shows it.
                effect.color = r->color;
                r->SetEnabled(false);
            }
    }
    _source = gameObject().GetComponent<engine::AudioSource>();
    if (!_source) _source = &gameObject().AddComponent<engine::AudioSource>();
}

void PickupParticles::Start() {
    if (!flypack) flypack = Flypack::Instance();
    // The end of a flight resets the count, so the next flight starts again at the beginning of
    // the curve. The listener captures this object, which is why OnDestroy removes it.
    if (Flypack* f = flypack.get()) _flypackStop = f->OnStop.Add([this] { flyCount = 0; });
}

void PickupParticles::OnDestroy() {
    if (Flypack* f = flypack.get()) f->OnStop.Remove(_flypackStop);
}

float PickupParticles::StairwayPitch(int step) {
    // Steps outside 0..16 are clamped to the table. Step 0 gives 0.5 × 2^(12/12) = 1, step 12
    // gives 0.5 × 2^(24/12) = 2, and step 16 about 2.52.
    const int i = step < 0 ? 0 : (step > 16 ? 16 : step);
    return 0.5f * std::pow(2.f, float(slendro[std::size_t(i)]) / 12.f);
}

void PickupParticles::PickedupCoin(IPickup& pickup) {
    const float y = pickup.transform().position().y;
    // Coins above 80 use the flight curve and reset the ladder. The count is read before it is
    // raised, so the first coin evaluates the curve at 0 and the 49th at 1.
    if (y > 80.f) {
        coinStairway = 0;
        const float pitch = std::pow(2.f, compressCurve.Evaluate(float(flyCount) / 48.f));
        // Equal bounds leave nothing to the random draw in Play, so the pitch is exact.
        CoinPickup.minPitch = CoinPickup.maxPitch = pitch;
        ++flyCount;
    } else {
        if (OnStandardSurface(y)) {
            coinStairway = 0;
            flyCount = 0;
        } else {
            flyCount = 0;
            // Raised before the pitch is read: the first coin in the air after one on the ground
            // sounds at step 1, about 1.06. From step 16 on the pitch stays at the top.
            if (coinStairway < 16) ++coinStairway;
        }
        CoinPickup.minPitch = CoinPickup.maxPitch = StairwayPitch(coinStairway);
    }
    Play(CoinPickup);
    StartEffect(coinEffect, _coinEffectRun);
}

void PickupParticles::PickedupPowerUp() {
    Play(PowerUpPickup);
    StartEffect(powerupEffect, _powerupEffectRun);
}

// Flash only, without the power-up sound.
void PickupParticles::PickedupDefaultPowerUp() { StartEffect(powerupEffect, _powerupEffectRun); }

void PickupParticles::Play(const PickupSound& sound) {
    if (sound.Clip.empty()) return;
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->PlayAudioClip(sound.Clip, 0, sound.minVolume, sound.maxVolume, sound.minPitch,
                               sound.maxPitch, transform().position());
        return;
    }
    engine::AudioSource* source = _source.get();
    if (!source) return;
    engine::Random& random = world().random;
    source->pitch = random.Range(sound.minPitch, sound.maxPitch);
    source->PlayOneShot(sound.Clip, random.Range(sound.minVolume, sound.maxVolume));
}

void PickupParticles::StartEffect(EffectDetails& effect, engine::SequenceHandle& running) {
    if (!effect.target) return;
    // Two tweens on one target would both write its colour and scale, so the old one is stopped
    // first.
    if (running) StopSequence(running);
    running = StartSequence(RunEffect(effect));
}

engine::Sequence PickupParticles::RunEffect(EffectDetails& effect) {
    engine::GameObject* target = effect.target.get();
    if (!target) co_return;
    engine::Transform& t = target->transform();
    const float angle = world().random.Range(0.f, 360.f);
    // The random turn about z is added to the present rotation, so successive flashes look
    // different.
    t.SetLocalRotation(t.localRotation() * engine::EulerDegrees({0.f, 0.f, angle}));
    // What the tween changes, kept in this sequence's frame: the tween's callback holds one pointer
    // to it, small enough to need no allocation of its own (an effect plays at every coin).
    struct Shown {
        engine::Ref<engine::MeshRenderer> renderer;
        const engine::AnimationCurve* scale;
        engine::Color color;
        engine::Transform* t;
    } shown{target->GetComponent<engine::MeshRenderer>(), &effect.scaleCurve, effect.color, &t};
    // Bound to a name first: a lambda inside the co_await expression itself is destroyed twice by GCC 12.
    engine::Sequence tween = myTween::To(effect.duration, [&shown](float k) {
        // Checked at every step, since the renderer can disappear while the tween runs.
        engine::MeshRenderer* r = shown.renderer.get();
        if (!r) return;
        r->SetEnabled(true);
        // Computed from the saved colour, not the current one, so the fade does not compound: at k
        // = 0.5 an alpha of 1 becomes 0.5. Without a scale curve the size stays 1.
        r->color = engine::Color(shown.color.r, shown.color.g, shown.color.b, shown.color.a * (1.f - k));
        const float s = shown.scale->length() > 0 ? shown.scale->Evaluate(k) : 1.f;
        shown.t->SetLocalScale(engine::Vector3(s));
    });
    co_await std::move(tween);
    // A sequence stopped by StartEffect does not get this far; the flash that replaces it hides
    // the renderer.
    if (engine::MeshRenderer* r = shown.renderer.get()) r->SetEnabled(false);
}
