/*
 * Switches the direct children off one by one, without descending any deeper.
 */
#include "game/track/Randomizer.h"

#include "engine/core/GameObject.h"

void Randomizer::InitializeRandomizer() {
    const auto& children = transform().children();
    for (engine::Transform* child : children) child->gameObject().SetActive(false);
}
