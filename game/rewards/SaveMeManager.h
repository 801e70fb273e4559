#pragma once
// The revive price and the two flags of a key purchase started from the revive offer. Per world,
// like every service.
#include <climits>

class SaveMeManager {
public:
    static SaveMeManager& Instance();

    static constexpr const char* SAVE_ME_LOCALES_KEY = "save_me_locales";
    // The price stops doubling here, so it never wraps round to a free or negative revive.
    static constexpr int kMaxPrice = INT_MAX / 2 + 1;

    // Keys the next revive costs (1 at start, 2 after a reset, doubled by each revive).
    int _numberOfUsedKeysInCurrentRun = 1;
    bool IS_PURCHASE_MADE_FROM_INGAME = false;
    bool IS_PURCHASE_RUNNING_INGAME = false;

    int GetNumberOfKeysToSaveMe() const { return _numberOfUsedKeysInCurrentRun; }
    void ResetSaveMeForNewRun() { _numberOfUsedKeysInCurrentRun = 2; }
    void IncrementNumberOfUsedKeys() {
        const int p = _numberOfUsedKeysInCurrentRun;
        _numberOfUsedKeysInCurrentRun = p < 1 ? 2 : p >= kMaxPrice ? kMaxPrice : p * 2;
    }

    // The key store opened from the offer closed with a purchase: pays the price when the keys are
    // there now and revives. False (nothing done) when the purchase was not started from the run.
    bool SendReviveIfPurchaseSucceeded();
    // The key store closed without a purchase: the run ends. False when not started from the run.
    bool SkipReviveIfPurchaseFailed();
};
