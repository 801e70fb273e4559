/*
 * Holds the current daily letter and hands it to the registered pickups. Create makes the manager
 * on first use and fetches the letter, InitializePickup registers a pickup, and UpdateLetter
 * fetches a new letter and passes it to every live one.
 */
#include "game/pickups/DailyLetterPickupManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/DailyWord.h"
#include "game/pickups/DailyLetterPickup.h"

ENGINE_REGISTER_COMPONENT(DailyLetterPickupManager);

DailyLetterPickupManager* DailyLetterPickupManager::Instance() {
    return engine::SceneInstance<DailyLetterPickupManager>();
}

DailyLetterPickupManager& DailyLetterPickupManager::Create() {
    if (DailyLetterPickupManager* existing = Instance()) return *existing;
    engine::GameObject& go = engine::World::Current().CreateObject("DailyLetterPickupManager");
    auto& manager = go.AddComponent<DailyLetterPickupManager>();
    manager.letter = DailyWord::Instance().GetNewDailyLetter();
    return manager;
}

void DailyLetterPickupManager::InitializePickup(DailyLetterPickup& pickup) {
    bool listed = false;
    // A pickup that registers twice is listed once, but still gets the current letter.
    for (auto& p : pickups) listed = listed || p.get() == &pickup;
    if (!listed) pickups.push_back(&pickup);
    pickup.SetLetter(letter);
}

void DailyLetterPickupManager::Unregister(DailyLetterPickup& pickup) {
    // Also sweeps out handles whose pickup is already gone.
    std::erase_if(pickups,
                  [&pickup](const engine::Ref<DailyLetterPickup>& p) { return !p || p.get() == &pickup; });
}

void DailyLetterPickupManager::UpdateLetter() {
    letter = DailyWord::Instance().GetNewDailyLetter();
    for (auto& p : pickups)
        if (DailyLetterPickup* pickup = p.get()) pickup->SetLetter(letter);
}

void DailyLetterPickupManager::UpdateLetterLater(float seconds) { StartSequence(DelayedUpdate(seconds)); }

engine::Sequence DailyLetterPickupManager::DelayedUpdate(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // The letter is fetched after the wait, so it reflects the daily word as it stands then,
    // including letters collected meanwhile.
    UpdateLetter();
}
