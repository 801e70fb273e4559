#pragma once
// The options of a benchmark's world: a fresh data folder of its own and no log echo, so the
// measured loop neither reads an earlier profile nor prints.
#include <filesystem>
#include <string>

#include "engine/core/World.h"

namespace bench {

// Empties `dataDir` and returns quiet world options that keep their files there.
inline engine::WorldOptions QuietWorldOptions(const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    engine::WorldOptions o;
    o.dataDir = dataDir;
    o.echoLog = false;
    return o;
}

}  // namespace bench
