#pragma once
// Moves its object to a random lane (local x -20, 0 or 20, among the allowed ones) each time its piece
// is laid, so one authored obstacle can stand in any lane.
#include "engine/core/Component.h"

class SelectorOffset : public engine::Component {
    ENGINE_COMPONENT(SelectorOffset, engine::Component)
public:
    struct RandomOffsets {
        bool left = true;
        bool mid = true;
        bool right = true;
    };
    RandomOffsets randomOffsets;

    void ChooseRandomOffset();
    void Load(const nlohmann::json& data) override;
};
