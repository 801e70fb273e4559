#pragma once
// The main menu ("FrontUI"): play, the shops, the mission list and the sound setting over the 3D
// menu stage, with the coin box and the helmet count. Arriving on it shows what the profile has
// waiting (the daily award, the first missions, the character screen once) in a fixed order.
#include <string>
#include <string_view>

#include "engine/core/Time.h"
#include "game/ui/UIBaseScreen.h"

class MainScreen : public UIBaseScreen {
    ENGINE_COMPONENT(MainScreen, UIBaseScreen)
public:
    // Starts a run from a menu: the run, the in-run display and a fresh revive price; without a run
    // controller the game-over screen instead.
    static void StartGame();

    void Init() override;
    void Show() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // --- the free gift's cooldown, shared with the game-over screen. Stored as UTC in ISO 8601 under
    // "NextFreeTimeStr"; read once per world and never further away than one cooldown, so a clock
    // set back cannot lock the gift.
    static constexpr const char* kNextFreeKey = "NextFreeTimeStr";
    static constexpr int kGiftCooldownSeconds = 180;
    static engine::WallTime NextFreeDTime();
    // The stored text read back at `now`: clamped to one cooldown ahead, `now` when empty or unreadable.
    static engine::WallTime ReadNextFreeDTime(const std::string& stored, engine::WallTime now);
    static bool GiftAvailable();
    // A gift was taken: the cooldown starts again and is stored.
    static void GiftTaken();
    // The time left as "mm:ss" ("00:00" when the gift is available).
    static void RemainingText(std::string& out);

    // Shows the sound option's state on its button.
    void RefreshSoundButton();

private:
    void ArrivalSteps();
    void SetLabel(const char* child, const std::string& text);
};
