/*
 * Draws the daily award cells from the profile's streak and runs the collecting of today's award.
 * Init binds each cell to the award of its day and sorts the cells; Refresh then works out which
 * one is today and which are ticked. The _collecting flag spans the time from the click until the
 * payout's callback, a refusal or a return of focus, and keeps the collect button hidden
 * meanwhile.
 */
#include "game/ui/DailyLandingPopup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/data/DailyLandingAwards.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/DailyLandingPayout.h"
#include "game/text/Strings.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(DailyLandingHelp);
ENGINE_REGISTER_COMPONENT(DailyLandingPopup);

namespace {
void ReadColor(const nlohmann::json& data, const char* key, engine::Color& out) {
    std::vector<float> c;
    // A missing key or fewer than three numbers leaves the default colour; a missing fourth number
    // means full opacity.
    if (engine::JsonRead(data, key, c) && c.size() >= 3) out = {c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.f};
}
}  // namespace

void DailyLandingHelp::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "dayIndex", dayIndex);
    ReadColor(data, "dayLblActive", dayLblActive);
    ReadColor(data, "rewardLblActive", rewardLblActive);
    ReadColor(data, "dayLblInactive", dayLblInactive);
    ReadColor(data, "rewardLblInactive", rewardLblInactive);
}

void DailyLandingHelp::Setup(int day) {
    dayIndex = day;
    _award = DailyLandingAwards::Instance().GetDailyLandingAwardByID(day);
    engine::GameObject& cell = gameObject();
    using T = DailyLandingAward::DailyLandingRewardType;
    // Coins is only a filler when the day has no award: each Show below also tests _award, so such
    // a cell shows neither amount nor icon.
    const T type = _award ? _award->type : T::Coins;
    screen_parts::Show(cell, "rewardLbl", _award && type != T::Chest);
    if (_award) screen_parts::SetText(cell, "rewardLbl", std::to_string(_award->Amount));
    screen_parts::Show(cell, "CoinIcon", _award && type == T::Coins);
    screen_parts::Show(cell, "KeyIcon", _award && type == T::Keys);
    screen_parts::Show(cell, "ChestIcon", _award && type == T::Chest);
    if (auto* chest = screen_parts::Find<engine::ui::UISprite>(cell, "ChestIcon"); chest && _award)
        chest->spriteName =
            _award->chestType == DailyLandingAward::ChestType::Super ? "icon_superchest" : "icon_chest";
}

void DailyLandingHelp::Refresh(bool today, bool checked) {
    engine::GameObject& cell = gameObject();
    Strings& text = Strings::Instance();
    screen_parts::SetText(cell, "dayLbl",
                          today
                              ? text.Get(LanguageKey::DAILY_CHALLENGE_TODAY_2)
                              : text.Get(LanguageKey::DAILY_CHALLENGE_DAY) + " " + std::to_string(dayIndex));
    if (auto* l = screen_parts::Find<engine::ui::UILabel>(cell, "dayLbl"))
        l->color = today ? dayLblActive : dayLblInactive;
    if (auto* l = screen_parts::Find<engine::ui::UILabel>(cell, "rewardLbl"))
        l->color = today ? rewardLblActive : rewardLblInactive;
    screen_parts::Show(cell, "checkMskSpr", checked);
    screen_parts::Show(cell, "backgroundInactive", !today);
    screen_parts::Show(cell, "backgroundActive", today);
}

void DailyLandingPopup::Init() {
    UIBaseScreen::Init();
    _helps.clear();
    for (DailyLandingHelp* help : gameObject().GetComponentsInChildren<DailyLandingHelp>(true)) {
        // The day comes from the cell's own data, so it must be loaded before Init runs.
        help->Setup(help->dayIndex);
        _helps.emplace_back(help);
    }
    std::sort(_helps.begin(), _helps.end(),
              [](const auto& a, const auto& b) { return a->dayIndex < b->dayIndex; });
}

void DailyLandingPopup::Show() {
    UIBaseScreen::Show();
    _collecting = false;
    Refresh();
}

void DailyLandingPopup::GainFocus() {
    // Only a collection still pending needs undoing here; otherwise the cells stay as drawn.
    if (!_collecting) return;
    _collecting = false;
    Refresh();
}

void DailyLandingPopup::Refresh() {
    bool collectedToday = false;
    PlayerInfo& profile = PlayerInfo::Instance();
    const int streak = profile.GetDailyLandingDaysInRow(collectedToday);
    // The day counts as collected only when the award was also paid out, so an unpaid award can
    // still be collected.
    collectedToday = collectedToday && profile.dailyLandingPayedOut();
    const int n = int(DailyLandingAwards::Instance().awards.size());
    // The number of days completed before today's cell. With 7 awards, a streak of 3 gives s = 3
    // and lights day 4 if today is still open, or s = 2 and lights day 3 if today is collected.
    const int s = std::clamp(streak, 0, n) - (collectedToday ? 1 : 0);
    for (const auto& ref : _helps) {
        DailyLandingHelp* help = ref.get();
        if (!help) continue;
        const bool today = help->dayIndex == std::min(s + 1, n);
        // Today's tick needs its own flag: an open day after a streak of 7 or more has s = 7 and
        // lights day 7 again, which the comparison for past days would tick.
        help->Refresh(today, today ? collectedToday : help->dayIndex - 1 < s);
    }
    screen_parts::Show(gameObject(), "receiveGo", !collectedToday && !_collecting);
    screen_parts::Show(gameObject(), "waitTomorrowGo", collectedToday);
}

void DailyLandingPopup::OnReceiceClick() {
    if (_collecting) return;
    // Set before the payout call, so a callback that runs inside it can clear the flag without it
    // being raised again afterwards.
    _collecting = true;
    screen_parts::Show(gameObject(), "receiveGo", false);
    // The callback may come after the popup is destroyed, so it holds a Ref and checks it instead
    // of capturing this.
    engine::Ref<DailyLandingPopup> self(this);
    const bool offered = DailyLandingPayout::ReceiveDailyLandingPayout([self] {
        if (DailyLandingPopup* popup = self.get()) {
            popup->_collecting = false;
            popup->Refresh();
        }
    });
    // With nothing offered there is no callback to wait for, so the button is restored here.
    if (!offered) {
        _collecting = false;
        Refresh();
    }
}

bool DailyLandingPopup::ReceiveMessage(std::string_view operation, engine::GameObject*) {
    if (operation == "Collect") {
        OnReceiceClick();
        return true;
    }
    if (operation == "Close") {
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
        return true;
    }
    return false;
}
