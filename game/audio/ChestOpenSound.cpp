/*
 * Plays a one-shot on a source set up in Awake and ducks the music through PlayJingle.
 */
#include "game/audio/ChestOpenSound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(ChestOpenSound);

void ChestOpenSound::Awake() { SetUpSource(false, 0.5f); }

// With the default times the music is back after about 0.5 + 3 + 4 = 7.5 seconds.
void ChestOpenSound::Play() { PlayJingle(chestVolume, fadeUpTime, pauseTime); }

void ChestOpenSound::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "chestVolume", chestVolume);
    engine::JsonRead(data, "pauseTime", pauseTime);
    engine::JsonRead(data, "fadeUpTime", fadeUpTime);
}
