/*
 * Lets the player browse helmets and their themes, and equip, unlock or buy them. The helmet on
 * display lives in HelmetManager and the viewed theme in _theme, where 0 is the plain helmet and 1
 * or more a theme. ShowHelmet changes both and calls Refresh, which rebuilds the labels, tabs,
 * select button and model from the manager and the profile. PressSelect judges the same ShownNow
 * snapshot that Refresh draws from, so the button does what it says, and ends with another
 * Refresh.
 */
#include "game/ui/HelmScreen.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "game/data/HelmetThemes.h"
#include "game/pickups/HelmetManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/text/Strings.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIModelController.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(HelmScreen);

namespace {

using Button = HelmetSelectButton;
using HT = Helmets::HelmType;

constexpr auto kAnchor = UIModelController::Anchor::Character;
// The helmet turns slowly on its stand; a step through the list swings the next one in.
constexpr float kIdleTurn = 24.f;
constexpr float kTilt = 20.f;
constexpr float kSwing = 150.f;
constexpr float kSwingSeconds = 0.45f;

}  // namespace

// Keeps the order of helmOrder. An unlocked helmet stays in the list even when it is no longer
// active, so players do not lose sight of what they own. The list can be empty.
std::vector<HT> HelmScreen::HelmetList() const {
    std::vector<HT> out;
    HelmetManager& m = HelmetManager::Instance();
    for (HT h : Helmets::Instance().helmOrder)
        if (m.isHelmActive(h) || m.isHelmetUnlocked(h)) out.push_back(h);
    return out;
}

HelmetSelectButton::Shown HelmScreen::ShownNow() const {
    HelmetManager& m = HelmetManager::Instance();
    const HT h = m.CurrentlyDisplayedHelmet();
    Button::Shown s;
    s.row = Helmets::Instance().Find(h);
    s.themeNumber = _theme;
    s.theme = _theme >= 1 ? HelmetThemes::Instance().GetTheme(h, _theme) : nullptr;
    s.helmetUnlocked = m.isHelmetUnlocked(h);
    if (s.theme) {
        const auto& data = PlayerInfo::Instance().helmetUserData();
        // Themes are numbered from 1, but identifiers are looked up by an index from 0: theme 2
        // uses index 1.
        const auto id = HelmetThemes::Instance().GetThemeIdentifier(h, _theme - 1);
        s.themeOwned = data.IsThemeOwned(h, id);
        s.themeActive = data.IsThemeActive(h, id);
    }
    s.isCurrentHelmet = m.CurrentlyEquippedHelmet() == h;
    return s;
}

void HelmScreen::Show() {
    // Back from an unlock celebration it keeps the helmet on display.
    const bool again = _celebrating;
    // Cleared right away, so only the one return after a celebration keeps the display. The next
    // ordinary opening starts with the equipped helmet.
    _celebrating = false;
    UIBaseScreen::Show();
    if (again)
        Refresh();
    else
        ShowHelmet(HelmetManager::Instance().CurrentlyEquippedHelmet());
}

void HelmScreen::Hide() {
    UIScreenController* screens = UIScreenController::Instance();
    // Hide also runs when the unlock celebration covers this screen. In that case the model stays
    // on its anchor and Show picks up where it left off.
    _celebrating = screens && screens->GetCurrentPopupName() == "CelebrationPopup";
    if (!_celebrating)
        if (UIModelController* models = UIModelController::Instance()) models->ClearModel(kAnchor);
    UIBaseScreen::Hide();
}

void HelmScreen::ShowHelmet(HT helm, int themeNumber) {
    HelmetManager& m = HelmetManager::Instance();
    if (m.CurrentlyDisplayedHelmet() != helm) m.ChangedDisplayedHelmet(helm);
    _theme = themeNumber;
    // The manager's two custom sets match themes 1 and 2. With theme 2 viewed, set 1 is displayed,
    // and set 0 only if it is equipped. This has to be done before Refresh, because ShowModel
    // reads the sets back from the manager.
    for (int i = 0; i < 2; ++i)
        m.DisplayCustomSet(i, i == themeNumber - 1 || m.IsCustomSetEquippedForHelm(helm, i));
    Refresh();
}

void HelmScreen::Refresh() {
    HelmetManager& m = HelmetManager::Instance();
    Strings& text = Strings::Instance();
    engine::GameObject& g = gameObject();
    const HT h = m.CurrentlyDisplayedHelmet();
    const Helmets::Helm* row = Helmets::Instance().Find(h);
    screen_parts::SetText(g, "HelmetName", row ? text.Get(row->name) : "");
    screen_parts::SetText(g, "HelmetDescription", row ? text.Get(row->description) : "");
    const auto list = HelmetList();
    const auto at = std::find(list.begin(), list.end(), h);
    // Counts from 1, as in "3 / 8". A helmet that is not in the list shows 0.
    screen_parts::SetText(g, "Counter",
                          std::to_string(at == list.end() ? 0 : int(at - list.begin()) + 1) + " / " +
                              std::to_string(list.size()));

    ShowModel();

    const auto* themes = HelmetThemes::Instance().ThemesOf(h);
    const int count = themes ? int(themes->size()) : 0;
    const auto& data = PlayerInfo::Instance().helmetUserData();
    // Tab 0 is the plain helmet and tabs 1 and 2 are its themes. A helmet with one theme shows
    // Theme0 and Theme1 and hides Theme2.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Theme" + std::to_string(i);
        const bool exists = i <= count;
        screen_parts::Show(g, name, exists);
        if (!exists) continue;
        // Tabs past the count were skipped above, so for i of 1 or more the list is there and
        // index i - 1 lies within it.
        const HelmetThemes::HelmetTheme* theme = i >= 1 ? &(*themes)[std::size_t(i - 1)] : nullptr;
        const auto id = theme ? HelmetThemes::Instance().GetThemeIdentifier(h, i - 1)
                              : HelmetThemes::ThemeIdentifier::none;
        const bool owned = theme ? data.IsThemeOwned(h, id) : m.isHelmetUnlocked(h);
        const bool on = theme ? data.IsThemeActive(h, id) : m.CurrentlyEquippedHelmet() == h;
        screen_parts::SetText(g, name, theme ? text.Get(theme->powerName) : "Helmet");
        // The highlight marks the tab being viewed; what is equipped is told by the check mark
        // below.
        if (auto* b = screen_parts::Find<engine::ui::UIButton>(g, name))
            b->color = _theme == i ? engine::Color(1.f, 0.71f, 0.f, 1) : engine::Color(0.18f, 0.5f, 0.93f, 1);
        screen_parts::Show(g, name + "Lock", !owned);
        screen_parts::Show(g, name + "Check", owned && on);
    }

    const Button::Shown shown = ShownNow();
    const Button::Display d = Button::Describe(shown);
    // A priced button shows its icon and amount in separate widgets, so its own label is emptied
    // to keep the two from overlapping.
    const bool priced = d.state != Button::ButtonState::select && d.icon != Button::Icon::none;
    screen_parts::SetText(g, "SelectButton", priced ? "" : d.label);
    screen_parts::Show(g, "SelectCoin", priced && d.icon == Button::Icon::coin);
    screen_parts::Show(g, "SelectKey", priced && d.icon == Button::Icon::key);
    screen_parts::SetText(g, "SelectPrice", priced ? screen_parts::Thousands(d.price) : "");
    if (auto* b = screen_parts::Find<engine::ui::UIButton>(g, "SelectButton")) {
        const bool buy = d.state == Button::ButtonState::buy;
        // Only the plain helmet gets the muted colour when equipped. An active theme keeps the
        // bright one, as pressing it still does something: it takes the theme off.
        const bool equipped =
            d.state == Button::ButtonState::select && shown.themeNumber == 0 && shown.isCurrentHelmet;
        b->color = buy        ? engine::Color(0.15f, 0.68f, 0.38f, 1)
                   : equipped ? engine::Color(0.62f, 0.7f, 0.88f, 1)
                              : engine::Color(1.f, 0.71f, 0.f, 1);
        b->interactable = d.state != Button::ButtonState::lockedTheme;
    }
    std::string status;
    if (d.state == Button::ButtonState::lockedTheme)
        status = d.label;
    else if (shown.theme)
        status = std::string("Ability: ") + text.Get(shown.theme->powerName);
    else
        status = shown.isCurrentHelmet ? "Equipped for your runs"
                                       : (shown.helmetUnlocked ? "Yours to ride" : "Unlock to ride");
    screen_parts::SetText(g, "Status", status);
}

void HelmScreen::ShowModel() {
    HelmetManager& m = HelmetManager::Instance();
    UIModelController* models = UIModelController::Instance();
    if (!models) return;
    const Shown shown{m.CurrentlyDisplayedHelmet(), m.ShouldCustomSetBeDisplayed(0),
                      m.ShouldCustomSetBeDisplayed(1)};
    // Refresh runs after every change, so the model is left alone while the anchor still holds
    // ours with the same helmet and sets. Rebuilding it each time would break off its turning.
    if (_model && models->Model(kAnchor) == _model.get() && _modelShown == shown) return;
    const bool sameHelmet =
        _model && models->Model(kAnchor) == _model.get() && _modelShown.helm == shown.helm;
    // When only the theme changed, the new model takes over the old one's angle and seems to
    // change in place. The angle must be read before ShowHelmet puts the new model on the anchor.
    const float turn = sameHelmet ? models->Turn(kAnchor) : -30.f;
    _model = models->ShowHelmet(kAnchor, shown.helm, shown.first, shown.second);
    if (!_model) return;
    _modelShown = shown;
    models->PlaceOnWidget(kAnchor, screen_parts::Find<engine::ui::UIWidget>(gameObject(), "ModelFrame"));
    models->SetTurn(kAnchor, turn);
    models->SetTilt(kAnchor, kTilt);
    models->SetIdleTurn(kAnchor, kIdleTurn);
    // A step through the list leaves 1 or -1 in _swing, giving a turn of 150 or -150 over 0.45
    // seconds. It is set back to 0 afterwards, so a later theme change does not swing the model.
    if (_swing != 0) models->Spin(kAnchor, kSwing * float(_swing), kSwingSeconds);
    _swing = 0;
}

void HelmScreen::Unlocked(HT helm, Helmet::HelmAbility power) {
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->ShowUnlockAnimationForHelmet(helm, power);
}

// Works out the state afresh from the manager and the profile and acts on it. A locked theme is
// neither select nor buy, so pressing it changes nothing.
void HelmScreen::PressSelect() {
    if (_button.purchaseInProgress) return;
    HelmetManager& m = HelmetManager::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    const HT h = m.CurrentlyDisplayedHelmet();
    const Button::Shown shown = ShownNow();
    const Button::Display d = Button::Describe(shown);
    if (d.state == Button::ButtonState::select) {
        // The plain helmet is simply put on, while a theme is toggled: pressing an active one
        // takes it off again.
        if (shown.themeNumber == 0 || !shown.theme)
            m.SetCurrentHelmet(h);
        else
            m.SetCustomSetEquipped(h, shown.themeNumber - 1, !shown.themeActive);
        profile.SaveIfDirty();
    } else if (d.state == Button::ButtonState::buy) {
        _button.purchaseInProgress = true;
        if (d.purchase == Button::Purchase::helmet && shown.row &&
            (shown.row->unlockType == Helmets::UnlockType::free)) {
            profile.UnlockHelmet(h);
            profile.SaveIfDirty();
            // A free helmet is unlocked here without going through PurchaseHandler, so this branch
            // has to release the flag itself; left set, it would block every later press.
            _button.purchaseInProgress = false;
            Unlocked(h, Helmet::HelmAbility::None);
        } else if (d.purchase == Button::Purchase::helmet) {
            // Theme number 0 stands for the helmet itself, so one purchase call serves both
            // helmets and themes. The celebration starts only when the call reports success.
            if (PurchaseHandler::Instance().PurchaseHelmetTheme(h, 0, &_button))
                Unlocked(h, Helmet::HelmAbility::None);
        } else if (PurchaseHandler::Instance().PurchaseHelmetTheme(h, shown.themeNumber, &_button)) {
            Unlocked(h, shown.theme->power);
        }
    }
    // Equipping or taking off a theme changes which sets belong on the model, so they are set
    // again before Refresh draws it. The viewed theme stays visible even when it has just been
    // taken off.
    for (int i = 0; i < 2; ++i) m.DisplayCustomSet(i, i == _theme - 1 || m.IsCustomSetEquippedForHelm(h, i));
    Refresh();
}

bool HelmScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "Previous" || operation == "Next") {
        const auto list = HelmetList();
        // The message counts as handled, but with no helmets there is nothing to step to, and the
        // modulo below would divide by zero.
        if (list.empty()) return true;
        auto at = std::find(list.begin(), list.end(), HelmetManager::Instance().CurrentlyDisplayedHelmet());
        int i = at == list.end() ? 0 : int(at - list.begin());
        const int n = int(list.size());
        _swing = operation == "Next" ? 1 : -1;
        // Wraps at both ends. In C++ the remainder of a negative number is negative, hence the
        // added n: with five helmets, Previous from 0 gives (-1 + 5) % 5 = 4, and Next from 4
        // gives 0.
        i = ((i + _swing) % n + n) % n;
        ShowHelmet(list[std::size_t(i)]);
        return true;
    }
    if (operation == "Select") {
        PressSelect();
        return true;
    }
    if (operation == "Theme" && sender) {
        // The theme number is the last character of the tab's name, so Theme2 gives 2. The tabs
        // must therefore keep names that end in their digit, as Refresh also expects.
        ShowHelmet(HelmetManager::Instance().CurrentlyDisplayedHelmet(), sender->name.back() - '0');
        return true;
    }
    return false;
}
