#pragma once
// The whole game scene in a headless world, started into a run: the real character with its power-up
// attachments, the track, the jetpack and pogo states. The level speed is held at a chosen value (the
// ramp's ends are set equal) so flight lengths can be computed exactly.
#include <functional>

#include "support/GameSceneFixture.h"

class CharacterAttachmentCollection;
class Character;
class Game;

class AttachmentFixture : public GameSceneFixture {
protected:
    void SetUp() override;
    // Holds the ramp at `speed` from now on.
    void HoldLevelSpeed(float speed);
    // Starts a run from the menu and waits until the running state is active (plus `settle` seconds).
    void StartRun(float settle = 0.3f);
    // From now on the runner meets nothing by itself: every frame the obstacles ahead are hidden (as the
    // helmet's recovery does) and its own contacts are ignored, so a long test is not ended by a train.
    void KeepTheWayClear();
    // Leaves the run for the menu stage (as the pause screen's home button does).
    void BackToMenu();
    // Steps frames until the condition holds; false after maxSeconds.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    Character* character = nullptr;
    CharacterAttachmentCollection* attachments = nullptr;
};
