/*
 * Keeps one looping source going and moves it between a clear and a muffled state. Awake sets the
 * clear state, Start begins playback, and Play and Stop then only switch volume and low-pass,
 * apart from the restart in Play. Jingles reach it through StartMusicFader, whose sequence changes
 * the same volume over several frames.
 */
#include "game/audio/IngameLoop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/app/Settings.h"

ENGINE_REGISTER_COMPONENT(IngameLoop);

namespace {
// Eases in and out between two values: from 0.3 to 0 at t = 0.25 the weight is 0.156, giving about
// 0.253. The clamp lets callers overshoot t = 1.
float SmoothStep(float from, float to, float t) {
    t = engine::Clamp01(t);
    return from + (to - from) * (t * t * (3 - 2 * t));
}
}  // namespace

void IngameLoop::Awake() {
    SetUpSource(true, 0.f);
    SetVolume(ingameMusicVolume);
    SetMuffled(false);
    if (engine::AudioSource* s = source()) s->lowPassCutoff = lowPassCutoff;
    world().audio.masterVolume = Settings::optionSound() ? 1.f : 0.f;
}

void IngameLoop::Start() {
    // Played from the first frame; Start, not Awake, so the sound library is installed by then.
    if (engine::AudioSource* s = Prepared(); s && !s->isPlaying()) s->Play();
}

void IngameLoop::Play() {
    if (!hasPlayedIntro) {
        hasPlayedIntro = true;
    } else if (engine::AudioSource* s = Prepared()) {
        s->Play();
    }
    SetMuffled(false);
    SetVolume(ingameMusicVolume);
}

void IngameLoop::Stop() {
    // Before the first Play the music stays clear, even on the menu.
    if (!hasPlayedIntro) return;
    SetMuffled(true);
    SetVolume(menuMusicVolume);
}

bool IngameLoop::muffled() const { return source() && source()->lowPassEnabled; }

void IngameLoop::SetVolume(float volume) {
    if (engine::AudioSource* s = source()) s->volume = volume;
}

void IngameLoop::SetMuffled(bool on) {
    if (engine::AudioSource* s = source()) s->lowPassEnabled = on;
}

void IngameLoop::StartMusicFader(float fadeupTime, float pauseTime) {
    if (!gameObject().activeInHierarchy()) return;
    // Two faders would write the same volume in turn, so the old one ends first.
    StopSequence(_fader);
    _fader = StartSequence(MusicFader(fadeupTime, pauseTime));
}

engine::Sequence IngameLoop::MusicFader(float fadeupTime, float pauseTime) {
    // Starting from the present volume lets a fader that replaces another carry on without a jump.
    const float from = source() ? source()->volume : 0.f;
    for (float t = 0; t < 1;) {
        SetVolume(SmoothStep(from, 0, t));
        // A zero fade time ends the loop after one frame instead of dividing by zero.
        t += fadeDownTime > 0 ? world().clock.deltaTime / fadeDownTime : 1.f;
        co_await engine::NextFrame();
    }
    // The loop sets the volume before advancing t, so it never reaches full silence itself.
    SetVolume(0);
    co_await engine::WaitSeconds(pauseTime);
    for (float t = 0; t < 1;) {
        t += fadeupTime > 0 ? world().clock.deltaTime / fadeupTime : 1.f;
        SetVolume(SmoothStep(0, ingameMusicVolume, t));
        co_await engine::NextFrame();
    }
    SetVolume(ingameMusicVolume);
    _fader = 0;
}

void IngameLoop::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "menuMusicVolume", menuMusicVolume);
    engine::JsonRead(data, "ingameMusicVolume", ingameMusicVolume);
    engine::JsonRead(data, "fadeDownTime", fadeDownTime);
    engine::JsonRead(data, "lowPassCutoff", lowPassCutoff);
}
