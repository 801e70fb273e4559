#pragma once
// The start-up component of the boot scene, kept for the whole life of the program. When it is
// created it loads, in a fixed order, everything the game needs before any of it runs: the language,
// the data tables, the layer table and the profile (which needs the tables). It also owns the rule
// for an interstitial advertisement when the player returns after a while away.
#include <limits>
#include <string>

#include "engine/core/Component.h"

class GlobalInit : public engine::Component {
    ENGINE_COMPONENT(GlobalInit, engine::Component)
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr double kBackHomeAdMinimumAwayMs = 20000;
    static constexpr double kAdPauseToleranceMs = 2000;

    double pauseTime = 0;
    bool canShowBackHomeAd = false;
    int targetFrameRate = 0;
    std::string language;
    // False when a data table could not be read at all: start-up stops.
    bool startupSucceeded = true;

    // Start-up steps, in order (also the order a restarted program repeats).
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    static float& _onlineSettingsLastDownloadTime();

private:
    bool LoadDataTables();
    void MarkFirstRun();
};
