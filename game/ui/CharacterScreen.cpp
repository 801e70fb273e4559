/*
 * Shows one runner and outfit taken from CharacterScreenManager and lets the player browse, select
 * or buy it. Button messages change the manager's shown pair or act on it. The manager's change
 * event leads back into Refresh, which redraws the texts, outfit buttons, select button and model
 * from the manager and PlayerInfo. The screen itself keeps only display state: the model it last
 * built, a pending swing direction and whether a celebration covers it. Init must run before the
 * event can reach the screen, and OnDestroy takes the handler off again.
 */
#include "game/ui/CharacterScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "game/data/CharacterThemes.h"
#include "game/profile/PlayerInfo.h"
#include "game/text/Strings.h"
#include "game/ui/CharacterScreenManager.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIModelController.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(CharacterScreen);

namespace {

using Button = CharacterScreenSelectButton;

// Takes a fresh snapshot on each call, so the button never relies on ownership or selection cached
// before a purchase. The row can be null, and outfitOwned stays false when no outfit is found for
// the index. isCurrent needs both runner and outfit to match, so another outfit of the selected
// runner does not count as current.
CharacterScreenSelectButton::Shown ShownNow() {
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    const int c = int(m.shownCharacter());
    Button::Shown s;
    s.row = Characters::Instance().Find(m.shownCharacter());
    s.outfit = CharacterThemes::Instance().GetThemeForCharacter(m.shownCharacter(), m.shownTheme());
    s.characterOwned = profile.IsCollectionComplete(c);
    s.outfitOwned = s.outfit && profile.IsThemeUnlockedForCharacter(c, m.shownTheme());
    s.isCurrent = profile.currentCharacter() == c && profile.currentThemeIndex() == m.shownTheme();
    s.collectedSymbols = profile.GetCollectedSymbols(c);
    return s;
}

constexpr auto kAnchor = UIModelController::Anchor::Character;
// A step through the list swings the new runner in from the side it came from.
constexpr float kSwing = 150.f;
constexpr float kSwingSeconds = 0.45f;

}  // namespace

void CharacterScreen::Init() {
    UIBaseScreen::Init();
    // The handler captures this, so the handle must be kept for OnDestroy to remove it before the
    // screen is gone.
    _shownHandle =
        CharacterScreenManager::Instance().OnShownCharacterChanged.Add([this](auto, int) { Refresh(); });
}

void CharacterScreen::OnDestroy() {
    // The manager is fetched only if it still exists, because the world may already have dropped
    // it during teardown.
    if (_shownHandle)
        if (auto* m = engine::World::Current().ServiceIfExists<CharacterScreenManager>())
            m->OnShownCharacterChanged.Remove(_shownHandle);
    UIBaseScreen::OnDestroy();
}

void CharacterScreen::Show() {
    // Back from an unlock celebration it keeps the runner on display.
    const bool again = _celebrating;
    // Cleared before anything else runs, so one celebration preserves the display for one return
    // only.
    _celebrating = false;
    UIBaseScreen::Show();
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    if (again)
        Refresh();
    else
        m.ShowCharacter(Characters::CharacterType(PlayerInfo::Instance().currentCharacter()));
    // The rating request: once, on the first visit after the first game over.
    engine::KeyValueStore& prefs = world().prefs;
    if (prefs.HasKey("RATEING") && prefs.GetInt("RATEING") == 1) {
        // The value 2 is saved before the popup is queued, so later visits fail the test for 1
        // even if the app stops while the popup is open.
        prefs.SetInt("RATEING", 2);
        prefs.Save();
        if (UIScreenController* screens = UIScreenController::Instance()) screens->QueuePopup("RatePopup");
    }
}

void CharacterScreen::Hide() {
    UIScreenController* screens = UIScreenController::Instance();
    // Read while hiding, when the popup covering the screen is already the current one. In that
    // case the model and the manager's shown runner stay untouched for Show to pick up.
    _celebrating = screens && screens->GetCurrentPopupName() == "CelebrationPopup";
    if (_celebrating) {
        UIBaseScreen::Hide();
        return;
    }
    HideModel();
    // Leaving the screen, the upgrade tiers and the run follow the selected character again.
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    const PlayerInfo& profile = PlayerInfo::Instance();
    if (int(m.shownCharacter()) != profile.currentCharacter())
        m.ShowCharacter(Characters::CharacterType(profile.currentCharacter()), profile.currentThemeIndex());
    UIBaseScreen::Hide();
}

CharacterScreenSelectButton::Display CharacterScreen::ButtonDisplay() const {
    return Button::Describe(ShownNow());
}

void CharacterScreen::ShowModel() {
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    UIModelController* models = UIModelController::Instance();
    if (!models) return;
    const auto shown = std::make_pair(m.shownCharacter(), m.shownTheme());
    // Besides the pair, the anchor must still hold this very model; if it was cleared or replaced
    // there, the model is built again. This lets Refresh run often without restarting the pose or
    // the swing.
    if (_model && models->Model(kAnchor) == _model.get() && _modelShown == shown) return;
    _model = models->ShowCharacter(kAnchor, shown.first, shown.second);
    if (!_model) return;
    // Recorded only after a successful build, so a failed one is tried again on the next call.
    _modelShown = shown;
    models->PlaceOnWidget(kAnchor, screen_parts::Find<engine::ui::UIWidget>(gameObject(), "ModelFrame"));
    models->SetTurn(kAnchor, -20);
    // The direction gives the sign, so Next spins by 150 and Previous by -150. It is then reset to
    // 0, so changing the outfit afterwards does not swing.
    if (_swing != 0) models->Spin(kAnchor, kSwing * float(_swing), kSwingSeconds);
    _swing = 0;
}

// _model and _modelShown keep their values; the anchor check in ShowModel is what makes the next
// call rebuild.
void CharacterScreen::HideModel() {
    if (UIModelController* models = UIModelController::Instance()) models->ClearModel(kAnchor);
}

void CharacterScreen::Refresh() {
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    Strings& text = Strings::Instance();
    engine::GameObject& g = gameObject();
    const Characters::Model* row = Characters::Instance().Find(m.shownCharacter());
    const int c = int(m.shownCharacter());
    screen_parts::SetText(g, "CharacterName", row ? text.Get(row->name) : "");
    // Places count from 1, so the third of 20 runners reads "3 / 20". A runner absent from the
    // list reads 0.
    int place = 0;
    const auto& list = m.GetCharacterList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].first == m.shownCharacter()) place = int(i) + 1;
    screen_parts::SetText(g, "Counter", std::to_string(place) + " / " + std::to_string(list.size()));
    ShowModel();

    // The outfit buttons: the character's own look, then its outfits.
    const auto* outfits = CharacterThemes::Instance().TryGetCustomThemesForChar(m.shownCharacter());
    // The slot number doubles as the outfit index. Slot 0 is the runner's own look and always
    // exists; a later slot is hidden when the runner has no outfit at that index.
    for (int i = 0; i < kOutfitButtons; ++i) {
        const std::string name = "Outfit" + std::to_string(i);
        const CharacterTheme* outfit =
            i == 0 ? nullptr : CharacterThemes::Instance().GetThemeForCharacter(m.shownCharacter(), i);
        const bool exists = i == 0 || outfit;
        screen_parts::Show(g, name, exists);
        if (!exists) continue;
        // An outfit also needs its runner to be complete, so one unlocked early still shows the
        // lock.
        const bool owned = i == 0
                               ? profile.IsCollectionComplete(c)
                               : profile.IsThemeUnlockedForCharacter(c, i) && profile.IsCollectionComplete(c);
        screen_parts::SetText(g, name, i == 0 ? "Original" : text.Get(outfit->title));
        if (auto* b = screen_parts::Find<engine::ui::UIButton>(g, name))
            b->color = m.shownTheme() == i ? engine::Color(1.f, 0.71f, 0.f, 1)
                                           : engine::Color(0.18f, 0.5f, 0.93f, 1);
        screen_parts::Show(g, name + "Lock", !owned);
        screen_parts::Show(g, name + "Check",
                           owned && profile.currentCharacter() == c && profile.currentThemeIndex() == i);
    }
    (void)outfits;

    const Button::Display d = ButtonDisplay();
    // When buying, the price and icon stand in for the label; for a locked outfit the explanation
    // goes to the status line below.
    screen_parts::SetText(
        g, "SelectButton",
        d.state == Button::ButtonState::buy || d.state == Button::ButtonState::lockedTheme ? "" : d.label);
    screen_parts::Show(g, "SelectCoin", d.icon == Button::Icon::coin);
    screen_parts::Show(g, "SelectKey", d.icon == Button::Icon::key);
    screen_parts::SetText(g, "SelectPrice",
                          d.icon == Button::Icon::none ? "" : screen_parts::Thousands(d.price));
    if (auto* b = screen_parts::Find<engine::ui::UIButton>(g, "SelectButton")) {
        const bool buy = d.state == Button::ButtonState::buy;
        // The runner already in use is in the select state too, so isCurrent is needed to give it
        // the paler colour.
        const bool selected = d.state == Button::ButtonState::select && ShownNow().isCurrent;
        b->color = buy        ? engine::Color(0.15f, 0.68f, 0.38f, 1)
                   : selected ? engine::Color(0.62f, 0.7f, 0.88f, 1)
                              : engine::Color(1.f, 0.71f, 0.f, 1);
        b->interactable = d.state == Button::ButtonState::buy || d.state == Button::ButtonState::select;
    }
    std::string status;
    switch (d.state) {
        case Button::ButtonState::lockedSymbol:
            status = "Collect its symbols in mystery boxes: " + d.label;
            break;
        case Button::ButtonState::lockedTheme:
            status = d.subLabel.empty() ? "Get this runner first to wear the outfit" : d.subLabel;
            break;
        case Button::ButtonState::buy:
            status = d.icon == Button::Icon::key ? "Unlock with keys" : "Unlock with coins";
            break;
        default:
            // The two cases are told apart by label text, so Describe must take its label from
            // this same key or the status reads "Ready to run".
            status = d.label == text.Get(LanguageKey::UICHARACTER_SELECT_BUTTON_SELECTED) ? "Running with you"
                                                                                          : "Ready to run";
            break;
    }
    screen_parts::SetText(g, "Status", status);
}

// The state is worked out again at the press, and locked states do nothing. Refresh follows in
// every case, so the result shows even when the shown runner stays the same.
void CharacterScreen::PressSelect() {
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    const Button::Display d = ButtonDisplay();
    if (d.state == Button::ButtonState::buy)
        m.PurchaseCharacter(this, m.shownCharacter(), m.shownTheme());
    else if (d.state == Button::ButtonState::select)
        m.SelectCharacter(m.shownCharacter(), m.shownTheme());
    Refresh();
}

bool CharacterScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    CharacterScreenManager& m = CharacterScreenManager::Instance();
    if (operation == "Previous" || operation == "Next") {
        // Set before ShowNeighbour, because the change it raises runs through Refresh to
        // ShowModel, which reads the direction.
        _swing = operation == "Next" ? 1 : -1;
        m.ShowNeighbour(_swing);
        return true;
    }
    if (operation == "Select") {
        PressSelect();
        return true;
    }
    if (operation == "Outfit" && sender) {
        const std::string& n = sender->name;
        // The index is the last digit of the name Refresh uses: "Outfit2" has 7 characters and
        // gives 2, while a bare "Outfit" gives 0. This holds for single digits only, which
        // kOutfitButtons must respect.
        const int index = n.size() > 6 ? n.back() - '0' : 0;
        m.ShowCharacter(m.shownCharacter(), index);
        return true;
    }
    return false;
}
