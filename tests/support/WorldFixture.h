#pragma once
// A headless world for tests: a fresh World (fresh services, clock, log, random) with a temporary
// data folder, the real assets, log echo off, and helpers to step frames and script input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/headless/Headless.h"

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the world (keeping the data folder), e.g. to test what survives a restart.
    void RestartWorld();
    engine::World& world() { return *_world; }
    engine::Headless& headless() { return *_headless; }
    void Step(int frames = 1) { _headless->Run(frames); }
    void StepSeconds(float seconds) { _headless->RunSeconds(seconds); }
    const std::string& dataDir() const { return _dataDir; }
    // Fails the test when an error was logged (call at the end of a test that should be clean).
    void ExpectNoErrors();

    std::uint64_t seed = 1;

private:
    std::string _dataDir;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::Headless> _headless;
};
