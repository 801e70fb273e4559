/*
 * Runs the offer from the first slide-in to the last slide-out. ShowPowerups brings in the buttons
 * whose items are in stock, starts the timer and raises the flags that let the run-end and flight
 * handlers act; the timer, the events and the taps can then lead to HidePowerup. Buttons and types
 * are tied by index, and the same index comes back in SlideinPowerupClicked. The event handlers
 * capture this, so their handles are kept, with zero meaning none, for OnDisable and OnDestroy to
 * remove them.
 */
#include "game/ui/SlideinPowerupHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/ui/SlideinPowerupButton.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(SlideinPowerupHelper);

namespace {
struct OfferStatics {
    engine::Event<> OnScoreBoostActivated;
};
}  // namespace

SlideinPowerupHelper* SlideinPowerupHelper::Instance() {
    return engine::SceneInstance<SlideinPowerupHelper>();
}

engine::Event<>& SlideinPowerupHelper::OnScoreBoostActivated() {
    return engine::World::Current().Service<OfferStatics>().OnScoreBoostActivated;
}

void SlideinPowerupHelper::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "powerupButtons", _buttonNames);
    std::vector<std::string> typeNames;
    if (engine::JsonRead(data, "types", typeNames)) {
        types.clear();
        for (const std::string& name : typeNames) {
            if (const auto type = ParsePropType(name))
                types.push_back(*type);
            else
                engine::Log::Warning("SlideinPowerupHelper: \"" + name +
                                     "\" is no item type; the button is left out");
        }
    }
    engine::JsonRead(data, "positionOff", positionOff);
    engine::JsonRead(data, "positionOn", positionOn);
    engine::JsonRead(data, "yOff", yOff);
}

void SlideinPowerupHelper::Awake() {
    for (const std::string& name : _buttonNames) {
        engine::Transform* t = transform().Find(name);
        SlideinPowerupButton* b = t ? t->gameObject().GetComponent<SlideinPowerupButton>() : nullptr;
        if (!b) engine::Log::Warning("SlideinPowerupHelper: no booster button \"" + name + "\"");
        // A button that was not found still takes its slot as an empty ref, so the ones after it
        // keep the index that pairs them with their entry in types.
        powerupButtons.emplace_back(b);
    }
}

void SlideinPowerupHelper::InitButtons() {
    // OnEnable, ShowPowerups and HideAtRunStart all come through here, whichever is first; a
    // second pass would register another stock handler.
    if (_hasInited) return;
    _hasInited = true;
    for (std::size_t i = 0; i < powerupButtons.size() && i < types.size(); ++i)
        if (SlideinPowerupButton* b = powerupButtons[i].get())
            b->InitSlideinButton(*this, int(i), types[i], positionOff + engine::Vector2(0, yOff));
    _amountHandle = PlayerInfo::Instance().onPowerupAmountChanged.Add([this] {
        for (auto& ref : powerupButtons)
            if (SlideinPowerupButton* b = ref.get()) b->UpdateAmount();
    });
    Listen();  // now, as the first run starts, rather than at the first offer
}

void SlideinPowerupHelper::OnEnable() {
    InitButtons();
    if (UIScreenController* screens = UIScreenController::Instance(); screens && _screenHandle == 0)
        _screenHandle = screens->OnChangedScreen.Add([this](const std::string& name) {
            if (name == "SaveMePopup") HidePowerups();
        });
}

void SlideinPowerupHelper::OnDisable() {
    if (UIScreenController* screens = UIScreenController::Instance(); screens && _screenHandle != 0)
        screens->OnChangedScreen.Remove(_screenHandle);
    _screenHandle = 0;
}

void SlideinPowerupHelper::OnDestroy() {
    // The profile may already be gone while the world is torn down, hence the lookup that can come
    // back null.
    if (PlayerInfo* profile = world().ServiceIfExists<PlayerInfo>())
        profile->onPowerupAmountChanged.Remove(_amountHandle);
    Unsubscribe();
    if (_endedHandle != 0) Game::OnGameEnded().Remove(_endedHandle);
    if (Flypack* f = _flypackListened.get()) f->OnHidTurboHeadstartButtons.Remove(_flypackHandle);
    _endedHandle = _flypackHandle = 0;
}

void SlideinPowerupHelper::Listen() {
    if (_endedHandle == 0)
        _endedHandle = Game::OnGameEnded().Add([this] {
            if (_endedSubscribed) OnGameEnded();
        });
    Game* game = Game::Instance();
    Flypack* flight = game ? game->flypack.get() : nullptr;
    // The game may hold another flight than last time. The same one needs nothing; a different one
    // takes the handler over, and the old flight loses it first, so its event can no longer hide
    // the buttons.
    if (flight == _flypackListened.get()) return;
    if (Flypack* old = _flypackListened.get()) old->OnHidTurboHeadstartButtons.Remove(_flypackHandle);
    _flypackHandle = 0;
    _flypackListened = flight;
    if (flight)
        _flypackHandle = flight->OnHidTurboHeadstartButtons.Add([this] {
            if (_flypackSubscribed) HidePowerups();
        });
}

void SlideinPowerupHelper::Unsubscribe() {
    // Only lowers the flags and leaves the handlers registered. HidePowerups reaches this from
    // inside those handlers, so the events' lists stay untouched while they are being raised.
    _endedSubscribed = false;
    _flypackSubscribed = false;
}

void SlideinPowerupHelper::ShowPowerups() {
    InitButtons();
    _currentHeadstartGear = 0;  // each offer counts its own headstart taps
    const PlayerInfo& profile = PlayerInfo::Instance();
    for (std::size_t i = 0; i < powerupButtons.size() && i < types.size(); ++i)
        if (profile.GetUpgradeAmount(types[i]) >= 1) ShowPowerup(int(i));
    // An offer shown while the last one's timer still runs gets its full five seconds.
    CancelAutoHide();
    Listen();
    // Read after Listen, which may just have switched to another flight or to none.
    _flypackSubscribed = _flypackListened.get() != nullptr;
    _endedSubscribed = true;
    _autoHide = StartSequence(AutoHide());
}

void SlideinPowerupHelper::ShowPowerup(int index) {
    if (index < 0 || index >= int(powerupButtons.size())) return;
    // Slots are fixed by index, not by what is in stock: with the default values button 1 slides
    // from (-100, 160) to (50, 160) even when button 0 is not shown.
    if (SlideinPowerupButton* b = powerupButtons[std::size_t(index)].get()) b->Show(Off(index), On(index));
}

engine::Sequence SlideinPowerupHelper::AutoHide() {
    co_await engine::WaitSeconds(kAutoHideSeconds);
    // The sequence is ending by itself, so its handle is cleared before anything could try to stop
    // it, and autoHidePending() turns false.
    _autoHide = 0;
    HidePowerups(false);
    Unsubscribe();
}

void SlideinPowerupHelper::CancelAutoHide() {
    if (_autoHide != 0) StopSequence(_autoHide);
    _autoHide = 0;
}

void SlideinPowerupHelper::HidePowerups() {
    CancelAutoHide();
    Unsubscribe();
    HidePowerups(false);
}

void SlideinPowerupHelper::OnGameEnded() { HidePowerups(); }

void SlideinPowerupHelper::HidePowerups(bool instant) {
    for (std::size_t i = 0; i < powerupButtons.size(); ++i) HidePowerup(instant, int(i));
}

void SlideinPowerupHelper::HidePowerup(bool instant, int index) {
    if (index < 0 || index >= int(powerupButtons.size())) return;
    if (SlideinPowerupButton* b = powerupButtons[std::size_t(index)].get())
        b->Hide(instant, positionOff + engine::Vector2(0, yOff));
}

void SlideinPowerupHelper::HideAtRunStart() {
    InitButtons();
    _endedSubscribed = false;
    HidePowerups(true);
}

void SlideinPowerupHelper::SlideinPowerupClicked(int index) {
    Game* game = Game::Instance();
    if (!game || game->isPaused()) return;
    if (index < 0 || index >= int(powerupButtons.size()) || index >= int(types.size())) return;
    SlideinPowerupButton* button = powerupButtons[std::size_t(index)].get();
    if (!button || !button->colliderEnabled()) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    const PropType type = types[std::size_t(index)];
    if (type == PropType::scorebooster) {
        GameStats::Instance().SetScoreBoosterActivated(true);
        TasksManager::Instance().PlayerDidThis(TaskTarget::ScoreBooster, 1);
        OnScoreBoostActivated().Invoke();
        HidePowerup(false, index);
    } else if (type == PropType::headstart2000) {
        // Without one in stock nothing is flown or used.
        const int stock = profile.GetUpgradeAmount(type);
        if (stock < 1) return;
        ++_currentHeadstartGear;
        // The flight takes over from the timer: the buttons stay for further taps until the
        // flight's event, the run's end or the revive popup hides them.
        CancelAutoHide();
        // The stock was read before UseUpgrade below, so 1 means this tap takes the last one. With
        // two in stock the first tap keeps the button and the second hides it; with five, the
        // third tap hides it through the gear check.
        if (stock == 1) HidePowerup(false, index);
        game->Megaheadstart();
        if (_currentHeadstartGear >= 3) HidePowerup(false, index);
        TasksManager::Instance().PlayerDidThis(TaskTarget::Headstart, 1);
    }
    profile.UseUpgrade(type);
}
