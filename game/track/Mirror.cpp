/*
 * Collects the direct children once, at Awake, and multiplies their local x by one shared sign at
 * each activation.
 */
#include "game/track/Mirror.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(Mirror);

void Mirror::Awake() {
    for (engine::Transform* child : transform().children()) children.emplace_back(&child->gameObject());
    TrackObject::On(gameObject()).OnActivate.Add([this] { OnActivate(); });
}

void Mirror::OnActivate() {
    const int r = world().random.Range(0, 2);
    // A draw of 0 gives -1 and flips the layout; 1 gives +1 and leaves it.
    const float sign = float(2 * r - 1);
    for (const auto& child : children) {
        if (!child) continue;
        engine::Vector3 p = child->transform().localPosition();
        p.x *= sign;
        child->transform().SetLocalPosition(p);
    }
}
