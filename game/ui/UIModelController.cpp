#include "game/ui/UIModelController.h"

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(UIModelController);

void UIModelController::Awake() {
    auto child = [&](const char* name) -> engine::GameObject* {
        engine::Transform* t = transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    if (!CharacterAnchor) CharacterAnchor = child("CharacterAnchor");
    if (!GameOverAnchor) GameOverAnchor = child("GameOverAnchor");
    if (!CelebrationPopupAnchor) CelebrationPopupAnchor = child("CelebrationPopupAnchor");
    if (!PauseScreenAnchor) PauseScreenAnchor = child("PauseScreenAnchor");
    if (!MenuElements3D) MenuElements3D = world().Find("MenuElements3D");
}

void UIModelController::SetAnchorsActive(bool active, bool helmScreenOnTop) {
    _active = active;
    for (const auto* anchor :
         {&CharacterAnchor, &GameOverAnchor, &CelebrationPopupAnchor, &PauseScreenAnchor})
        if (engine::GameObject* g = anchor->get()) g->SetActive(active);
    engine::GameObject* scenery = MenuElements3D.get();
    if (!scenery) return;
    const bool play = active && !helmScreenOnTop;
    // Children before their parent, so a model's parts stop before the model does.
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& g) {
        for (engine::Transform* c : g.transform().children()) visit(c->gameObject());
        for (engine::Animation* a : g.GetComponents<engine::Animation>()) a->SetEnabled(play);
    };
    visit(*scenery);
}
