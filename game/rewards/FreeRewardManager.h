#pragma once
// Small free rewards handed out through one popup, "GetFreeRewardPopup": the gift of the main menu
// and the game-over screen (every three minutes), coins or keys for a finished rewarded video, the
// daily landing award and the start-game offers. The manager prepares what the popup shows and
// grants; the popup shows it and asks the manager to grant when the player takes it.
//
// Rewards that arrive while a popup is open wait their turn: each one is shown, and granted at most
// once, before the next. Its text states the amount it grants.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Time.h"

class DailyLandingAward;

enum class FreeRewardType {
    notset = 0,
    coins = 1,
    keys = 2,
    viewcoins = 3,
    viewkeys = 4,
    doublecoins = 5,
    headstart2000 = 6,
    scorebooster = 7
};

struct FreeRewardPopupData {
    std::string popupDescription;
    FreeRewardType rewardType = FreeRewardType::notset;
    int num = 0;
    bool startGame = false;    // taking it (or closing it) starts a run
    bool showAdDelay = false;  // an interstitial is requested shortly after the popup opens
    bool useCloseBtn = false;  // the popup can be closed without taking the reward
    std::function<void()> getCallback;
};

class FreeRewardManager {
public:
    static constexpr const char* kPopup = "GetFreeRewardPopup";
    static constexpr const char* kNextFreeTimeKey = "NextFreeTimeStr";
    static constexpr int kGiftCooldownSeconds = 180;

    static FreeRewardManager& Instance();

    // Prepares a reward of the type (its amount and text from the table) and shows its popup, or
    // queues it behind the one showing. `amount` is the run's coins for `doublecoins`.
    void SetFreeRewardType(FreeRewardType type, std::function<void()> callback = {}, int amount = 0);
    // A daily landing award: coins or keys of its amount, taken only with the get button.
    void SetFreeRewardType(const DailyLandingAward& award, std::function<void()> callback = {});
    // The data of the reward shown (or about to be), nullptr when none waits.
    const FreeRewardPopupData* GetRewardPopupData() const;
    // The reward's amount and text, without a callback.
    static FreeRewardPopupData Describe(FreeRewardType type, int amount = 0);

    // Grants the shown reward once and runs its callback; false when there is none or it was taken.
    bool Grant();
    // The shown popup closed: the next waiting reward, if any, is shown.
    void PopupClosed();
    std::size_t waiting() const { return _pending.size(); }

    // --- the gift of the main menu and the game-over screen
    bool IsFreeGiftReady() const;
    // Seconds until the gift is ready again (0 when ready).
    int SecondsUntilFreeGift() const;
    // Offers 200 coins or 1 key at even chance; taking it restarts the cooldown.
    void OfferFreeGift();
    void RestartGiftCooldown();

private:
    engine::WallTime NextFreeTime() const;
    void ShowFront();

    std::deque<FreeRewardPopupData> _pending;
    bool _frontGranted = false;
    mutable bool _nextFreeRead = false;                 // the stored next gift time is read once
    mutable std::optional<engine::WallTime> _nextFree;  // nothing stored: the gift is ready
};
