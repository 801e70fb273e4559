#pragma once
// The 2x score multiplier: while it runs the profile's doubleScore flag is set, which doubles the score
// multiplier, and a "2x" badge floats over the runner. `ratio` is the share of its time still left,
// for the in-run display.
#include "engine/core/Ref.h"
#include "game/pickups/CharacterAttachment.h"

class ScoreMultiplierAttachment : public CharacterAttachment {
    ENGINE_COMPONENT(ScoreMultiplierAttachment, CharacterAttachment)
public:
    static ScoreMultiplierAttachment* Instance();

    float ratio = 1;

    engine::Sequence Sequence() override { return RunTimed(); }
    // Picked up again while running: the flag is cleared, and the new start sets it again.
    void Refresh() override;

protected:
    void Before() override;
    void EveryFrame() override;
    void After() override;

private:
    float startDuration = 0;
    engine::Ref<engine::GameObject> badge;  // "meshMultiplier" on the character, shown while running
};
