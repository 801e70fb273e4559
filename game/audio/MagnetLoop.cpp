/*
 * Runs a looping source through PlayLooping, so its volume is the authored one and its pitch is
 * redrawn on each Play from the authored range.
 */
#include "game/audio/MagnetLoop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"

ENGINE_REGISTER_COMPONENT(MagnetLoop);

void MagnetLoop::Awake() { SetUpSource(true, 0.5f); }

void MagnetLoop::Play() { PlayLooping(magnetVolume, magnetMinPitch, magnetMaxPitch); }

void MagnetLoop::Load(const nlohmann::json& data) {
    SoundLoop::Load(data);
    engine::JsonRead(data, "magnetVolume", magnetVolume);
    engine::JsonRead(data, "magnetMinPitch", magnetMinPitch);
    engine::JsonRead(data, "magnetMaxPitch", magnetMaxPitch);
}
