#pragma once
// A world booted headless into the real game scene on the ordinary track (no tutorial), with its
// screen controller and run controller found. A test that needs other start options (the tutorial, an
// ads mode) changes them in BootOptions.
#include "support/WorldFixture.h"

class Game;
class UIScreenController;
struct CommandLine;

class GameSceneFixture : public WorldFixture {
public:
    void SetUp() override;
    // Called with the start options (headless, on the ordinary track) just before the scene boots.
    virtual void BootOptions(CommandLine&) {}

    // Read by the tests and by their tables of cases.
    UIScreenController* ui = nullptr;
    Game* game = nullptr;
};
