#pragma once
// The run-start booster offer: buttons for the consumable boosters the player holds (a headstart,
// the score booster) slide in from the left edge when a run starts, and slide out after five seconds,
// when one is used up, when the headstart flight ends or the revive offer appears, and at the end of
// the run. A headstart button can be tapped again during the flight to shift it up a gear.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/common/PropType.h"

class Flypack;
class SlideinPowerupButton;

class SlideinPowerupHelper : public engine::Component {
    ENGINE_COMPONENT(SlideinPowerupHelper, engine::Component)
public:
    SlideinPowerupHelper() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    static SlideinPowerupHelper* Instance();
    // Raised when the score booster is switched on from the offer (per world).
    static engine::Event<>& OnScoreBoostActivated();
    static constexpr float kAutoHideSeconds = 5.f;

    // Authored: the buttons (by object name) and their item types, in the same order.
    std::vector<engine::Ref<SlideinPowerupButton>> powerupButtons;
    std::vector<PropType> types;
    engine::Vector2 positionOff{-100, 60};
    engine::Vector2 positionOn{50, 60};
    float yOff = 100;

    void ShowPowerups();
    void ShowPowerup(int index);
    // Slides every button out.
    void HidePowerups();
    // The same without cancelling the automatic hide.
    void HidePowerups(bool instant);
    void HidePowerup(bool instant, int index);
    // A button was tapped.
    void SlideinPowerupClicked(int index);
    // At a run start without an offer: every button out of sight at once.
    void HideAtRunStart();
    int currentHeadstartGear() const { return _currentHeadstartGear; }
    bool autoHidePending() const { return _autoHide != 0; }

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InitButtons();
    void CancelAutoHide();
    void OnGameEnded();
    // Listens (once per event source) to the run's end and to the headstart flight hiding its
    // buttons; the handlers act only while an offer is up, so showing one adds no handler.
    void Listen();
    // The offer stops answering those events.
    void Unsubscribe();
    engine::Sequence AutoHide();
    engine::Vector2 Off(int index) const { return positionOff + engine::Vector2(0, yOff * float(index)); }
    engine::Vector2 On(int index) const { return positionOn + engine::Vector2(0, yOff * float(index)); }

    std::vector<std::string> _buttonNames;
    int _currentHeadstartGear = 0;
    bool _hasInited = false;
    engine::SequenceHandle _autoHide = 0;
    engine::EventHandle _amountHandle = 0, _screenHandle = 0, _endedHandle = 0, _flypackHandle = 0;
    engine::Ref<Flypack> _flypackListened;  // the flight _flypackHandle is registered with
    bool _endedSubscribed = false, _flypackSubscribed = false;  // the offer answers these events
};
