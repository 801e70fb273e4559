/*
 * Writes the layer names into a given physics object and fills the per-world table from the
 * current world's physics. The table is filled once, in the constructor, so a name registered
 * after the first Instance() call does not reach it.
 */
#include "game/app/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void Layers::RegisterProjectLayers(engine::Physics& physics) {
    physics.SetLayerName(kDefault, "Default");
    physics.SetLayerName(kHitBounceOnly, "HitBounceOnly");
    physics.SetLayerName(kCharacter, "Character");
    physics.SetLayerName(k3DGUI, "3DGUI");
    physics.SetLayerName(kCELEBRATION, "CELEBRATION");
    physics.SetLayerName(k2DGUI, "2DGUI");
    physics.SetLayerName(k2DOVERLAY, "2DOVERLAY");
    physics.SetLayerName(kKeepOnHelmet, "KeepOnHelmet");
}

Layers& Layers::Instance() { return engine::World::Current().Service<Layers>(); }

// A missing name leaves -1 in its own field and the other lookups still run, so one start-up logs
// each missing layer.
Layers::Layers()
    : _default(FindLayer("Default")),
      _hitBounceOnly(FindLayer("HitBounceOnly")),
      _keepOnHelmet(FindLayer("KeepOnHelmet")),
      _3dgui(FindLayer("3DGUI")),
      _celebration(FindLayer("CELEBRATION")),
      _2dgui(FindLayer("2DGUI")),
      _2doverlay(FindLayer("2DOVERLAY")),
      _character(FindLayer("Character")) {}

int Layers::FindLayer(const std::string& name) {
    const int layer = engine::World::Current().physics.NameToLayer(name);
    if (layer == -1) engine::Log::Error("Could not find layer '" + name + "'.");
    return layer;
}
