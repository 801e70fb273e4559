#pragma once
// The screen controller: every menu and overlay is a screen (a full page) or a popup (a dialog over
// the current screen), made from its template on first use and then kept, shown and hidden for as
// long as the scene lives. Screens form a stack, of which only the top one is shown; popups form a
// queue, of which the front one is shown (a popup pushed over another leaves the older one visible
// beneath it, without focus). Behind every screen that does not show the 3D world a shared
// background panel is drawn and the main camera rests.
//
// Buttons do not call the controller: they broadcast an operation name to the message hub, on whose
// object (or below it) the controller sits, and `ReceiveMessage` turns the name into the call. Code
// elsewhere calls the public operations through `Instance()`.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/Helmets.h"
#include "game/pickups/Helmet.h"
#include "game/ui/MessageReceiver.h"

namespace engine {
class Camera;
}

class UIBaseScreen;
class UIModelController;
class CelebrationReward;

class UIScreenController : public MessageReceiver {
    ENGINE_COMPONENT(UIScreenController, MessageReceiver)
public:
    static constexpr const char* kScreensFolder = "Prefabs/screens/";
    static constexpr const char* kPopupsFolder = "Prefabs/popups/";
    static constexpr const char* kBackgroundFolder = "Prefabs/Screens/";
    static constexpr const char* kBackgroundPanel = "NotebookPanel";

    UIScreenController();

    static UIScreenController* Instance();
    static bool isInstanced() { return Instance() != nullptr; }
    // While true, application pause and focus changes only save (per world).
    static bool& isGetBtnPressed();
    // Where celebration models stand in the world.
    static engine::Vector3 CELEBRATION_POPUP_POSITION() { return {20, 16, -1}; }
    // The screen just shown (per world).
    static engine::Event<const std::string&>& OnNavigateToScreen();
    static engine::Event<>& OnApplicationResumed();

    // --- authored
    engine::Ref<engine::GameObject> backgroundAnchor, screenAnchor, popupAnchor, superPopupAnchor;
    engine::Ref<engine::GameObject> MenuElements3D;
    engine::Ref<engine::GameObject> messageHelper;  // the on-screen message label
    engine::Ref<engine::Camera> mainCamera;
    bool LoadMenuOnStart = false;
    bool doSaveAndDelayRemainingPopups = false;
    bool ignoreLastPopupClosed = false;

    // --- screens
    void PushScreen(const std::string& screenName);
    // The name comes from the sender's change-screen button (or its back key).
    void PushScreen(engine::GameObject* sender);
    // Replaces the top screen with the sender's screen.
    void SwitchScreen(engine::GameObject* sender);
    void BackToPrevious();

    // --- popups
    void QueuePopup(const std::string& popupName);
    void QueuePopup(engine::GameObject* sender);
    // Shows a popup at once, over the current one.
    void PushPopup(const std::string& popupName);
    void PushPopup(engine::GameObject* sender);
    void QueuePopupRightAfterCurrentActivePopup(const std::string& popupName);
    // Closes the front popup (the sender is not used).
    void ClosePopup(engine::GameObject* sender = nullptr);
    // Closes the shown popups from the front up to and including `popupToStopAt`, when it is queued.
    void CloseActivePopups(const std::string& popupToStopAt);
    void QueueChest();
    void SaveAndDelayPopups();
    void RequeueDelayedPopups();

    // --- queries
    const std::string* GetTopScreenName() const;
    std::string TopScreen() const;  // "" when the stack is empty
    std::string GetCurrentPopupName() const;
    UIBaseScreen* GetScreenFromCache(const std::string& name) const;
    bool isShowingPopup() const { return !_popupQueue.empty(); }
    bool IsPopupQueueEmpty() const { return _popupQueue.empty(); }
    bool IsPopupAlreadyQueued(const std::string& name) const;
    bool GameIsFocused() const { return _gameIsFocused; }
    bool CheckNetwork() const { return true; }
    const std::vector<std::string>& screenStack() const { return _screenStack; }
    const std::vector<std::string>& popupQueue() const { return _popupQueue; }
    const std::vector<std::string>& delayedPopups() const { return _delayedPopups; }
    // The screen or popup that takes input now: the front popup, else the top screen.
    UIBaseScreen* FrontScreen() const;
    // Whether a click of `widget` counts: it must belong to the front screen or to no screen.
    bool AcceptsClick(const engine::GameObject& widget) const;

    // --- the fixed transitions
    void GameOverTriggered();
    void GoToMainMenuFromGame(engine::GameObject* sender = nullptr);
    // Shows the main menu once the loading screen has finished.
    void ShowMainMenu();
    void ShowUnlockAnimationForCharacter(int characterType, int themeIndex);
    void ShowUnlockAnimationForHelmet(Helmets::HelmType helmType, Helmet::HelmAbility power);
    // Books a celebrated reward (coins, keys, power-ups, symbols), takes it off the queue and saves.
    void PayoutCelebrationReward(const CelebrationReward& reward);
    // The touch thresholds for a screen density (dots per inch; 0 when not reported).
    static float TouchThreshold(float dpi) { return dpi > 0 ? dpi / 10.f : 30.f; }
    void ActivateAnchors(bool active);

    engine::Event<const std::string&> OnChangedScreen;
    engine::Event<> OnPopupShown;
    engine::Event<const std::string&> OnPopupClosed;
    engine::Event<> OnLastPopupClosed;
    int gameOverCount = 0;

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void PushScreen(engine::GameObject* sender, const std::string& overrideName);
    // Creates the screen or popup from its template; nullptr (and the name logged) when missing.
    UIBaseScreen* LoadScreen(const std::string& name, bool popup);
    bool TemplateExists(const std::string& name, bool popup) const;
    bool ActivateScreen(const std::string& name);
    void ShowStep(const std::string& name);
    void SetBackground(const std::string& screenName);
    void ActivateNextPopup(const std::string& oldPopupName);
    void RemovePopup(const std::string* name);
    void DisableMessageHelper();
    void HandleBackKey();
    engine::Sequence ShowMainMenuWhenLoaded();

    std::map<std::string, std::string> _anchorNames;
    std::map<std::string, engine::Ref<UIBaseScreen>> _cachedScreens;
    std::vector<std::string> _screenStack;
    std::vector<std::string> _popupQueue;
    std::vector<std::string> _delayedPopups;
    std::vector<std::string> _screenNamesWithoutBackground;
    bool _popupActive = false;
    bool _gameIsFocused = true;
    bool _isApplicationResuming = false;
    bool _menuSequenceRunning = false;
};
