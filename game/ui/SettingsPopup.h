#pragma once
// The settings popup ("SettingsPopup"): the sound switch, kept in the options store so it survives a
// restart, and the privacy note. It opens over the main menu, the pause screen and the game-over
// screen; those two screens raise `IsInPause` and `IsInGameOver` while they are up, and over a
// paused run or a finished one the popup only offers what leaves the player where they are (the
// privacy page, which is a menu matter, stays on the main menu). The flags belong to the world, so
// a test starts with both down.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/ui/UIBaseScreen.h"

class SettingsPopup : public UIBaseScreen {
    ENGINE_COMPONENT(SettingsPopup, UIBaseScreen)
public:
    SettingsPopup() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    // Raised by the pause screen while it is enabled.
    static bool& IsInPause();
    // Raised by the game-over screen while it is enabled.
    static bool& IsInGameOver();

    // The sound switch's faces: on and off, each with its pressed shade (authored in the template).
    engine::Color onColor{0.153f, 0.682f, 0.376f, 1}, onPressedColor{0.122f, 0.549f, 0.302f, 1};
    engine::Color offColor{0.898f, 0.282f, 0.302f, 1}, offPressedColor{0.761f, 0.208f, 0.224f, 1};

    void Load(const nlohmann::json& data) override;
    void Show() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // Flips the sound option and shows its new state.
    void ToggleSound();
    // Shows the sound option's state and the rows that fit where the popup was opened.
    void Refresh();

private:
    void SetText(const char* child, const std::string& text);
};
