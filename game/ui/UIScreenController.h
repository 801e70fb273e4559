#pragma once
// The screen controller: a stack of screens (the top one shown) and a queue of popups (the front one
// shown), addressed by name ("FrontUI", "IngameUI", "SaveMePopup", ...). Until the screens themselves
// exist this keeps only the names and the fixed transitions, and answers for the player where a
// screen would: on the main menu the first tap or key starts a run, the revive offer is declined at
// once (which ends the run through the skip-revive sequence), the exit question is answered with
// "leave", and the game-over screen hands straight back to the main menu.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class UIScreenController : public engine::Component {
    ENGINE_COMPONENT(UIScreenController, engine::Component)
public:
    static UIScreenController* Instance();
    static bool isInstanced() { return Instance() != nullptr; }
    // While true, application pause and focus changes are ignored (per world).
    static bool& isGetBtnPressed();

    // Authored: the stand-in answers the revive offer, the exit question and the game-over screen.
    bool autoDeclineRevive = true;
    bool quitOnExitPopup = true;
    bool startRunOnInput = true;

    void PushScreen(const std::string& screenName);
    void BackToPrevious();
    void QueuePopup(const std::string& popupName);
    void PushPopup(const std::string& popupName);
    // Closes the front popup.
    void ClosePopup();
    void CloseActivePopups(const std::string& popupToStopAt);

    const std::string* GetTopScreenName() const;
    std::string TopScreen() const;  // "" when the stack is empty
    std::string GetCurrentPopupName() const;
    bool isShowingPopup() const { return !_popupQueue.empty(); }
    bool IsPopupQueueEmpty() const { return _popupQueue.empty(); }
    bool IsPopupAlreadyQueued(const std::string& name) const;
    bool GameIsFocused() const { return _gameIsFocused; }
    bool CheckNetwork() const { return true; }
    const std::vector<std::string>& screenStack() const { return _screenStack; }
    const std::vector<std::string>& popupQueue() const { return _popupQueue; }

    // The run's death sequence declined: the run is completed, its coins booked and the profile
    // saved; then the game over (here: back to the main menu).
    void GameOverTriggered();
    void GoToMainMenuFromGame();
    void ShowMainMenu();
    // A start button: reset the revive price, start the run, show the in-run display.
    void StartRun();

    engine::Event<const std::string&> OnChangedScreen;
    engine::Event<> OnPopupShown;
    engine::Event<const std::string&> OnPopupClosed;
    engine::Event<> OnLastPopupClosed;
    int gameOverCount = 0;

    void Load(const nlohmann::json& data) override;
    void Update() override;
    // Pausing, losing focus and quitting save the profile if it changed.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void ActivateScreen(const std::string& name);
    void ShowFrontPopup();
    bool StartInputThisFrame() const;

    std::vector<std::string> _screenStack;
    std::vector<std::string> _popupQueue;
    bool _popupActive = false;
    bool _gameIsFocused = true;
};
