#pragma once
// The presenter of 3D models on screens: the character on the menu and the pause screen, the prize
// on the game-over screen and in the celebration. Here it holds the four anchors the models stand
// on and switches them off while a popup covers the screen; the models themselves come with the
// screens that show them.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UIModelController : public engine::Component {
    ENGINE_COMPONENT(UIModelController, engine::Component)
public:
    UIModelController() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    engine::Ref<engine::GameObject> CharacterAnchor, GameOverAnchor, CelebrationPopupAnchor,
        PauseScreenAnchor;
    // The 3D menu scenery whose idle animations rest while the anchors are off.
    engine::Ref<engine::GameObject> MenuElements3D;

    // Shows or hides the anchors; idle animations pause with them and resume unless the helmet
    // screen (which plays its own) is on top.
    void SetAnchorsActive(bool active, bool helmScreenOnTop);
    bool anchorsActive() const { return _active; }

    void Awake() override;

private:
    bool _active = true;
};
