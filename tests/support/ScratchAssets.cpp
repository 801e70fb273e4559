/*
 * Gives a test its own folder under the system's temporary directory, fills it with JSON files on
 * request and opens worlds on it.
 */
#include "support/ScratchAssets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

ScratchAssets::ScratchAssets(const std::string& prefix, const std::string& assetsFolder) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info ? std::string(info->test_suite_name()) + "-" + info->name() : "none";
    // The process id keeps test runs going on at the same time out of each other's folders.
    _root = std::filesystem::temp_directory_path() /
            ("laneway-" + prefix + "-" + std::to_string(::getpid()) + "-" + test);
    _assets = assetsFolder.empty() ? _root : _root / assetsFolder;
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_assets);
}

ScratchAssets::~ScratchAssets() {
    std::error_code ignored;
    // The error code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(_root, ignored);
}

void ScratchAssets::Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = _assets / (name + ".json");
    // A name may hold folders: "tables/a" needs "tables" before a.json can be opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::unique_ptr<engine::World> ScratchAssets::MakeWorld() const {
    engine::WorldOptions o;
    o.assetsDir = _assets.string();
    o.dataDir = (_root / "data").string();
    o.echoLog = false;
    return std::make_unique<engine::World>(o);
}
