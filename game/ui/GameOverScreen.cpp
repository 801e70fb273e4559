/*
 * Shows a finished run's score and coins, books the coins, and handles the doubling video, the
 * free gift, the leaderboard and the rating request. Show copies the run's numbers from GameStats
 * into _runScore and _runCoins, and the two setup steps and the video reward work from those
 * copies, so Show has to come first. SetupAfterChest pays the coins and starts CountUpCoins, which
 * opens the double button and, a little later, the gift. Button taps arrive as operation names in
 * ReceiveMessage, while Update keeps the gift button in step with its cooldown.
 */
#include "game/ui/GameOverScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/data/TasksManager.h"
#include "game/platform/OlvarSdk.h"
#include "game/platform/OlvarSdkListener.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/text/Strings.h"
#include "game/ui/CharacterScreenManager.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UILocalizedText.h"
#include "game/ui/UIModelController.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(GameOverScreen);

namespace {
// Fed to a sine as radians per second, so one pulse takes 2π / 6, about 1.05 seconds. With the
// size below, the gift swells and shrinks between 0.92 and 1.08 of its normal scale.
constexpr float kGiftPulseSpeed = 6.f;
constexpr float kGiftPulseSize = 0.08f;

// Gives null when the layout has no child of that name. The users of these references test for
// null, so a layout may leave a part out.
engine::GameObject* ObjectNamed(const engine::Transform& root, const char* name) {
    engine::Transform* t = root.Find(name);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void GameOverScreen::Init() {
    UIBaseScreen::Init();
    scoreLabel = Part<engine::ui::UILabel>("Score");
    collectedCoinLabel = Part<engine::ui::UILabel>("Coins");
    doubcoinlable = Part<engine::ui::UILabel>("DoubledCoins");
    FreeDelayTime = Part<engine::ui::UILabel>("FreeDelayTime");
    doubleBtnBox = Part<engine::ui::UIWidget>("DoubleButton");
    giftBtnBox = Part<engine::ui::UIWidget>("GiftButton");
    iconsParrent = ObjectNamed(transform(), "PlayIcons");
    RatePanel = ObjectNamed(transform(), "RatePanel");
    RateSubmitPanel = ObjectNamed(transform(), "RateSubmitPanel");
    redPoint = ObjectNamed(transform(), "RedPoint");
    modelFrame = Part<engine::ui::UIWidget>("ModelFrame");
    rateThanks = ObjectNamed(transform(), "RateThanks");
    // The pulse multiplies this scale and the end of the pulse restores it, so it has to be read
    // before any animation has touched the widget.
    if (engine::ui::UIWidget* gift = giftBtnBox.get()) _giftScale = gift->scale;
}

void GameOverScreen::OnEnable() {
    // Never subscribed twice.
    if (_adSubscribed) OlvarSdkListener::OnAdEvent().Remove(_adHandle);
    // The callback holds a bare `this`, so the subscription must not outlive the screen: OnDisable
    // removes it with the handle kept here.
    _adHandle = OlvarSdkListener::OnAdEvent().Add(
        [this](AdEventType type, int id, std::string tag) { RewardAdSuc(type, id, tag); });
    _adSubscribed = true;
    // Nothing has been booked yet at this point, so there is nothing to double. CountUpCoins turns
    // the button on.
    SetDoubleBtnActive(false);
    if (engine::ui::UILabel* l = doubcoinlable.get()) l->gameObject().SetActive(false);
    SettingsPopup::IsInGameOver() = true;
    // After a run with the test flag set, the character and skin kept in Game are selected again.
    // Clearing the flag first makes this happen once per such run.
    if (Game::IsTestChar()) {
        Game::IsTestChar() = false;
        CharacterScreenManager::Instance().SelectCharacter(Characters::CharacterType(Game::preCharacter()),
                                                           Game::preCharacterSkin());
    }
}

void GameOverScreen::OnDisable() {
    SettingsPopup::IsInGameOver() = false;
    if (_adSubscribed) OlvarSdkListener::OnAdEvent().Remove(_adHandle);
    _adSubscribed = false;
}

// The selection listener belongs to Show and Hide, not to enabling. This covers a screen destroyed
// while it is still shown, whose listener would otherwise keep a dangling `this`.
void GameOverScreen::OnDestroy() {
    if (_selectedSubscribed) CharacterScreenManager::Instance().OnCharacterSelected.Remove(_selectedHandle);
    _selectedSubscribed = false;
}

void GameOverScreen::Show() {
    if (engine::GameObject* dot = redPoint.get()) dot->SetActive(false);
    engine::KeyValueStore& prefs = world().prefs;
    // Asked from the second game over on, until answered here or on the character screen.
    const bool askRating = prefs.HasKey(kRatingKey) && prefs.GetInt(kRatingKey) == 1;
    // askRating was read before this write, so the first game over stores 1 and still shows no
    // panel. The next one reads 1 and asks; the 2 written by RatingAnswered ends it.
    if (!prefs.HasKey(kRatingKey)) {
        prefs.SetInt(kRatingKey, 1);
        prefs.Save();
    }
    UIBaseScreen::Show();
    if (engine::GameObject* p = RatePanel.get()) p->SetActive(askRating);
    if (engine::GameObject* p = RateSubmitPanel.get()) p->SetActive(false);
    if (engine::GameObject* p = rateThanks.get()) p->SetActive(false);
    CharacterScreenManager& characters = CharacterScreenManager::Instance();
    // Show can run again without a Hide in between. Dropping the old handle first keeps a single
    // listener, so one selection places the model once.
    if (_selectedSubscribed) characters.OnCharacterSelected.Remove(_selectedHandle);
    _selectedHandle =
        characters.OnCharacterSelected.Add([this](Characters::CharacterType, int) { ShowModel(); });
    _selectedSubscribed = true;
    ShowModel();
    OlvarSdk::Instance().ShowBanner();
    const GameStats& stats = GameStats::Instance();
    // A rewarded video can finish long after this moment. Paying from these copies keeps the
    // amount equal to what the screen showed.
    _runScore = stats.score.value();
    _runCoins = stats.coins.value();
    _doubled = false;
    const int final = _runScore + GameStats::CoinToScoreConversion(_runCoins);
    PlayerInfo& profile = PlayerInfo::Instance();
    // Has to be read before SetHighestScore below, or a new record would be compared with itself
    // and the task would not be reported. Equalling the record does not count: 5000 after 5000
    // reports nothing.
    const int previous = profile.highestScore();
    if (engine::GameObject* icons = iconsParrent.get()) icons->SetActive(true);
    if (auto* play = Part<engine::ui::UIButton>("Play"))
        play->text = Strings::Instance().Get(LanguageKey::GAMEOVER_UI_PLAY);
    // Keeps the gift shut during the arrival even if its cooldown is over. CountUpCoins opens it
    // at its end.
    giftEnable = false;
    SetGiftAnimation(false);
    profile.SetHighestScore(final);
    if (final > previous) TasksManager::Instance().PlayerDidThis(TaskTarget::BeatOwnHighscore, 1);
}

// The count-up is stopped first, so that leaving early cannot bring up its ad or open the gift on
// a screen that is already gone.
void GameOverScreen::Hide() {
    StopCoinsCountUp();
    UIBaseScreen::Hide();
    OlvarSdk::Instance().CloseBanner();
    if (_selectedSubscribed) CharacterScreenManager::Instance().OnCharacterSelected.Remove(_selectedHandle);
    _selectedSubscribed = false;
    if (UIModelController* models = UIModelController::Instance()) models->ClearModels();
}

// Runs on Show and again whenever a character is selected while the screen is up. The model is
// fitted into the frame only when the controller managed to activate one.
void GameOverScreen::ShowModel() {
    UIModelController* models = UIModelController::Instance();
    if (!models || !models->ActivateGameOverModel()) return;
    models->PlaceOnWidget(UIModelController::Anchor::GameOver, modelFrame.get());
}

// Sixteen characters are enough for any 32-bit int, whose longest form, -2147483648, takes eleven.
// to_chars writes no terminating zero, so the text is taken up to the returned end.
void GameOverScreen::SetNumber(engine::ui::UILabel* label, int value) {
    if (!label) return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    label->text.assign(digits, end);
}

// Raises the flag that SetupAfterChest requires; without this step the second one returns at once
// and books nothing.
void GameOverScreen::SetupBeforeChest() {
    hasBeenSetupAfterAGame = true;
    SetNumber(scoreLabel.get(), _runScore);
    SetNumber(collectedCoinLabel.get(), _runCoins);
    // Adding 0.5 before the cut to int rounds to the nearest metre: 1234.4 shows 1234 and 1234.5
    // shows 1235.
    if (auto* meters = Part<engine::ui::UILabel>("Meters"))
        meters->text = UILocalizedText::Format(LanguageKey::GAMEOVER_UI_METERS_VALUE,
                                               {std::to_string(int(GameStats::Instance().meters + 0.5f))});
}

// The flag is tested here and cleared at the end, so a second call for the same game over pays
// nothing.
void GameOverScreen::SetupAfterChest() {
    if (!hasBeenSetupAfterAGame) return;
    collectedCoinsTo = _runCoins;
    scoreTo = _runScore + GameStats::CoinToScoreConversion(_runCoins);
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddCoins(_runCoins);
    profile.SaveIfDirty();  // the run's coins are on file before anything else can happen
    // The task gets the run's own coin count, without any later doubling, because it asks for an
    // exact amount.
    TasksManager::Instance().PlayerDidThis(TaskTarget::GetExactlyAmountOfCoins, _runCoins);
    StopCoinsCountUp();
    _countUp = StartSequence(CountUpCoins());
    hasBeenSetupAfterAGame = false;
}

// Writes the final numbers in one go and then spaces out what follows: the double button at once,
// the ad after 0.1 seconds, the gift after 0.6. The waits can be cut short by StopCoinsCountUp,
// and then the remaining steps do not happen.
engine::Sequence GameOverScreen::CountUpCoins() {
    SetNumber(scoreLabel.get(), scoreTo);
    SetNumber(collectedCoinLabel.get(), collectedCoinsTo);
    SetDoubleBtnActive(true);
    co_await engine::WaitSeconds(0.1f);
    OlvarSdk::Instance().ShowAd("");
    co_await engine::WaitSeconds(0.5f);
    giftEnable = true;
    // Zero means that no count-up is running. Clearing it here keeps StopCoinsCountUp from
    // stopping a sequence that has already ended.
    _countUp = 0;
}

void GameOverScreen::StopCoinsCountUp() {
    if (_countUp != 0) StopSequence(_countUp);
    _countUp = 0;
}

// The flag is set even when the layout has no button, because DoubleOnClick decides by the flag
// and not by the widget's state.
void GameOverScreen::SetDoubleBtnActive(bool active) {
    _doubleActive = active;
    engine::ui::UIWidget* box = doubleBtnBox.get();
    if (!box) return;
    if (auto* b = box->gameObject().GetComponent<engine::ui::UIButton>()) b->interactable = active;
    box->color.a = active ? 1.f : 0.45f;
}

void GameOverScreen::DoubleOnClick() {
    if (!_doubleActive) return;
    // Switched off before the video is requested, so a second tap cannot ask for another one. In
    // this file only CountUpCoins switches it on again.
    SetDoubleBtnActive(false);
    OlvarSdk::Instance().ShowRewardAd("default", OlvarSdk::kRewardDoubleCoins);
}

// Other ad events and other reward ids end here. The run's coins were already booked once, so the
// same amount is added again: a run with 120 coins got 120 in SetupAfterChest and gets 120 here,
// 240 in all.
void GameOverScreen::RewardAdSuc(AdEventType type, int id, const std::string&) {
    if (type != AdEventType::RewardAdShowFinished || id != OlvarSdk::kRewardDoubleCoins) return;
    // One doubling per game over, however many notifications arrive.
    if (_doubled) return;
    _doubled = true;
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddCoins(_runCoins);
    profile.SaveIfDirty();
    // The coins are saved before this delayed label change starts, so leaving the screen during
    // the wait costs the player nothing.
    StartSequence(ShowDoubledCoins(_runCoins * 2));
}

engine::Sequence GameOverScreen::ShowDoubledCoins(int amount) {
    co_await engine::WaitSeconds(kDoubleLabelDelay);
    SetNumber(collectedCoinLabel.get(), amount);
    SetNumber(doubcoinlable.get(), amount);
}

// Update calls this every frame. The early return lets the phase run on; without it the phase
// would be reset each time and the gift would never move. Starting from phase 0 begins the pulse
// at the normal scale, with no jump.
void GameOverScreen::SetGiftAnimation(bool on) {
    if (_giftAnimating == on) return;
    _giftAnimating = on;
    _giftPhase = 0;
    if (engine::ui::UIWidget* gift = giftBtnBox.get(); gift && !on) gift->scale = _giftScale;
}

void GameOverScreen::Update() {
    const int left = FreeRewardManager::Instance().SecondsUntilFreeGift();
    const bool available = left == 0;
    if (engine::ui::UILabel* label = FreeDelayTime.get()) {
        if (available) {
            if (!label->text.empty()) label->text.clear();
        } else {
            char text[16];
            // Minutes and seconds, both with two digits: 125 seconds left gives 02:05.
            std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
            // The text is assigned only when it differs, so the label is left alone on the frames
            // within one second.
            if (label->text != text) label->text.assign(text);
        }
    }
    SetGiftAnimation(available && giftEnable);
    if (engine::ui::UIWidget* gift = giftBtnBox.get()) {
        if (auto* b = gift->gameObject().GetComponent<engine::ui::UIButton>())
            b->interactable = available && giftEnable;
        if (_giftAnimating) {
            // Unscaled time keeps the pulse going even when the game's time scale is zero.
            _giftPhase += engine::Time::unscaledDeltaTime() * kGiftPulseSpeed;
            gift->scale = _giftScale * (1 + kGiftPulseSize * std::sin(_giftPhase));
        }
    }
}

// The conditions are tested again here instead of relying on the button's state, which is only as
// fresh as the last Update. No new gift is offered while the manager still has rewards waiting.
void GameOverScreen::FreeRewardOnClick() {
    FreeRewardManager& rewards = FreeRewardManager::Instance();
    if (!giftEnable || !rewards.IsFreeGiftReady() || rewards.waiting() > 0) return;
    // 200 coins or a key at even chance; taking it restarts the cooldown the main menu shares.
    rewards.OfferFreeGift();
}

void GameOverScreen::GameOverShowLeardboard() {
    OlvarSdk& sdk = OlvarSdk::Instance();
    // Without a loaded service the tap only starts the sign-in, and the player has to tap again
    // for the leaderboard. The red point stays until the leaderboard is really opened.
    if (!sdk.isLoaded) {
        sdk.SignIn();
        return;
    }
    if (engine::GameObject* dot = redPoint.get()) dot->SetActive(false);
    sdk.LeaderboardShow();
}

// Show asks only while the stored value is exactly 1, so 2 silences it. Saving at once keeps the
// answer even if the game is closed right after.
void GameOverScreen::RatingAnswered() {
    engine::KeyValueStore& prefs = world().prefs;
    prefs.SetInt(kRatingKey, 2);
    prefs.Save();
}

void GameOverScreen::BadBtnOnClick() {
    if (engine::GameObject* p = RatePanel.get()) p->SetActive(false);
    RatingAnswered();
}

void GameOverScreen::GoodBtnOnClick() {
    if (engine::GameObject* p = RatePanel.get()) p->SetActive(false);
    RatingAnswered();
    // A player who likes the game is asked for the stars.
    if (engine::GameObject* p = RateSubmitPanel.get()) p->SetActive(true);
    SetRatingStars(kDefaultStars);
}

void GameOverScreen::SubmitBtnOnClick() {
    if (engine::GameObject* p = RateSubmitPanel.get()) p->SetActive(false);
    if (engine::GameObject* p = rateThanks.get()) p->SetActive(true);
}

// Values outside 1 to 5 are pulled in: 0 becomes 1 and 9 becomes 5. With 3, Star1 to Star3 turn
// yellow and Star4 and Star5 become a faint white.
void GameOverScreen::SetRatingStars(int stars) {
    _stars = std::clamp(stars, 1, 5);
    char name[] = "Star0";
    for (int k = 1; k <= 5; ++k) {
        // Index 4 is the digit of the name, so the one buffer reads Star1 to Star5 in turn.
        name[4] = char('0' + k);
        engine::Transform* star = transform().Find(name);
        engine::Transform* icon = star ? star->Find("StarIcon") : nullptr;
        auto* sprite = icon ? icon->gameObject().GetComponent<engine::ui::UISprite>() : nullptr;
        if (sprite) sprite->color = k <= _stars ? yellow : engine::Color{1, 1, 1, 0.25f};
    }
}

// The star buttons carry their number as the ninth character: RateStar4 chooses four stars.
// RateStar6 or RateStar10 fails the test and goes to the base class like any other unknown
// operation.
bool GameOverScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "DoubleOnClick")
        DoubleOnClick();
    else if (operation == "FreeRewardOnClick")
        FreeRewardOnClick();
    else if (operation == "GameOverShowLeardboard")
        GameOverShowLeardboard();
    else if (operation == "BadBtnOnClick")
        BadBtnOnClick();
    else if (operation == "GoodBtnOnClick")
        GoodBtnOnClick();
    else if (operation == "SubmitBtnOnClick")
        SubmitBtnOnClick();
    else if (operation.size() == 9 && operation.starts_with("RateStar") && operation[8] >= '1' &&
             operation[8] <= '5')
        SetRatingStars(operation[8] - '0');
    else
        return UIBaseScreen::ReceiveMessage(operation, sender);
    return true;
}
