/*
 * Drives the in-run display from Update, which steps the multiplier flash, then the resume
 * countdown, then the score, and last releases a waiting power-up offer. Coins, multiplier changes
 * and run starts arrive through events subscribed in Init and removed in OnDestroy. Show starts
 * the countdown when the game is paused and focused; CountdownStep runs it and lifts the pause,
 * and Hide cancels it. The multiplier label's own text holds the count-up's progress, so other
 * code must not rewrite it while a booster is counting.
 */
#include "game/ui/IngameScreen.h"

#include <charconv>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "game/data/TasksManager.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/text/Strings.h"
#include "game/track/Track.h"
#include "game/ui/SlideinPowerupHelper.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(IngameScreen);

namespace {

// Writes into the caller's string without a temporary one; 24 characters are enough for a sign and
// the 19 digits of a 64-bit value.
void AppendNumber(std::string& out, long long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Divides by ten until one digit is left: 0 and 9 give 1, 1234 gives 4. A minus sign is not
// counted.
int DigitCount(long long value) {
    int n = 1;
    for (value = value < 0 ? -value : value; value >= 10; value /= 10) ++n;
    return n;
}

// The number after the first "x" of a multiplier text ("x6" -> 6); 0 when there is none.
int ShownMultiplier(const std::string& text) {
    // If no digits follow the "x", from_chars leaves value at 0, the same answer as for a text
    // without an "x".
    const std::size_t at = text.find('x');
    if (at == std::string::npos) return 0;
    int value = 0;
    std::from_chars(text.data() + at + 1, text.data() + text.size(), value);
    return value;
}

}  // namespace

IngameScreen* IngameScreen::Instance() { return engine::SceneInstance<IngameScreen>(); }

void IngameScreen::FormatScore(int value, std::string& out) {
    out.clear();
    const int n = DigitCount(value);
    // 1234 has four digits, so entry 3, "00", goes in front and gives "001234".
    if (n <= int(kScorePrefix.size())) out += kScorePrefix[std::size_t(n - 1)];
    AppendNumber(out, value);
}

SlideinPowerupHelper* IngameScreen::slideinPowerupHelper() const {
    return gameObject().GetComponentInChildren<SlideinPowerupHelper>(true);
}

void IngameScreen::Init() {
    UIBaseScreen::Init();
    scoreLabel = Part<engine::ui::UILabel>("ScoreLabel");
    multiplierLabel = Part<engine::ui::UILabel>("MultiplierLabel");
    coinLabel = Part<engine::ui::UILabel>("CoinLabel");
    countdownStartingLabel = Part<engine::ui::UILabel>("CountdownStartingLabel");
    countdownLabel = Part<engine::ui::UILabel>("CountdownLabel");
    if (engine::Transform* t = transform().Find("CountdownBackdrop")) countdownBackdrop = &t->gameObject();
    if (engine::Transform* t = transform().Find("PauseButton")) pauseButton = &t->gameObject();
    if (engine::Transform* t = transform().Find("BottomRightHint")) bottonRight = &t->gameObject();
    _scoreText.reserve(24);
    _coinText.reserve(24);

    // The handlers capture this, so the handles are kept for OnDestroy to remove them before the
    // screen is gone.
    _multiplierHandle =
        PlayerInfo::Instance().onScoreMultiplierChanged.Add([this] { resetMultiplierLabel(); });
    _coinsHandle = GameStats::Instance().OnCoinsChanged.Add([this] { OnCoinsChanged(); });
    _startedHandle = Game::OnGameStarted().Add([this] { OnGameStarted(); });
    _subscribed = true;
    resetMultiplierLabel();
    // Written without leading zeros for now. The member score starts at -1, so the first
    // RefreshScore sees a change from 0 and writes "000000".
    if (engine::ui::UILabel* label = scoreLabel.get()) {
        label->text.clear();
        AppendNumber(label->text, GameStats::Instance().score.value());
    }
    if (engine::ui::UILabel* label = countdownStartingLabel.get()) label->text.clear();
    if (engine::ui::UILabel* label = countdownLabel.get()) label->text.clear();
}

void IngameScreen::OnDestroy() {
    // Without Init there are no handles to remove, and clearing the flag makes a second call
    // harmless.
    if (!_subscribed) return;
    _subscribed = false;
    engine::World& w = world();
    // The services may already be gone when the world is torn down, so each is looked up and
    // skipped if absent.
    if (PlayerInfo* profile = w.ServiceIfExists<PlayerInfo>())
        profile->onScoreMultiplierChanged.Remove(_multiplierHandle);
    if (GameStats* stats = w.ServiceIfExists<GameStats>()) stats->OnCoinsChanged.Remove(_coinsHandle);
    Game::OnGameStarted().Remove(_startedHandle);
}

void IngameScreen::Show() {
    OlvarSdk::Instance().ShowBanner();
    UIBaseScreen::Show();
    Game* game = Game::Instance();
    if (!game) {
        engine::Log::Error("You must be running the wrong scene");
        return;
    }
    const UIScreenController* screens = UIScreenController::Instance();
    // Without a screen controller the game counts as focused, here and in CountdownStep.
    const bool focused = !screens || screens->GameIsFocused();
    // The pause is not lifted here: the game stays paused until CountdownStep has counted below
    // zero.
    if (game->isPaused() && focused) {
        _countdownSeconds = 3;
        _countingDown = true;
    }
    // With no countdown the multiplier also loses any tint left by a booster flash.
    if (!_countingDown) {
        TasksManager::Instance().SetInRun(true);
        if (engine::ui::UILabel* label = multiplierLabel.get();
            label && !(label->color == MULTIPLIER_LABEL_ORIGINAL_COLOR))
            label->color = MULTIPLIER_LABEL_ORIGINAL_COLOR;
    }
    SetPauseButtonVisibility(true);
}

void IngameScreen::Hide() {
    OlvarSdk::Instance().CloseBanner();
    UIBaseScreen::Hide();
    resetMultiplierLabel();
    // Dropping the count keeps Update from lifting the pause later; the next Show on a paused game
    // begins again at 3.
    _countingDown = false;
    if (engine::ui::UILabel* label = countdownStartingLabel.get()) label->text.clear();
    if (engine::ui::UILabel* label = countdownLabel.get()) label->text.clear();
    if (engine::GameObject* backdrop = countdownBackdrop.get()) backdrop->SetActive(false);
}

void IngameScreen::OnEnable() {
    mTimeStarted = true;
    mTimeDelta = 0;
    // The countdown measures from this moment, so time spent disabled is not taken off the count.
    mTimeStart = engine::Time::unscaledTime();
    if (engine::GameObject* hint = bottonRight.get())
        hint->SetActive(!PlayerInfo::Instance().tutorialCompleted());
}

void IngameScreen::Update() {
    MultiplierStep();
    CountdownStep();
    RefreshScore();
    Game* game = Game::Instance();
    if (game && game->isReadyForSlideinPowerups) {
        const Track* track = game->track.get();
        // On the tutorial track the flag stays set, which holds the offer back until the run has
        // left that track. It is cleared before the offer is shown, so one request shows it once.
        if (!track || !track->IsRunningOnTutorialTrack) {
            game->isReadyForSlideinPowerups = false;
            if (SlideinPowerupHelper* offer = slideinPowerupHelper()) offer->ShowPowerups();
        }
    }
}

void IngameScreen::RefreshScore() {
    GameStats& stats = GameStats::Instance();
    // The score must be calculated before it is read, otherwise the label would lag behind. An
    // unchanged value returns early and leaves the text alone.
    stats.CalculateScore();
    const int now = stats.score.value();
    if (now == score) return;
    score = now;
    digits = DigitCount(now);
    FormatScore(now, _scoreText);
    if (engine::ui::UILabel* label = scoreLabel.get()) label->text.assign(_scoreText);
}

void IngameScreen::OnCoinsChanged() {
    _coinText.clear();
    AppendNumber(_coinText, GameStats::Instance().coins.value());
    if (engine::ui::UILabel* label = coinLabel.get()) label->text.assign(_coinText);
}

void IngameScreen::OnGameStarted() {
    digits = lastKnowDigits = 0;
    Game* game = Game::Instance();
    // A set flag means Update is still to show the offer, so it must not be hidden now.
    if (game && game->isReadyForSlideinPowerups) return;
    if (SlideinPowerupHelper* offer = slideinPowerupHelper()) offer->HideAtRunStart();
}

// ---------------------------------------------------------------------------------------------
// The multiplier

void IngameScreen::resetMultiplierLabel() {
    // With a booster on and no double score, each call moves the label one step: at a multiplier
    // of 6, "x3" becomes "x4", then "x5", then "x6". The next call finds 6 reached and sets
    // doLastIteration, and the one after that marks the label as updated. In other cases the
    // multiplier is written at once.
    engine::ui::UILabel* label = multiplierLabel.get();
    if (!label) return;
    const GameStats& stats = GameStats::Instance();
    const PlayerInfo& profile = PlayerInfo::Instance();
    const int multiplier = profile.scoreMultiplier();
    std::string& text = label->text;
    if ((stats.scoreBoosterActivated() || stats.characterDayEventActivated()) && !profile.doubleScore()) {
        const int shown = ShownMultiplier(text);
        if (multiplier <= shown) {
            text.assign("x");
            AppendNumber(text, multiplier);
            if (doLastIteration) _isMultiplierLabelUpdated = true;
            doLastIteration = true;
        } else {
            // A multiplier above the shown number clears both flags, so a rise after the count-up
            // has finished starts it again from the shown number.
            _isMultiplierLabelUpdated = doLastIteration = false;
            text.assign("x");
            AppendNumber(text, shown + 1);
        }
    } else {
        text.assign("x");
        AppendNumber(text, multiplier);
    }
}

void IngameScreen::MultiplierStep() {
    const GameStats& stats = GameStats::Instance();
    const PlayerInfo& profile = PlayerInfo::Instance();
    const bool boosted = stats.scoreBoosterActivated() || stats.characterDayEventActivated();
    if (!boosted || _isMultiplierLabelUpdated || profile.doubleScore()) return;
    engine::ui::UILabel* label = multiplierLabel.get();
    if (!label) return;
    // The factor grows by 2 a second, so a flash lasts about half a second. When it passes 1,
    // resetMultiplierLabel takes the next step and a new flash starts from white.
    lerpFactor += 2 * engine::Time::deltaTime();
    if (lerpFactor <= 1) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, profile.scoreMultiplier()).ptr;
        // Only the extra flash after the full multiplier is reached uses the active colour.
        // MultiplierStep then stops, so the label keeps roughly that tint until Show restores the
        // original.
        const bool last =
            doLastIteration && label->text.find(std::string_view(digits, end - digits)) != std::string::npos;
        label->color = engine::Color::Lerp(
            SCOREBOOSTER_WHITE, last ? SCOREBOOSTER_ACTIVE_COLOR : SCOREBOOSTER_ELECTRICBLUE, lerpFactor);
    } else {
        resetMultiplierLabel();
        lerpFactor = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The resume countdown

void IngameScreen::CountdownStep() {
    if (!_countingDown) return;
    const float now = engine::Time::unscaledTime();
    const UIScreenController* screens = UIScreenController::Instance();
    if (screens && !screens->GameIsFocused()) {
        // Time away from the game does not count.
        mTimeStart = now;
        return;
    }
    // A clock that steps back adds nothing. For a frame of 16.6 ms, d is 0.017 and mActual carries
    // -0.0004 into the next frame; the remainder can be negative because the value is rounded, not
    // cut.
    mActual += std::max(0.f, now - mTimeStart);
    const double d = std::nearbyint(mActual * 1000.0) * 0.001;  // halves to even
    mActual -= d;
    mTimeStart = now;
    // At 1.75 counts a second, the count from 3 takes about 1.7 real seconds.
    _countdownSeconds -= float(d) * kCountdownSpeed;

    engine::ui::UILabel* caption = countdownStartingLabel.get();
    engine::ui::UILabel* digit = countdownLabel.get();
    if (caption) caption->text = Strings::Instance().Get(LanguageKey::INGAME_UI_COUNTDOWN_STARTING);
    if (digit) {
        digit->text.clear();
        // Rounding up shows 3 for 2.4 and 2 for exactly 2. The 0 of a count just below zero is
        // cleared further down in the same call.
        AppendNumber(digit->text, (long long)std::ceil(_countdownSeconds));
        // The end of a countdown disables both labels, so the next one has to enable them again.
        if (!digit->enabled()) {
            digit->SetEnabled(true);
            if (caption) caption->SetEnabled(true);
        }
        if (engine::GameObject* backdrop = countdownBackdrop.get(); backdrop && !backdrop->activeSelf())
            backdrop->SetActive(true);
        // A zero vector means the scale has not been stored yet. It is taken once, before the
        // first growth, or each frame would enlarge the scale of the frame before.
        if (_cachedCountdownLabelScale == engine::Vector2(0, 0)) _cachedCountdownLabelScale = digit->scale;
        // Each digit swells as its count runs out: 2.9 gives a factor of 1.05 and 2.1 gives 1.45,
        // then the next digit starts small again.
        const float grow = (1 - std::fmod(_countdownSeconds, 1.f)) * 0.5f + 1;
        digit->scale = _cachedCountdownLabelScale * grow;
    }
    if (_countdownSeconds < 0) {
        // Cleared first, so the following frames return at the top and the pause is lifted once
        // per countdown.
        _countingDown = false;
        if (caption) {
            caption->text.clear();
            caption->SetEnabled(false);
        }
        if (digit) {
            digit->text.clear();
            digit->SetEnabled(false);
        }
        if (engine::GameObject* backdrop = countdownBackdrop.get()) backdrop->SetActive(false);
        if (Game* game = Game::Instance()) {
            game->TriggerPause(false);
            if (Character* c = game->character.get()) c->sameLaneTimeStamp = engine::Time::time();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

void IngameScreen::SetPauseButtonVisibility(bool isActive) {
    if (engine::GameObject* b = pauseButton.get()) b->SetActive(isActive);
}

void IngameScreen::ThemeBtnClick() {
    Game* game = Game::Instance();
    // Testing running itself matters: two empty references would compare equal, and the last line
    // would then call through null.
    if (!game || !game->running || game->characterState.get() != game->running.get()) return;
    CharacterAttachmentCollection* attachments = game->Attachment();
    Helmet* helmet = attachments ? attachments->Helmet() : nullptr;
    // Needs a helmet attachment and at least one helmet in stock; one that is already active is
    // left alone by the next check.
    if (!helmet || PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet) < 1) return;
    if (attachments->IsActive(*helmet)) return;
    game->running->HandleDoubleTap();
}

bool IngameScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "ThemeBtnClick") {
        ThemeBtnClick();
        return true;
    }
    // Operations not handled here go on to the base screen, whose answer is returned.
    return UIBaseScreen::ReceiveMessage(operation, sender);
}
