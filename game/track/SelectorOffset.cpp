/*
 * Gathers the permitted x offsets and draws one through the world's random source; Track's
 * randomizer pass calls this just before it records the object for switching on.
 */
#include "game/track/SelectorOffset.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(SelectorOffset);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SelectorOffset::RandomOffsets, left, mid, right)

void SelectorOffset::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "randomOffsets", randomOffsets);
}

void SelectorOffset::ChooseRandomOffset() {
    float offsets[3];
    int count = 0;
    if (randomOffsets.left) offsets[count++] = -20;
    if (randomOffsets.mid) offsets[count++] = 0;
    if (randomOffsets.right) offsets[count++] = 20;
    // With every lane barred, the object keeps its current x.
    if (count == 0) return;
    engine::Vector3 p = transform().localPosition();
    // With mid off, offsets holds -20 and 20 and count is 2.
    p.x = offsets[world().random.Range(0, count)];
    transform().SetLocalPosition(p);
}
