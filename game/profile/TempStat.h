#pragma once
// Per-run working values kept beside the lifetime counters; never saved.
#include <cstdint>

enum class TempStat : std::int32_t {
    CurrentCoinsJetpack = 0,
    CurrentTaskSetOneRun = 1,
    CurrentTimeActiveSnickers = 2,
    CurrentScoreNoCoins = 3,
};
