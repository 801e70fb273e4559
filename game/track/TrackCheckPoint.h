#pragma once
// A respawn point on the tutorial piece: the lane and the z the runner is set back to.
#include <nlohmann/json.hpp>

struct TrackCheckPoint {
    int TrackNumber = 0;
    float Z = 0;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TrackCheckPoint, TrackNumber, Z)
