/*
 * Turns the stored sound option into the switch's text, colours and icon, and two flags into the
 * choice of rows. The popup keeps no copy of the option: Show and ToggleSound both end in Refresh,
 * which reads everything again. A press arrives as the message "ToggleSound" through
 * ReceiveMessage; other messages go to the base screen.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/app/Settings.h"
#include "game/text/Strings.h"

ENGINE_REGISTER_COMPONENT(SettingsPopup);

namespace {

struct SettingsPopupFlags {
    bool IsInPause = false;
    bool IsInGameOver = false;
};

// Hands out a reference into the current world's own copy, so a flag written through IsInPause()
// is the one Refresh reads, as long as the same world is current.
SettingsPopupFlags& Flags() { return engine::World::Current().Service<SettingsPopupFlags>(); }

}  // namespace

bool& SettingsPopup::IsInPause() { return Flags().IsInPause; }
bool& SettingsPopup::IsInGameOver() { return Flags().IsInGameOver; }

void SettingsPopup::Load(const nlohmann::json& data) {
    UIBaseScreen::Load(data);
    engine::JsonRead(data, "onColor", onColor);
    engine::JsonRead(data, "onPressedColor", onPressedColor);
    engine::JsonRead(data, "offColor", offColor);
    engine::JsonRead(data, "offPressedColor", offPressedColor);
}

void SettingsPopup::Show() {
    UIBaseScreen::Show();
    Refresh();
}

void SettingsPopup::ToggleSound() {
    Settings::SetOptionSound(!Settings::optionSound());
    Refresh();
}

void SettingsPopup::SetText(const char* child, const std::string& text) {
    // A popup without a label under that child name is left as it is.
    if (auto* label = Part<engine::ui::UILabel>(child)) label->text = text;
}

void SettingsPopup::Refresh() {
    const bool on = Settings::optionSound();
    Strings& strings = Strings::Instance();
    if (auto* toggle = Part<engine::ui::UIButton>("SoundToggle")) {
        toggle->text = strings.Get(on ? LanguageKey::SETTINGS_POPUP_ON : LanguageKey::SETTINGS_POPUP_OFF);
        // Green when it plays, red when it is silent: the state reads at a glance.
        toggle->color = on ? onColor : offColor;
        toggle->pressedColor = on ? onPressedColor : offPressedColor;
    }
    if (auto* icon = Part<engine::ui::UISprite>("SoundIcon"))
        icon->spriteName = on ? "sound_on" : "sound_off";

    const bool inRun = IsInPause();
    // A pause outranks a game over: with both flags up, inRun is true and afterRun false, so the
    // note takes the paused text. The two are therefore never true together, and with both flags
    // down the privacy row shows and the note hides.
    const bool afterRun = IsInGameOver() && !inRun;
    if (engine::Transform* row = transform().Find("PrivacyRow"))
        row->gameObject().SetActive(!inRun && !afterRun);
    if (engine::Transform* note = transform().Find("Note")) {
        note->gameObject().SetActive(inRun || afterRun);
        if (inRun)
            SetText("Note", strings.Get(LanguageKey::SETTINGS_POPUP_NOTE_PAUSED));
        else if (afterRun)
            SetText("Note", strings.Get(LanguageKey::SETTINGS_POPUP_NOTE_GAME_OVER));
    }
}

bool SettingsPopup::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "ToggleSound") {
        ToggleSound();
        return true;
    }
    return UIBaseScreen::ReceiveMessage(operation, sender);
}
