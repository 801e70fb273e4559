/*
 * Draws one index, then walks the children once, adding the drawn one to the visit queue and
 * switching the others off. With no children it warns the first time and returns before the draw,
 * leaving the queue unchanged.
 */
#include "game/track/RandomizerOne.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(RandomizerOne);

void RandomizerOne::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    const int count = transform().childCount();
    if (count == 0) {
        if (!_warned)
            engine::Log::Warning("RandomizerOne without children selects nothing: " + gameObject().name);
        _warned = true;
        return;
    }
    const int k = world().random.Range(0, count);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& child = transform().GetChild(i)->gameObject();
        if (i == k)
            objects.push_back(&child);
        else
            child.SetActive(false);
    }
}
