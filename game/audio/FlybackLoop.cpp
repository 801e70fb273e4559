/*
 * Runs a looping source at an authored volume, with a pitch that PlayLooping draws afresh on each
 * Play, by default between 0.8 and 1.1.
 */
#include "game/audio/FlybackLoop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(FlybackLoop);

void FlybackLoop::Awake() { SetUpSource(true, 0.5f); }

void FlybackLoop::Play() { PlayLooping(flypackVolume, flypackMinPitch, flypackMaxPitch); }

void FlybackLoop::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "flypackVolume", flypackVolume);
    engine::JsonRead(data, "flypackMinPitch", flypackMinPitch);
    engine::JsonRead(data, "flypackMaxPitch", flypackMaxPitch);
}
