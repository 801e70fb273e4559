#pragma once
// A world booted headless into the real game scene on the ordinary track (no tutorial), with its
// screen controller and run controller found. A test that needs other start options (the tutorial, an
// ads mode) changes them in BootOptions.
#include <string>

#include "support/WorldFixture.h"

namespace engine {
class GameObject;
}
class Game;
class UIScreenController;
struct CommandLine;

class GameSceneFixture : public WorldFixture {
public:
    void SetUp() override;
    // Called with the start options (headless, on the ordinary track) just before the scene boots.
    virtual void BootOptions(CommandLine&) {}

    // The object `child` of a screen or popup in the controller's cache; null when either is missing.
    engine::GameObject* Child(const std::string& screen, const std::string& child);
    // Taps the middle of a button where it is drawn and runs `frames`; false when it has no button.
    bool TapButton(engine::GameObject* button, int frames = 3);
    bool TapButton(const std::string& screen, const std::string& child, int frames = 3) {
        return TapButton(Child(screen, child), frames);
    }

    // Read by the tests and by their tables of cases.
    UIScreenController* ui = nullptr;
    Game* game = nullptr;
};
