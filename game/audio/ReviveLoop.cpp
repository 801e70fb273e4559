/*
 * Plays a one-shot on its own source and ducks the music through PlayJingle.
 */
#include "game/audio/ReviveLoop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(ReviveLoop);

void ReviveLoop::Awake() { SetUpSource(false, 0.5f); }

// With the default times the music is back after about 0.5 + 1 + 2 = 3.5 seconds.
void ReviveLoop::Play() { PlayJingle(reviveVolume, reviveFadeUpTime, revivePauseTime); }

void ReviveLoop::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "reviveVolume", reviveVolume);
    engine::JsonRead(data, "revivePauseTime", revivePauseTime);
    engine::JsonRead(data, "reviveFadeUpTime", reviveFadeUpTime);
}
