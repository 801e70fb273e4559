/*
 * Registers FlagObject, which adds no behaviour of its own to the object.
 */
#include "game/track/FlagObject.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FlagObject);
