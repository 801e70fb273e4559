#pragma once
// The revive offer ("SaveMePopup"): for ten seconds the player may go on with the run by paying keys
// or by watching a video; the clock runs down on game time, so it stands still while a video plays.
// Declining, letting the clock run out, or leaving the key store without keys ends the run. The first
// offer of a run shows one button (the video when one is ready, else the keys), later ones both.
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/UIBaseScreen.h"

namespace engine::ui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace engine::ui

// The clock of the offer: a radial fill and the whole seconds left.
class SaveMeAnimateClock : public engine::Component {
    ENGINE_COMPONENT(SaveMeAnimateClock, engine::Component)
public:
    SaveMeAnimateClock() { _wantsUpdate = _wantsLateUpdate = false; }
    engine::Ref<engine::ui::UISprite> clockSprite;
    engine::Ref<engine::ui::UILabel> timeLabel;

    // Shows `fill` (0..1) as the dial and its tenfold whole part as the number.
    void Set(float fill);
    void Awake() override;
};

class SaveMePopup : public UIBaseScreen {
    ENGINE_COMPONENT(SaveMePopup, UIBaseScreen)
public:
    static constexpr float ANIMATION_DURATION = 10.f;

    // The offer's component (its template loaded, shown or not), or nullptr.
    static SaveMePopup* Instance();
    // Shows or hides the pause button of the in-run HUD when it is the top screen.
    static void SetPauseButtonVisible(bool visible);

    float getAnimationDuration() const { return ANIMATION_DURATION; }
    float getAnimationTimeLeft() const { return timeLeft; }
    // The offer is in front and not answered yet.
    bool IsOffering() const;
    bool videoButtonShown() const;
    bool keysButtonShown() const;

    void Init() override;
    void Show() override;
    void Hide() override;
    void Update() override;

    // The keys button: pays the price and revives, or opens the key store when keys are short.
    void UseKeys();
    // The video button: asks the bridge for the revive video (nothing happens when none is ready).
    void WatchVideo();
    // The cancel button: declines, except during the offer's first second.
    void Cancel();
    // Declines the revive: closes the offer and lets the run end (the back key, the expiry).
    void CloseSaveMe();
    // The coin-screen button: the quick shop, then the offer again with a fresh clock.
    void OpenCoinScreen();
    // A revive video finished: true when it counts (asked for by this offer, still open, once).
    bool AcceptVideoReward();

    // Completes a granted revive, in order: the HUD's pause button, the revive, the price doubled,
    // the offer closed, the purchase flags cleared, the keys-spent mission progress.
    static void ReviveGameSuc();

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

private:
    // A button's widgets (face, icon, labels) with their authored positions, moved as one.
    struct ButtonWidgets {
        std::vector<std::pair<engine::Ref<engine::ui::UIWidget>, engine::Vector2>> widgets;
        void Remember(engine::GameObject& button);
        void PlaceAt(float dx);
    };
    void Layout();
    void OnPopupClosed(const std::string& name);

    float timeLeft = ANIMATION_DURATION;
    bool _clockRunning = false;
    bool _videoRequested = false;
    bool _videoGranted = false;
    engine::Ref<engine::GameObject> WatchVideoBtn, UseKeysBtn;
    engine::Vector2 oldwatch{0}, oldusekey{0};  // the authored positions of the two buttons
    ButtonWidgets _watchWidgets, _keysWidgets;
    engine::Ref<engine::ui::UILabel> saveMePrice;
    engine::Ref<SaveMeAnimateClock> saveMeAnimateClock;
    engine::EventHandle _popupClosed = 0;
};
