#pragma once
// The named object layers of the game. The names are project settings: RegisterProjectLayers writes
// them into a world's physics before any scene or template is built (the start-up does it, and so does
// every test world), and the Layers table then reads the numbers back by name, once, so code compares
// integers. A name the physics does not know is logged and gives -1.
#include <string>

namespace engine {
class Physics;
}

class Layers {
public:
    // Layer numbers of the project. Track content relies on KeepOnHelmet being 16.
    static constexpr int kDefault = 0;
    static constexpr int kHitBounceOnly = 9;
    static constexpr int kCharacter = 10;
    static constexpr int k3DGUI = 11;
    static constexpr int kCELEBRATION = 12;
    static constexpr int k2DGUI = 13;
    static constexpr int k2DOVERLAY = 14;
    static constexpr int kKeepOnHelmet = 16;

    // Names the project's layers in the physics (idempotent).
    static void RegisterProjectLayers(engine::Physics& physics);

    // The current world's table, looked up on first use.
    static Layers& Instance();
    static void Init() { Instance(); }

    Layers();

    int Default() const { return _default; }
    int HitBounceOnly() const { return _hitBounceOnly; }
    int KeepOnHelmet() const { return _keepOnHelmet; }
    int _3DGUI() const { return _3dgui; }
    int CELEBRATION() const { return _celebration; }
    int _2DGUI() const { return _2dgui; }
    int _2DOVERLAY() const { return _2doverlay; }
    int Character() const { return _character; }

private:
    static int FindLayer(const std::string& name);

    int _default, _hitBounceOnly, _keepOnHelmet, _3dgui, _celebration, _2dgui, _2doverlay, _character;
};
