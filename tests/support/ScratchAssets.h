#pragma once
// A folder of made-up assets for one test, named after the running test and removed with it: the
// test writes the JSON files it needs and opens a world on them.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"

class ScratchAssets {
public:
    // A fresh, empty folder; the assets live in `assetsFolder` under it (empty: the folder itself).
    explicit ScratchAssets(const std::string& prefix, const std::string& assetsFolder = "");
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // The test's folder, and the assets folder in it.
    const std::filesystem::path& root() const { return _root; }
    const std::filesystem::path& assets() const { return _assets; }
    // Writes `text` to the assets folder as `name` + ".json", making the folders on the way.
    void Write(const std::string& name, const std::string& text) const;
    // A world on these assets, with its data folder beside them and the log echo off.
    std::unique_ptr<engine::World> MakeWorld() const;

private:
    std::filesystem::path _root;
    std::filesystem::path _assets;
};
