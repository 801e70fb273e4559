#pragma once
// Keeps every letter pickup of the scene showing the same letter: the next one of the daily word
// still to be collected. It lives on its own scene object (made on first use), refreshes the letter
// when it is made and two seconds after each letter pickup, and every pickup switches together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DailyLetterPickup;

class DailyLetterPickupManager : public engine::Component {
    ENGINE_COMPONENT(DailyLetterPickupManager, engine::Component)
public:
    static DailyLetterPickupManager* Instance();
    // The scene's manager; made (on an object named "DailyLetterPickupManager") when there is none.
    static DailyLetterPickupManager& Create();

    char16_t letter = 0;  // 0: the word is complete
    std::vector<engine::Ref<DailyLetterPickup>> pickups;

    void InitializePickup(DailyLetterPickup& pickup);
    void Unregister(DailyLetterPickup& pickup);
    // Takes the next letter from the daily word and shows it on every registered pickup.
    void UpdateLetter();
    // Waits two seconds, then UpdateLetter (runs on the manager, which outlives any pickup).
    void UpdateLetterLater(float seconds);

private:
    engine::Sequence DelayedUpdate(float seconds);
};
