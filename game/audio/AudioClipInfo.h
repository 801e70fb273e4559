#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// An authored sound: a clip name (may be empty: the sound is skipped) with the ranges its volume
// and pitch are drawn from on each play, and the distance roll-off mode (kept for the data; this
// world has no 3D audio).
struct AudioClipInfo {
    std::string Clip;
    float minPitch = 1.f;
    float maxPitch = 1.f;
    float minVolume = 1.f;
    float maxVolume = 1.f;
    int Rollof = 0;

    bool empty() const { return Clip.empty(); }
};

// {"Clip": "coin", "minPitch": 0.9, ...}; a bare string is a clip at volume and pitch 1.
void from_json(const nlohmann::json& j, AudioClipInfo& info);
