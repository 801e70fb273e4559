#pragma once
// The power-up timers of the in-run display: one slot per running power-up, the newest first, in two
// columns along the bottom edge (left, right, then a row higher). Slots are made from their template,
// one a frame ahead of need up to one for every kind that can run at once, or on demand beyond that,
// and never destroyed; a slot without a power-up is parked off-screen and switched off.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class UIPowerupHelper;

class UIPowerupHandler : public engine::Component {
    ENGINE_COMPONENT(UIPowerupHandler, engine::Component)
public:
    UIPowerupHandler() { _wantsLateUpdate = false; }

    int _bottomOffset = 5;
    engine::Vector2 _offScreenPosition{0, -1000};
    int _screenOffset = 26;
    std::string slotTemplate = "Prefabs/DynamicLoad/PowerupSlot";
    static constexpr float kRightColumnShift = -120.f;
    // The kinds that can run at once: magnet, multiplier, helmet, shoes, flypack or headstart, and
    // spring jump. So many slots are made ahead, so that a power-up's start makes none.
    static constexpr int kSlotsAhead = 6;

    void Update() override;
    void Load(const nlohmann::json& data) override;
    const std::vector<engine::Ref<UIPowerupHelper>>& slots() const { return _powerupSlots; }

private:
    UIPowerupHelper* AddSlot();

    std::vector<engine::Ref<UIPowerupHelper>> _powerupSlots;
    bool _templateMissing = false;
};
