/*
 * Plays a non-looping source at its authored volume and ducks the music through PlayJingle.
 */
#include "game/audio/ChestShowSound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(ChestShowSound);

void ChestShowSound::Awake() { SetUpSource(false, 0.5f); }

// The fade-up time goes before the pause; both are floats, so a swap would compile unnoticed.
void ChestShowSound::Play() { PlayJingle(chestRewardVolume, fadeUpTime, pauseTime); }

void ChestShowSound::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "chestRewardVolume", chestRewardVolume);
    engine::JsonRead(data, "pauseTime", pauseTime);
    engine::JsonRead(data, "fadeUpTime", fadeUpTime);
}
