/*
 * Builds a world and its headless driver on a data folder named after the process and test, and
 * takes them down in reverse order.
 */
#include "support/WorldFixture.h"

#include <unistd.h>

#ifndef LANEWAY_ENGINE_ONLY
#include "game/app/Layers.h"
#endif

void WorldFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dataDir = (std::filesystem::temp_directory_path() / ("laneway-test-" + std::to_string(::getpid()) + "-" +
                                                          info->test_suite_name() + "-" + info->name()))
                   .string();
    // Only SetUp clears the folder, so files written before a RestartWorld are still there after
    // it.
    std::filesystem::remove_all(_dataDir);
    RestartWorld();
}

void WorldFixture::RestartWorld() {
    // The driver was built on the world, so it goes first.
    _headless.reset();
    _world.reset();
    engine::WorldOptions o;
    o.dataDir = _dataDir;
    // Read at each rebuild, so a changed seed takes effect at the next RestartWorld.
    o.seed = seed;
    o.echoLog = false;
    _world = std::make_unique<engine::World>(o);
    _world->clock.FixWallClock(std::chrono::system_clock::from_time_t(1798000000));  // a fixed December day
    _world->prefs.Open(_dataDir + "/options.json");
#ifndef LANEWAY_ENGINE_ONLY
    Layers::RegisterProjectLayers(_world->physics);
#endif
    _headless = std::make_unique<engine::Headless>(*_world);
}

void WorldFixture::TearDown() {
    _headless.reset();
    _world.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
}

void WorldFixture::ExpectNoErrors() {
    // EXPECT carries on after a failure, so every logged error is listed.
    for (const auto& e : _world->log.Entries())
        EXPECT_NE(e.level, engine::Log::Level::Error) << "logged error: " << e.message;
}
