/*
 * Plays a one-shot on its own source and ducks the music through PlayJingle.
 */
#include "game/audio/StartSound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(StartSound);

void StartSound::Awake() { SetUpSource(false, 0.5f); }

// The source starts at once, while the music is still fading down under it.
void StartSound::Play() { PlayJingle(startVolume, startFadeUpTime, startPuseTime); }

void StartSound::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "startVolume", startVolume);
    engine::JsonRead(data, "startPuseTime", startPuseTime);
    engine::JsonRead(data, "startFadeUpTime", startFadeUpTime);
}
