#pragma once
// The revive price and the two flags of a key purchase started from the revive offer. For now the
// offer is always declined (the screen controller answers it), so only the run-start reset and the
// purchase flag the run controller reads are live. Per world, like every service.
class SaveMeManager {
public:
    static SaveMeManager& Instance();

    // Keys the next revive costs (1 at start, 2 after a reset, doubled by each revive).
    int _numberOfUsedKeysInCurrentRun = 1;
    bool IS_PURCHASE_MADE_FROM_INGAME = false;
    bool IS_PURCHASE_RUNNING_INGAME = false;

    int GetNumberOfKeysToSaveMe() const { return _numberOfUsedKeysInCurrentRun; }
    void ResetSaveMeForNewRun() { _numberOfUsedKeysInCurrentRun = 2; }
    void IncrementNumberOfUsedKeys() {
        _numberOfUsedKeysInCurrentRun = _numberOfUsedKeysInCurrentRun < 1 ? 2 : _numberOfUsedKeysInCurrentRun * 2;
    }
};
