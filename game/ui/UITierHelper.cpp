/*
 * Draws an upgrade's tiers as child sprites, the filled ones laid over the empty ones. SetupTiers
 * remembers the type and adds pips without clearing earlier ones. ResetTiers removes the children
 * first and draws again for the remembered type, so SetupTiers has to run before it.
 */
#include "game/ui/UITierHelper.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/ui/UISprite.h"
#include "game/data/Upgrades.h"
#include "game/profile/PlayerInfo.h"

ENGINE_REGISTER_COMPONENT(UITierHelper);

void UITierHelper::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "usedAtlas", usedAtlas);
    std::vector<float> v;
    if (engine::JsonRead(data, "position", v) && v.size() >= 2) origin = {v[0], v[1]};
    engine::ui::ReadAnchor(data, "anchor", anchor);
}

void UITierHelper::AddPip(const std::string& name, const char* sprite, int index, int depth) {
    engine::GameObject& pip = world().CreateObject(name, &transform());
    auto& s = pip.AddComponent<engine::ui::UISprite>();
    s.atlas = usedAtlas;
    s.spriteName = sprite;
    s.anchor = anchor;
    s.pivot = {0, 0};
    s.position = origin + engine::Vector2(30.f * float(index), 0);
    s.size = {24, 49};
    s.depth = depth;
}

void UITierHelper::SetupTiers(PropType type) {
    _type = type;
    const Upgrade* row = Upgrades::Instance().Find(type);
    // The base tier gets no slot. With numberOfTiers 6 and current tier 2, n is 5 and t is 2: five
    // empty pips, then two filled ones one depth higher. A type without a row gets no pips.
    const int n = row ? std::max(0, row->numberOfTiers - 1) : 0;
    const int t = std::min(n, PlayerInfo::Instance().GetCurrentTier(type));
    for (int i = 0; i < n; ++i) AddPip("slot" + std::to_string(i + 1), "up1", i, depthBase);
    for (int i = 0; i < t; ++i) AddPip("ActiveSlot" + std::to_string(i + 1), "up2", i, depthBase + 1);
    _pips = n;
    _filled = t;
}

bool UITierHelper::ResetTiers() {
    // Copied first, because destroying a child changes the list being walked.
    std::vector<engine::Transform*> children(transform().children().begin(), transform().children().end());
    for (engine::Transform* c : children) world().DestroyImmediate(c->gameObject());
    SetupTiers(_type);
    const Upgrade* row = Upgrades::Instance().Find(_type);
    return !row || row->numberOfTiers - 1 <= PlayerInfo::Instance().GetCurrentTier(_type);
}
