#pragma once
// Base of the selectors placed in a piece's object tree. When a piece is laid, its selection pass walks
// the tree breadth first; a selector decides which of its alternatives go on into the walk (and so get
// activated) and switches the others off. Every alternative starts switched off when the piece is made.
#include <vector>

#include "engine/core/Component.h"

class Randomizer : public engine::Component {
    ENGINE_COMPONENT(Randomizer, engine::Component)
public:
    // Deactivates every direct child of the selector's object.
    virtual void InitializeRandomizer();
    // Appends to `objects` (the walk's visit queue) the objects it keeps; deactivates the others.
    virtual void PerformRandomizer(std::vector<engine::GameObject*>& objects) = 0;
    // Spawn points are held back by the selection pass and asked last, in z order.
    virtual bool IsSpawnPoint() const { return false; }
};
