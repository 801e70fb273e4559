#pragma once
// Mirrors its children left to right, with probability one half, each time its piece is laid: one
// authored layout serves both ways round. Mirroring is relative, so successive lays may flip back.
#include <vector>

#include "engine/core/Component.h"

class Mirror : public engine::Component {
    ENGINE_COMPONENT(Mirror, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> children;

    void Awake() override;
    void OnActivate();
};
