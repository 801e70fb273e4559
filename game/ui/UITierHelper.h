#pragma once
// The tier pips of an upgrade row: one empty slot per tier above the base, with the tiers owned
// drawn filled over the first ones. Pips are made as children of the helper's object and placed from
// its own widget's corner (30 pixels apart, 24 by 49), so a designer moves the whole display at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/common/PropType.h"

class UITierHelper : public engine::Component {
    ENGINE_COMPONENT(UITierHelper, engine::Component)
public:
    UITierHelper() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    std::string usedAtlas;  // the pips' atlas ("" for the standalone images)
    engine::Vector2 origin{0, 0};
    engine::Vector2 anchor{0.5f, 0.5f};
    int depthBase = 12;

    void SetupTiers(PropType type);
    // Redraws; true when the upgrade is at its highest tier.
    bool ResetTiers();
    int pipCount() const { return _pips; }
    int filledCount() const { return _filled; }

    void Load(const nlohmann::json& data) override;

private:
    void AddPip(const std::string& name, const char* sprite, int index, int depth);

    PropType _type = PropType::_notset;
    int _pips = 0, _filled = 0;
};
