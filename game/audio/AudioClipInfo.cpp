/*
 * Reads an authored sound from JSON, either a string or an object.
 */
#include "game/audio/AudioClipInfo.h"

#include "engine/core/Json.h"

void from_json(const nlohmann::json& j, AudioClipInfo& info) {
    if (j.is_string()) {
        // Resets the whole struct first, so no range from an earlier value survives.
        info = AudioClipInfo{};
        info.Clip = j.get<std::string>();
        return;
    }
    engine::JsonRead(j, "Clip", info.Clip);
    engine::JsonRead(j, "minPitch", info.minPitch);
    engine::JsonRead(j, "maxPitch", info.maxPitch);
    engine::JsonRead(j, "minVolume", info.minVolume);
    engine::JsonRead(j, "maxVolume", info.maxVolume);
    engine::JsonRead(j, "Rollof", info.Rollof);
}
