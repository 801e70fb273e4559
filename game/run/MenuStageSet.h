#pragma once
// The menu stage's own scenery: rails, a street and parked trains around the runner's spot. A run
// leaves its laid pieces in place when it returns to the menu, so the set is only needed where no
// piece covers the runner's spot (the first menu, or after a run that left the start far behind).
// It is shown whenever the menu stage is set up with nothing laid there, and hidden as soon as a
// run's intro lays the real track.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class Game;

class MenuStageSet : public engine::Component {
    ENGINE_COMPONENT(MenuStageSet, engine::Component)
public:
    // Whether the scenery is showing.
    bool IsShowing() const;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Shows the set when no laid piece covers the menu spot.
    void HandleStageMenu();
    void Show(bool show);

    std::string _setName = "Set";
    engine::Ref<engine::GameObject> _set;
    engine::Ref<Game> _game;
    engine::EventHandle _stageHandle = 0;
    engine::EventHandle _introHandle = 0;
};
