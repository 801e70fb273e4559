#pragma once
// Marks the root of an obstacle: the object that clearing the way ahead (a revive, a helmet crash)
// hides as a whole. Objects without the mark are looked through.
#include "engine/core/Component.h"

class FlagObject : public engine::Component {
    ENGINE_COMPONENT(FlagObject, engine::Component)
};
