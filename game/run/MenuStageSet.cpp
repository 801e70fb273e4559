/*
 * Shows or hides one named child object in step with the run controller's menu and intro events.
 * Load reads the name, Awake looks the child up by it and Start subscribes, so the three depend on
 * that order.
 */
#include "game/run/MenuStageSet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/run/Game.h"
#include "game/track/Track.h"

ENGINE_REGISTER_COMPONENT(MenuStageSet);

namespace {
// Where the menu stage stands the runner along the track.
constexpr float kMenuSpotZ = 0.f;
}  // namespace

void MenuStageSet::Load(const nlohmann::json& data) { engine::JsonRead(data, "set", _setName); }

void MenuStageSet::Awake() {
    _set = gameObject().FindChild(_setName);
    if (!_set)
        engine::Log::Warning("Menu stage: no set \"" + _setName + "\" under \"" + gameObject().name + "\"");
}

void MenuStageSet::Start() {
    Game* game = Game::Instance();
    if (!game) return;
    _game = game;
    _stageHandle = game->OnStageMenuSequence.Add([this] { HandleStageMenu(); });
    _introHandle = game->OnIntroRun.Add([this] { Show(false); });
    // The first menu may have been set up before this component started.
    if (game->IsInTopMenu.Value()) HandleStageMenu();
}

// The handlers capture this component, so they are taken off here before it goes away. A null
// handle means the controller is already gone and there is nothing to unsubscribe from.
void MenuStageSet::OnDestroy() {
    if (Game* game = _game.get()) {
        game->OnStageMenuSequence.Remove(_stageHandle);
        game->OnIntroRun.Remove(_introHandle);
    }
    _stageHandle = _introHandle = 0;
}

bool MenuStageSet::IsShowing() const {
    const engine::GameObject* set = _set.get();
    return set && set->activeSelf();
}

void MenuStageSet::HandleStageMenu() {
    const Track* track = Track::Instance();
    // Without a Track in the scene the bracket is false, so the set is shown.
    Show(!(track && track->PieceAt(kMenuSpotZ)));
}

void MenuStageSet::Show(bool show) {
    if (engine::GameObject* set = _set.get()) set->SetActive(show);
}
