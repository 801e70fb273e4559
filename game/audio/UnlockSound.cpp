/*
 * Plays a one-shot on its own source and ducks the music through PlayJingle.
 */
#include "game/audio/UnlockSound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(UnlockSound);

void UnlockSound::Awake() { SetUpSource(false, 0.5f); }

// A second Play during the duck restarts the fader, so the silence is counted afresh.
void UnlockSound::Play() { PlayJingle(unlockSoundVolume, fadeUpTime, pauseTime); }

void UnlockSound::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "unlockSoundVolume", unlockSoundVolume);
    engine::JsonRead(data, "pauseTime", pauseTime);
    engine::JsonRead(data, "fadeUpTime", fadeUpTime);
}
