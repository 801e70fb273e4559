#pragma once
// A letter of the daily word on the track. All letter pickups show the manager's current letter;
// with the word complete they are laid hidden (letter 0) but stay collectable, as the design has it.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/track/IPickup.h"

namespace engine {
class GameObject;
}

class DailyLetterPickup : public IPickup {
    ENGINE_COMPONENT(DailyLetterPickup, IPickup)
public:
    engine::Ref<engine::GameObject> LetterMesh;            // the holder that shows the letter
    std::vector<engine::Ref<engine::GameObject>> Letters;  // index 0 = "A"
    char16_t letter = 0;

    // Stores the letter, shows its mesh when there is one for it, and (while the pickup is in the
    // scene) shows the pickup only for a real letter.
    void SetLetter(char16_t c);
    bool HasDailyLetter() const { return letter != 0; }
    int shownMesh() const { return _shownMesh; }

    // Also shows or hides the letter meshes.
    void SetVisible(bool visible) override;
    void OnActivate() override;
    void NotifyPickup(PickupParticles* particles) override;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _letterMeshName;
    std::vector<std::string> _letterNames;
    int _shownMesh = -1;
};
