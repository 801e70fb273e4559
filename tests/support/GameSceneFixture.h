#pragma once
// A world booted headless into the real game scene on the ordinary track (no tutorial), with its
// screen controller and run controller found.
#include "support/WorldFixture.h"

class Game;
class UIScreenController;

class GameSceneFixture : public WorldFixture {
public:
    void SetUp() override;

    // Read by the tests and by their tables of cases.
    UIScreenController* ui = nullptr;
    Game* game = nullptr;
};
