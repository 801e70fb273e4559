#include "game/ui/UIScreenController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/Trace.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Revive.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"

ENGINE_REGISTER_COMPONENT(UIScreenController);

namespace {
struct ControllerStatics {
    bool isGetBtnPressed = false;
};
}  // namespace

UIScreenController* UIScreenController::Instance() { return engine::SceneInstance<UIScreenController>(); }

bool& UIScreenController::isGetBtnPressed() {
    return engine::World::Current().Service<ControllerStatics>().isGetBtnPressed;
}

void UIScreenController::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "autoDeclineRevive", autoDeclineRevive);
    engine::JsonRead(data, "quitOnExitPopup", quitOnExitPopup);
    engine::JsonRead(data, "startRunOnInput", startRunOnInput);
}

void UIScreenController::ActivateScreen(const std::string& name) {
    auto it = std::find(_screenStack.begin(), _screenStack.end(), name);
    if (it != _screenStack.end())
        _screenStack.erase(it + 1, _screenStack.end());
    else
        _screenStack.push_back(name);
    Trace::Write("screen", {{"name", name}});
    OnChangedScreen.Invoke(name);
}

void UIScreenController::PushScreen(const std::string& screenName) {
    if (screenName == "PauseUI") {
        Game* game = Game::Instance();
        if (!game || game->isDead) return;
    }
    if (screenName == "FrontUI" && TopScreen() == "GameoverUI") GoToMainMenuFromGame();
    ActivateScreen(screenName);
}

void UIScreenController::BackToPrevious() {
    if (_screenStack.size() < 2) {
        engine::Log::Error("Tried to remove the only screen in the stack. You dun goofed.");
        return;
    }
    _screenStack.pop_back();
}

void UIScreenController::QueuePopup(const std::string& popupName) {
    _popupQueue.push_back(popupName);
    Trace::Write("popup", {{"name", popupName}});
    if (!_popupActive) ShowFrontPopup();
}

void UIScreenController::PushPopup(const std::string& popupName) {
    _popupQueue.insert(_popupQueue.begin(), popupName);
    ShowFrontPopup();
}

void UIScreenController::ShowFrontPopup() {
    if (_popupQueue.empty()) {
        _popupActive = false;
        return;
    }
    _popupActive = true;
    OnPopupShown.Invoke();
    OnChangedScreen.Invoke(_popupQueue.front());
}

void UIScreenController::ClosePopup() {
    if (_popupQueue.empty()) return;
    const std::string closed = _popupQueue.front();
    _popupQueue.erase(_popupQueue.begin());
    OnPopupClosed.Invoke(closed);
    if (_popupQueue.empty()) {
        _popupActive = false;
        OnLastPopupClosed.Invoke();
    } else {
        ShowFrontPopup();
    }
}

void UIScreenController::CloseActivePopups(const std::string& popupToStopAt) {
    while (!_popupQueue.empty() && _popupQueue.front() != popupToStopAt) ClosePopup();
}

const std::string* UIScreenController::GetTopScreenName() const {
    return _screenStack.empty() ? nullptr : &_screenStack.back();
}

std::string UIScreenController::TopScreen() const { return _screenStack.empty() ? "" : _screenStack.back(); }

std::string UIScreenController::GetCurrentPopupName() const {
    return _popupQueue.empty() ? "" : _popupQueue.front();
}

bool UIScreenController::IsPopupAlreadyQueued(const std::string& name) const {
    return std::find(_popupQueue.begin(), _popupQueue.end(), name) != _popupQueue.end();
}

void UIScreenController::GameOverTriggered() {
    ++gameOverCount;
    Trace::Write("gameover", {{"count", gameOverCount}});
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.RunCompleted();
    if (const GameStats* stats = world().ServiceIfExists<GameStats>()) profile.AddCoins(int(stats->coins));
    profile.SaveIfDirty();
    ShowMainMenu();
}

void UIScreenController::GoToMainMenuFromGame() {
    if (Game* game = Game::Instance(); game && !game->IsInTopMenu.Value()) game->StartTopMenu();
}

void UIScreenController::ShowMainMenu() {
    _screenStack.clear();
    ActivateScreen("FrontUI");
}

void UIScreenController::StartRun() {
    Game* game = Game::Instance();
    if (!game) return;
    SaveMeManager::Instance().ResetSaveMeForNewRun();
    game->StartNewRun(false);
    PushScreen("IngameUI");
}

bool UIScreenController::StartInputThisFrame() const {
    const engine::Input& in = world().input;
    if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::Touch::Phase::Began) return true;
    return in.GetKeyDown(engine::Key::Space) || in.GetKeyDown(engine::Key::Return);
}

void UIScreenController::Update() {
    const std::string popup = GetCurrentPopupName();
    if (popup == "SaveMePopup") {
        if (autoDeclineRevive) {
            ClosePopup();
            SaveMeManager::Instance().ResetSaveMeForNewRun();
            if (Revive* revive = Revive::Instance())
                revive->SendSkipRevive();
            else if (Game* game = Game::Instance())
                StartSequence(game->SkipRevive());
        }
    } else if (popup == "EXITPopup") {
        if (quitOnExitPopup) {
            ClosePopup();
            world().quitRequested = true;
        }
    } else if (!popup.empty()) {
        ClosePopup();  // no screen answers it yet
    }
    if (!startRunOnInput || TopScreen() != "FrontUI" || !_popupQueue.empty()) return;
    Game* game = Game::Instance();
    if (game && game->IsInTopMenu.Value() && StartInputThisFrame()) StartRun();
}

void UIScreenController::OnApplicationPause(bool paused) {
    if (isGetBtnPressed()) return;
    if (paused) PlayerInfo::Instance().SaveIfDirty();
}

void UIScreenController::OnApplicationFocus(bool focused) {
    _gameIsFocused = focused;
    if (isGetBtnPressed()) return;
    if (!focused) PlayerInfo::Instance().SaveIfDirty();
}

void UIScreenController::OnApplicationQuit() { PlayerInfo::Instance().SaveIfDirty(); }
