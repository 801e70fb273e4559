#pragma once
// The power-up timers of the in-run display: one slot per running power-up, the newest first, in two
// columns along the bottom edge (left, right, then a row higher). Slots are made from their template
// on demand and never destroyed; a slot without a power-up is parked off-screen and switched off.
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

    void Update() override;
    void Load(const nlohmann::json& data) override;
    const std::vector<engine::Ref<UIPowerupHelper>>& slots() const { return _powerupSlots; }

private:
    UIPowerupHelper* AddSlot();

    std::vector<engine::Ref<UIPowerupHelper>> _powerupSlots;
    bool _templateMissing = false;
};
