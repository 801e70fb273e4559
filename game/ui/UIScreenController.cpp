/*
 * Keeps the stack of screens and the queue of popups by name, and maps each name to an object made
 * from its template on first use. Screen changes meet in ActivateScreen, which edits the stack and
 * lets ShowStep show the page and tell the listeners; BackToPrevious does its own smaller version.
 * Popup changes edit the queue and then call ActivateNextPopup, which brings the front entry up,
 * while RemovePopup closes an entry and calls it again. Screens, popups and the background panel
 * share one cache, so a name must be unique across all three. Awake has to resolve the anchors
 * before anything is created, because new objects are parented to them.
 */
#include "game/ui/UIScreenController.h"

#include <algorithm>
#include <climits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIPanel.h"
#include "game/app/LoadScene.h"
#include "game/app/Trace.h"
#include "game/data/TasksManager.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/CelebrationReward.h"
#include "game/rewards/RewardManager.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/ui/BackBtn.h"
#include "game/ui/CelebrationPopup.h"
#include "game/ui/CharacterScreenManager.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIButtonChangeScreen.h"
#include "game/ui/UIMessageHelper.h"
#include "game/ui/UIModelController.h"

ENGINE_REGISTER_COMPONENT(UIScreenController);

namespace {

// Held as a service of the world instead of as plain C++ statics, so each world has its own flag
// and its own listeners.
struct ControllerStatics {
    bool isGetBtnPressed = false;
    engine::Event<const std::string&> OnNavigateToScreen;
    engine::Event<> OnApplicationResumed;
};
ControllerStatics& Statics() { return engine::World::Current().Service<ControllerStatics>(); }

constexpr const char* kTooFewScreens = "Tried to remove the only screen in the stack. You dun goofed.";

// An empty name means the field was not authored and gives nullptr quietly; a name that matches no
// object is also nullptr but leaves a warning. The visitor returns false once it has a match, so
// the first match wins.
engine::GameObject* ChildByName(engine::GameObject& root, const std::string& name, const char* field) {
    if (name.empty()) return nullptr;
    engine::GameObject* found = nullptr;
    root.VisitSubtree(true, [&](engine::GameObject& g) {
        if (g.name == name) found = &g;
        return found == nullptr;
    });
    if (!found) engine::Log::Warning("UIScreenController: no object \"" + name + "\" for field " + field);
    return found;
}

// Walks from the object itself up through its parents, so the nearest enclosing screen is the
// owner. An object outside every screen gives nullptr, which AcceptsClick and HandleBackKey treat
// as a case of its own.
UIBaseScreen* ScreenOf(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (UIBaseScreen* s = t->gameObject().GetComponent<UIBaseScreen>()) return s;
    return nullptr;
}

}  // namespace

// SetBackground looks names up in this list: a screen named here gets the main camera, and any
// other gets the background panel.
UIScreenController::UIScreenController() { _screenNamesWithoutBackground = {"FrontUI", "IngameUI"}; }

UIScreenController* UIScreenController::Instance() { return engine::SceneInstance<UIScreenController>(); }

bool& UIScreenController::isGetBtnPressed() { return Statics().isGetBtnPressed; }
engine::Event<const std::string&>& UIScreenController::OnNavigateToScreen() {
    return Statics().OnNavigateToScreen;
}
engine::Event<>& UIScreenController::OnApplicationResumed() { return Statics().OnApplicationResumed; }

// Only the anchors' names are read here; Awake turns them into objects. A key missing from the
// data gets no entry.
void UIScreenController::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "LoadMenuOnStart", LoadMenuOnStart);
    engine::JsonRead(data, "doSaveAndDelayRemainingPopups", doSaveAndDelayRemainingPopups);
    engine::JsonRead(data, "ignoreLastPopupClosed", ignoreLastPopupClosed);
    // Anchors are named objects under the controller's object, found once the tree is built.
    for (const char* key :
         {"backgroundAnchor", "screenAnchor", "popupAnchor", "superPopupAnchor", "messageHelper"}) {
        std::string name;
        if (engine::JsonRead(data, key, name)) _anchorNames[key] = name;
    }
}

void UIScreenController::Awake() {
    engine::GameObject& self = gameObject();
    // Indexing the map with a key that was not authored yields an empty string, which ChildByName
    // takes as "not set".
    auto find = [&](const char* key) { return ChildByName(self, _anchorNames[key], key); };
    backgroundAnchor = find("backgroundAnchor");
    screenAnchor = find("screenAnchor");
    popupAnchor = find("popupAnchor");
    superPopupAnchor = find("superPopupAnchor");
    messageHelper = find("messageHelper");
    // Screens, popups and the background fall back to the controller's own object as parent. The
    // super popup anchor and the message helper have no fallback and may stay null, so their users
    // must check.
    if (!screenAnchor) screenAnchor = &gameObject();
    if (!popupAnchor) popupAnchor = &gameObject();
    if (!backgroundAnchor) backgroundAnchor = &gameObject();
}

void UIScreenController::Start() {
    if (!mainCamera) {
        // The first camera found is taken as a stand-by, and a later one tagged MainCamera
        // replaces it. An authored camera is left alone.
        for (engine::Camera* c : world().FindObjectsOfType<engine::Camera>(true))
            if (c->gameObject().CompareTag("MainCamera") || !mainCamera) mainCamera = c;
    }
    if (!MenuElements3D) MenuElements3D = world().Find("MenuElements3D");
    if (LoadMenuOnStart) ShowMainMenu();
    // A set whose three missions are complete (the advance was lost) moves on to the next set.
    TasksManager::Instance().AdvanceIfSetComplete();
    engine::ui::UIEventSystem& events = world().Service<engine::ui::UIEventSystem>();
    // Click and drag share one threshold, so a movement is measured against the same distance for
    // both. At 320 dpi it is 32; with no density reported it is 30.
    events.clickThreshold = events.dragThreshold = TouchThreshold(world().input.screenDpi);
}

// ---------------------------------------------------------------------------------------------
// Creation

bool UIScreenController::TemplateExists(const std::string& name, bool popup) const {
    // Looks under the same path that LoadScreen instantiates, so callers can test a name before
    // they touch the stack or the queue.
    if (name.empty()) return false;
    return world().resources.LoadJson((popup ? kPopupsFolder : kScreensFolder) + name) != nullptr;
}

// Returns the cached object when there is one, whatever `popup` says; the flag only picks the
// folder and the parent for a new object. Each failure is logged and gives nullptr with nothing
// added to the cache.
UIBaseScreen* UIScreenController::LoadScreen(const std::string& name, bool popup) {
    if (UIBaseScreen* cached = GetScreenFromCache(name)) return cached;
    if (name.empty()) {
        engine::Log::Error(std::string("UIScreenController: a ") + (popup ? "popup" : "screen") +
                           " without a name was asked for");
        return nullptr;
    }
    const std::string path = (popup ? kPopupsFolder : kScreensFolder) + name;
    if (!TemplateExists(name, popup)) {
        engine::Log::Error("UIScreenController: no template \"" + path + "\" for \"" + name + "\"");
        return nullptr;
    }
    engine::GameObject* anchor = (popup ? popupAnchor : screenAnchor).get();
    engine::GameObject* object = world().Instantiate(path, anchor ? &anchor->transform() : nullptr);
    UIBaseScreen* screen = object ? object->GetComponent<UIBaseScreen>() : nullptr;
    if (!screen) {
        engine::Log::Error("UIScreenController: the template \"" + path + "\" has no screen component");
        // The instance already hangs in the scene, so it has to be destroyed here or it would stay
        // there with no owner.
        if (object) world().Destroy(*object);
        return nullptr;
    }
    // A new screen starts inactive, because ActivateNextPopup calls Show only on a popup that is
    // not active yet. It enters the cache before Init, so a lookup by name during Init already
    // finds it.
    object->SetActive(false);
    _cachedScreens[name] = screen;
    screen->Init();
    return screen;
}

// Gives nullptr for a name that was never made. It never creates anything, which makes it fit for
// pure queries.
UIBaseScreen* UIScreenController::GetScreenFromCache(const std::string& name) const {
    auto it = _cachedScreens.find(name);
    return it == _cachedScreens.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------
// Screens

bool UIScreenController::ActivateScreen(const std::string& name) {
    auto it = std::find(_screenStack.begin(), _screenStack.end(), name);
    if (it != _screenStack.end() && GetScreenFromCache(name)) {
        for (auto above = it + 1; above != _screenStack.end(); ++above)
            if (UIBaseScreen* s = GetScreenFromCache(*above)) s->Hide();
        _screenStack.erase(it + 1, _screenStack.end());
    } else {
        // Made before anything changes: a missing template leaves the stack as it was.
        if (!LoadScreen(name, false)) return false;
        // Reached when the name is in the stack but the cache has no screen for it. The old entry
        // goes before the name is pushed again, so a name stands in the stack at most once.
        if (it != _screenStack.end()) _screenStack.erase(it);
        if (UIBaseScreen* top = _screenStack.empty() ? nullptr : GetScreenFromCache(_screenStack.back()))
            top->Hide();
        _screenStack.push_back(name);
    }
    ShowStep(name);
    return true;
}

// The common end of every ActivateScreen call, also when the screen was already on top, so
// listeners may hear the same name twice in a row.
void UIScreenController::ShowStep(const std::string& name) {
    SetBackground(name);
    UIBaseScreen* screen = GetScreenFromCache(name);
    if (screen) screen->Show();
    Trace::Write("screen", {{"name", name}});
    if (name == "GameoverUI" && screen) {
        if (GameOverScreen* over = screen->gameObject().GetComponent<GameOverScreen>()) {
            // The game-over page is set up in two halves around the celebration. With no reward
            // waiting the second half follows at once; otherwise the popup is queued and
            // RemovePopup runs the second half when it closes.
            over->SetupBeforeChest();
            if (CelebrationPopup::RewardsWaiting() < 1)
                over->SetupAfterChest();
            else
                QueuePopup("CelebrationPopup");
        }
    }
    OnChangedScreen.Invoke(name);
    OnNavigateToScreen().Invoke(name);
    if (name == "IngameUI") DisableMessageHelper();
}

void UIScreenController::DisableMessageHelper() {
    engine::GameObject* helper = messageHelper.get();
    if (!helper) return;
    // The message line hides its label and remembers it held a message; its queue goes on.
    if (UIMessageHelper* line = helper->GetComponent<UIMessageHelper>())
        line->DisableShowLabel();
    else
        helper->SetActive(false);
}

// The camera is switched even if the panel could not be made. The panel is created the first time
// a screen needs it and cached under its own name, which is how AcceptsClick recognises it.
void UIScreenController::SetBackground(const std::string& screenName) {
    const bool on = std::find(_screenNamesWithoutBackground.begin(), _screenNamesWithoutBackground.end(),
                              screenName) == _screenNamesWithoutBackground.end();
    UIBaseScreen* panel = GetScreenFromCache(kBackgroundPanel);
    if (on) {
        if (!panel) {
            const std::string path = std::string(kBackgroundFolder) + kBackgroundPanel;
            engine::GameObject* anchor = backgroundAnchor.get();
            if (engine::GameObject* object =
                    world().Instantiate(path, anchor ? &anchor->transform() : nullptr)) {
                panel = object->GetComponent<UIBaseScreen>();
                if (panel) {
                    _cachedScreens[kBackgroundPanel] = panel;
                    panel->Init();
                }
            }
        }
        if (panel) panel->Show();
        if (engine::Camera* cam = mainCamera.get()) cam->SetEnabled(false);
    } else {
        if (panel) panel->Hide();
        if (engine::Camera* cam = mainCamera.get()) cam->SetEnabled(true);
    }
}

void UIScreenController::PushScreen(const std::string& screenName) { PushScreen(nullptr, screenName); }

void UIScreenController::PushScreen(engine::GameObject* sender) { PushScreen(sender, ""); }

// The override name comes first, then the change-screen button fills in an empty name, and a back
// key on the sender replaces either of them. An empty result is logged and changes nothing.
void UIScreenController::PushScreen(engine::GameObject* sender, const std::string& overrideName) {
    std::string name = overrideName;
    if (name.empty() && sender) {
        if (const UIButtonChangeScreen* b = sender->GetComponent<UIButtonChangeScreen>())
            name = b->ScreenNameToOpen;
    }
    if (sender) {
        if (const BackBtn* back = sender->GetComponent<BackBtn>()) name = back->ScreenNameToOpen;
    }
    if (name.empty()) {
        engine::Log::Error("UIScreenController: PushScreen without a screen name");
        return;
    }
    // Leaving the game-over page for the menu must also take the game out of its run, which
    // GoToMainMenuFromGame does before the menu is activated below.
    if (name == "FrontUI" && TopScreen() == "GameoverUI") GoToMainMenuFromGame(nullptr);
    if (name == "PauseUI") {
        const Game* game = Game::Instance();
        // No pause without a running game or after death. LateUpdate relies on this check when it
        // asks for the pause page on resume.
        if (!game || game->isDead) return;
    }
    // The pause page holds off a return to the run for as long as it reports that it is waiting;
    // the request is dropped, not kept for later.
    if (TopScreen() == "PauseUI" && name == "IngameUI") {
        if (UIBaseScreen* pause = GetScreenFromCache("PauseUI"))
            if (const PauseScreen* p = pause->gameObject().GetComponent<PauseScreen>(); p && p->IsWaiting())
                return;
    }
    ActivateScreen(name);
}

void UIScreenController::SwitchScreen(engine::GameObject* sender) {
    std::string name;
    if (sender) {
        if (const UIButtonChangeScreen* b = sender->GetComponent<UIButtonChangeScreen>())
            name = b->ScreenNameToOpen;
        if (const BackBtn* back = sender->GetComponent<BackBtn>()) name = back->ScreenNameToOpen;
    }
    // Checked before the top is popped, so an unknown or empty name leaves the current screen in
    // place.
    if (!TemplateExists(name, false) && !GetScreenFromCache(name)) {
        engine::Log::Error("UIScreenController: no screen \"" + name + "\" to switch to");
        return;
    }
    if (!_screenStack.empty()) {
        if (UIBaseScreen* top = GetScreenFromCache(_screenStack.back())) top->Hide();
        // Popping first makes the new screen take the old one's place: [FrontUI, A] switched to B
        // becomes [FrontUI, B], where PushScreen would give [FrontUI, A, B].
        _screenStack.pop_back();
    }
    ActivateScreen(name);
}

// Needs at least two entries, since the stack must keep one screen to show. It does not go through
// ShowStep, so OnChangedScreen and OnNavigateToScreen do not fire and no trace is written.
void UIScreenController::BackToPrevious() {
    if (_screenStack.size() < 2) {
        engine::Log::Error(kTooFewScreens);
        return;
    }
    if (UIBaseScreen* top = GetScreenFromCache(_screenStack.back())) top->Hide();
    _screenStack.pop_back();
    const std::string& now = _screenStack.back();
    if (UIBaseScreen* s = GetScreenFromCache(now)) s->Show();
    SetBackground(now);
    if (now == "IngameUI") DisableMessageHelper();
}

// The pointer leads into the stack itself and holds only until the stack next changes; TopScreen
// returns a copy that can be kept.
const std::string* UIScreenController::GetTopScreenName() const {
    return _screenStack.empty() ? nullptr : &_screenStack.back();
}

std::string UIScreenController::TopScreen() const { return _screenStack.empty() ? "" : _screenStack.back(); }

UIBaseScreen* UIScreenController::FrontScreen() const {
    if (!_popupQueue.empty()) return GetScreenFromCache(_popupQueue.front());
    return _screenStack.empty() ? nullptr : GetScreenFromCache(_screenStack.back());
}

// The background panel is let through by name because it is a screen component itself but is never
// the front screen.
bool UIScreenController::AcceptsClick(const engine::GameObject& widget) const {
    const UIBaseScreen* owner = ScreenOf(widget);
    return !owner || owner == GetScreenFromCache(kBackgroundPanel) || owner == FrontScreen();
}

// ---------------------------------------------------------------------------------------------
// Messages

bool UIScreenController::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "PushScreen")
        PushScreen(sender);
    else if (operation == "SwitchScreen")
        SwitchScreen(sender);
    else if (operation == "BackToPrevious")
        BackToPrevious();
    else if (operation == "QueuePopup")
        QueuePopup(sender);
    else if (operation == "ClosePopup")
        ClosePopup(sender);
    else if (operation == "PushPopup")
        PushPopup(sender);
    else if (operation == "GoToMainMenuFromGame")
        GoToMainMenuFromGame(sender);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Popups

namespace {
// The back key's name wins over the change-screen button's, the same precedence as in PushScreen.
// An empty result is then turned down by the template check in QueuePopup or PushPopup.
std::string NameFromSender(engine::GameObject* sender) {
    if (!sender) return "";
    if (const BackBtn* back = sender->GetComponent<BackBtn>()) return back->ScreenNameToOpen;
    if (const UIButtonChangeScreen* b = sender->GetComponent<UIButtonChangeScreen>())
        return b->ScreenNameToOpen;
    return "";
}

// Highest (or lowest) draw depth among a popup's panels.
int PanelDepth(engine::GameObject& popup, bool highest, bool includeInactive) {
    // A popup without panels leaves the starting value, INT_MIN or INT_MAX, and PushPopup tests
    // for both outcomes.
    int result = highest ? INT_MIN : INT_MAX;
    for (const engine::ui::UIPanel* p : popup.GetComponentsInChildren<engine::ui::UIPanel>(includeInactive))
        result = highest ? std::max(result, p->depth) : std::min(result, p->depth);
    return result;
}
}  // namespace

void UIScreenController::QueuePopup(const std::string& popupName) {
    if (!GetScreenFromCache(popupName) && !TemplateExists(popupName, true)) {
        engine::Log::Error("UIScreenController: no popup \"" + popupName + "\" to queue");
        return;
    }
    DisableMessageHelper();
    _popupQueue.push_back(popupName);
    Trace::Write("popup", {{"name", popupName}});
    // While a popup is active the new one just waits at the back: queueing B behind A gives [A,
    // B], and B comes up when RemovePopup takes A away.
    if (!_popupActive) ActivateNextPopup("");
}

void UIScreenController::QueuePopup(engine::GameObject* sender) { QueuePopup(NameFromSender(sender)); }

void UIScreenController::PushPopup(const std::string& popupName) {
    if (!GetScreenFromCache(popupName) && !TemplateExists(popupName, true)) {
        engine::Log::Error("UIScreenController: no popup \"" + popupName + "\" to push");
        return;
    }
    const std::string current = GetCurrentPopupName();
    int noted = -1;
    // Measured before the queue changes, while the current popup is still the front one. It counts
    // inactive panels too, so that one switched on later still lies beneath the pushed popup.
    if (UIBaseScreen* old = GetScreenFromCache(current)) noted = PanelDepth(old->gameObject(), true, true);
    _popupQueue.insert(_popupQueue.begin(), popupName);
    Trace::Write("popup", {{"name", popupName}, {"pushed", true}});
    // Passing the current name makes it the parent screen of the pushed popup. The popup must be
    // shown before its depths are read below, because only active panels are counted.
    ActivateNextPopup(current);
    UIBaseScreen* pushed = GetScreenFromCache(popupName);
    if (!pushed || noted < 0 || current.empty()) return;
    const int lowest = PanelDepth(pushed->gameObject(), false, false);
    if (lowest == INT_MAX) return;
    // Lifts the pushed popup's lowest panel just above the older popup's highest. With 12 below
    // and panels at 5 and 7, the shift is 12 + 1 - 5 = 8, giving 13 and 15. The depths stay on the
    // cached popup, so a second push over the same one shifts by 0; a negative shift means it is
    // already above.
    const int shift = noted + 1 - lowest;
    if (shift < 0) return;
    for (engine::ui::UIPanel* p : pushed->gameObject().GetComponentsInChildren<engine::ui::UIPanel>(false))
        p->depth += shift;
}

void UIScreenController::PushPopup(engine::GameObject* sender) { PushPopup(NameFromSender(sender)); }

// Brings the front of the queue up, or gives the model anchors back when the queue is empty.
// OnPopupShown fires first in either case, so it does not prove that a popup is visible.
void UIScreenController::ActivateNextPopup(const std::string& oldPopupName) {
    OnPopupShown.Invoke();
    if (_popupQueue.empty()) {
        ActivateAnchors(true);
        return;
    }
    // A copy, because the queue's front may be erased below.
    const std::string next = _popupQueue.front();
    // Only popups already on screen are told about focus. After B was pushed over A, A loses
    // focus; when B closes, A is the front again and gains it.
    for (const std::string& queued : _popupQueue) {
        UIBaseScreen* s = GetScreenFromCache(queued);
        if (!s || !s->isActive()) continue;
        if (queued == next)
            s->GainFocus();
        else
            s->LooseFocus();
    }
    ActivateAnchors(false);
    UIBaseScreen* screen = LoadScreen(next, true);
    if (!screen) {
        // Its template went missing after it was queued: drop it and go on with the rest.
        _popupQueue.erase(_popupQueue.begin());
        _popupActive = false;
        // Each retry has removed one entry, so the recursion ends at a popup that loads or at an
        // empty queue.
        ActivateNextPopup(oldPopupName);
        return;
    }
    if (next == "CelebrationPopup" && !_screenStack.empty()) {
        if (TopScreen() == "GameoverUI") RewardManager::Instance().canShowMultipleQueuedCelebrations = true;
        // A celebration hides the page beneath it, except the game-over page, which stays visible.
        // RemovePopup shows the hidden page again, so the two conditions must stay in step.
        if (TopScreen() != "GameoverUI") {
            if (UIBaseScreen* top = GetScreenFromCache(TopScreen())) top->Hide();
        }
    }
    // A popup that was left visible under a pushed one is already active: it got its focus back
    // above and must not be shown a second time.
    if (!screen->isActive()) {
        if (!oldPopupName.empty()) screen->SetParentScreen(oldPopupName);
        screen->Show();
    }
    _popupActive = true;
    OnChangedScreen.Invoke(next);
}

void UIScreenController::ClosePopup(engine::GameObject*) { RemovePopup(nullptr); }

// A null name means the front popup. An empty queue or a name that is not queued is ignored
// without a message.
void UIScreenController::RemovePopup(const std::string* name) {
    if (_popupQueue.empty()) return;
    auto it = name ? std::find(_popupQueue.begin(), _popupQueue.end(), *name) : _popupQueue.begin();
    if (it == _popupQueue.end()) return;
    // Copied before the erase destroys the string; the name is still needed for the cache and the
    // listeners.
    const std::string removed = *it;
    _popupQueue.erase(it);
    if (UIBaseScreen* s = GetScreenFromCache(removed)) {
        s->Hide();
        s->SetParentScreen("");
    }
    // The active flag is still set while this event runs, so a popup queued by a listener is only
    // appended. The ActivateNextPopup call below then picks it up in its turn.
    OnPopupClosed.Invoke(removed);
    _popupActive = false;
    if (_popupQueue.empty()) OnChangedScreen.Invoke(TopScreen());
    // Must come before the next popup is activated, so that the remaining ones are moved aside
    // instead of shown.
    if (doSaveAndDelayRemainingPopups) SaveAndDelayPopups();
    ActivateNextPopup("");
    if (removed == "CelebrationPopup" && !_screenStack.empty()) {
        if (TopScreen() != "GameoverUI") {
            if (UIBaseScreen* top = GetScreenFromCache(TopScreen())) top->Show();
        } else if (UIBaseScreen* over = GetScreenFromCache("GameoverUI")) {
            if (GameOverScreen* g = over->gameObject().GetComponent<GameOverScreen>()) g->SetupAfterChest();
        }
    }
    // The flag swallows one notification and then clears itself; with no listeners it is left as
    // it is. The queue also counts as empty when its rest was just moved to the delayed list.
    if (_popupQueue.empty() && !OnLastPopupClosed.Empty()) {
        if (!ignoreLastPopupClosed)
            OnLastPopupClosed.Invoke();
        else
            ignoreLastPopupClosed = false;
    }
}

void UIScreenController::QueuePopupRightAfterCurrentActivePopup(const std::string& popupName) {
    if (_popupQueue.empty()) {
        QueuePopup(popupName);
        return;
    }
    if (!GetScreenFromCache(popupName) && !TemplateExists(popupName, true)) {
        engine::Log::Error("UIScreenController: no popup \"" + popupName + "\" to queue");
        return;
    }
    // Goes in behind the front entry, so [A, B] with X becomes [A, X, B], and X is the next to
    // show when A closes.
    _popupQueue.insert(_popupQueue.begin() + 1, popupName);
}

void UIScreenController::CloseActivePopups(const std::string& popupToStopAt) {
    if (!IsPopupAlreadyQueued(popupToStopAt)) return;
    // The names are collected first because RemovePopup changes the queue and would break a loop
    // over it. Popups that are queued but not on screen are left out.
    std::vector<std::string> shown;
    for (const std::string& name : _popupQueue) {
        if (UIBaseScreen* s = GetScreenFromCache(name); s && s->isActive()) shown.push_back(name);
        if (name == popupToStopAt) break;
    }
    for (const std::string& name : shown) RemovePopup(&name);
}

// A celebration in front is not stacked on itself. Over another popup it is pushed so that it
// shows at once; otherwise it is queued.
void UIScreenController::QueueChest() {
    if (GetCurrentPopupName() == "CelebrationPopup") return;
    if (isShowingPopup())
        PushPopup("CelebrationPopup");
    else
        QueuePopup("CelebrationPopup");
}

// The request flag is used up here, so it covers one close only. Names are appended, which keeps
// those delayed earlier in front.
void UIScreenController::SaveAndDelayPopups() {
    doSaveAndDelayRemainingPopups = false;
    _delayedPopups.insert(_delayedPopups.end(), _popupQueue.begin(), _popupQueue.end());
    _popupQueue.clear();
}

void UIScreenController::RequeueDelayedPopups() {
    std::vector<std::string> delayed;
    // The list is emptied before the loop, so popups delayed again while these are queued land in
    // a fresh list and do not disturb the iteration.
    delayed.swap(_delayedPopups);
    for (const std::string& name : delayed) QueuePopup(name);
}

std::string UIScreenController::GetCurrentPopupName() const {
    return _popupQueue.empty() ? "" : _popupQueue.front();
}

bool UIScreenController::IsPopupAlreadyQueued(const std::string& name) const {
    return std::find(_popupQueue.begin(), _popupQueue.end(), name) != _popupQueue.end();
}

// ---------------------------------------------------------------------------------------------
// Transitions

void UIScreenController::GameOverTriggered() {
    // A second trigger while the page is on top would count and complete the same run again.
    if (TopScreen() == "GameoverUI") return;
    ++gameOverCount;
    Trace::Write("gameover", {{"count", gameOverCount}});
    // The run is completed and saved before the screen shows; the screen books the run's coins.
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.RunCompleted();
    TasksManager::Instance().SetInRun(false);
    profile.SaveIfDirty();
    ActivateScreen("GameoverUI");
}

// Ends a character trial before the game returns to its menu state: the flag is cleared and the
// character and skin kept from before are selected again. Without a game only the menu page is
// activated.
void UIScreenController::GoToMainMenuFromGame(engine::GameObject*) {
    if (Game* game = Game::Instance()) {
        if (Game::IsTestChar()) {
            Game::IsTestChar() = false;
            CharacterScreenManager::Instance().SelectCharacter(
                Characters::CharacterType(Game::preCharacter()), Game::preCharacterSkin());
        }
        TasksManager::Instance().SetInRun(false);
        game->StartTopMenu();
        game->TriggerPause(false);
    }
    ActivateScreen("FrontUI");
}

void UIScreenController::ShowMainMenu() {
    // Only one waiting sequence at a time; a repeated call before loading ends is dropped.
    if (_menuSequenceRunning) return;
    _menuSequenceRunning = true;
    StartSequence(ShowMainMenuWhenLoaded());
}

engine::Sequence UIScreenController::ShowMainMenuWhenLoaded() {
    while (!LoadScene::finished()) co_await engine::NextFrame();
    // Cleared before the menu is activated, so a later call can start a new wait.
    _menuSequenceRunning = false;
    ActivateScreen("FrontUI");
}

void UIScreenController::ShowUnlockAnimationForCharacter(int characterType, int themeIndex) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::CharacterUnlock;
    reward.rewardType = CelebrationRewardType::character;
    reward.characterType = characterType;
    reward.characterThemeIndex = themeIndex;
    // The reward is handed over before QueueChest, since that call may show the celebration popup
    // straight away.
    RewardManager::Instance().AddRewardToUnlock(reward, true);
    QueueChest();
}

void UIScreenController::ShowUnlockAnimationForHelmet(Helmets::HelmType helmType, Helmet::HelmAbility power) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::HelmetUnlock;
    reward.rewardType = CelebrationRewardType::specialHelm;
    reward.helmType = helmType;
    reward.helmPower = power;
    RewardManager::Instance().AddRewardToUnlock(reward, true);
    QueueChest();
}

void UIScreenController::PayoutCelebrationReward(const CelebrationReward& reward) {
    RewardManager::Instance().Grant(reward);
}

void UIScreenController::ActivateAnchors(bool active) {
    // Called with false when a popup comes up and with true when the queue runs empty. The helmet
    // page is passed on as a case of its own, and a scene without a model controller is fine.
    UIModelController* models = world().FindObjectOfType<UIModelController>(true);
    if (models) models->SetAnchorsActive(active, TopScreen() == "HelmScreen");
}

// ---------------------------------------------------------------------------------------------
// The frame, focus and the back key

void UIScreenController::Update() {
    if (world().input.GetKeyDown(engine::Key::Escape)) HandleBackKey();
}

void UIScreenController::HandleBackKey() {
    // The key is swallowed during a celebration, which therefore cannot be left with it.
    if (GetCurrentPopupName() == "CelebrationPopup") return;
    // One press, one action: the back key of the screen in front, else the first one not on a screen.
    const UIBaseScreen* front = FrontScreen();
    BackBtn* chosen = nullptr;
    BackBtn* loose = nullptr;
    for (BackBtn* b : world().FindObjectsOfType<BackBtn>()) {
        if (!b->Listens()) continue;
        const UIBaseScreen* owner = ScreenOf(b->gameObject());
        // A listening back key on the front screen ends the search at once. Keys that belong to
        // screens behind it are passed over, so a covered page never reacts.
        if (front && owner == front) {
            chosen = b;
            break;
        }
        if (!owner && !loose) loose = b;
    }
    if (!chosen) chosen = loose;
    if (chosen)
        chosen->Act();
    else
        OlvarSdk::Instance().OnExit();
}

void UIScreenController::LateUpdate() {
    // Focus and pause callbacks only raise a flag, so when both arrive on one return the pause
    // page and the resume event still come just once.
    if (!_isApplicationResuming) return;
    _isApplicationResuming = false;
    if (TopScreen() == "IngameUI") PushScreen("PauseUI");
    OnApplicationResumed().Invoke();
}

void UIScreenController::OnApplicationFocus(bool focused) {
    _gameIsFocused = focused;
    // Saving never waits on the flag: a focus loss may be the last thing the game hears.
    if (!focused) PlayerInfo::Instance().SaveIfDirty();
    // While the flag is set, coming back does not count as a resume, so a run is not paused by it.
    if (isGetBtnPressed()) return;
    if (focused) _isApplicationResuming = true;
}

void UIScreenController::OnApplicationPause(bool paused) {
    if (paused) PlayerInfo::Instance().SaveIfDirty();
    if (isGetBtnPressed()) return;
    if (!paused) _isApplicationResuming = true;
}

void UIScreenController::OnApplicationQuit() { PlayerInfo::Instance().SaveIfDirty(); }
