#pragma once
// The free-reward popup: the reward panel drops in over a darkening mask, names the reward (or
// shows its icons), and the get button takes it; the close button, where the reward allows one,
// leaves it. Both fades run on real time, as the game may be frozen behind the popup, and the
// buttons answer only once the opening fade is over, so a tap meant for the screen below is never
// taken as a choice.
#include <optional>
#include <string_view>

#include "engine/core/Sequence.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/ui/UIBaseScreen.h"

class GetFreeRewardPopup : public UIBaseScreen {
    ENGINE_COMPONENT(GetFreeRewardPopup, UIBaseScreen)
public:
    static constexpr float kFade = 0.3f;
    float delayGiftClick = 0.5f;

    void Init() override;
    void Show() override;
    void Hide() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
    void Load(const nlohmann::json& data) override;

    bool isRewardShowing() const { return _isRewardShowing; }
    bool acceptsTouches() const { return _touchEnabled; }
    const std::optional<FreeRewardPopupData>& popupData() const { return popupData_; }

private:
    engine::Sequence Opening();
    engine::Sequence Closing();
    void SetMaskAlpha(float alpha);
    void EnableTouches(bool on);
    void OnGet();
    void OnClose();

    std::optional<FreeRewardPopupData> popupData_;
    bool _isRewardShowing = false;
    bool _touchEnabled = false;
    bool _closing = false;
};
