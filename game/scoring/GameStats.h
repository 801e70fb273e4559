#pragma once
// The one record of the current run: score, coins, distances, jumps, rolls, obstacles, crashes,
// pickups, and the timers of the running power-ups. Gameplay writes it, the displays and missions read
// it. Almost every counter reports its growth to the missions; that reporting lives in the counters'
// write hooks (RunCounter), so a writer only writes (`stats.jumps++`) and the rules stay in one place.
// A service of the running world: created on first use, reused for every run, reset by Reset().
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/common/PropType.h"
#include "game/common/TaskTarget.h"
#include "game/scoring/ActiveProp.h"
#include "game/scoring/RunCounter.h"

class GameStats {
public:
    static GameStats& Instance();

    GameStats();
    GameStats(const GameStats&) = delete;
    GameStats& operator=(const GameStats&) = delete;

    float duration = 0;

    engine::Event<> OnCoinsChanged;
    engine::Event<> OnCoinsIncreased;
    engine::Event<> OnScoreChanged;
    engine::Event<> OnScoreBoosterActivated;  // the score booster switched on
    engine::Event<> OnJumpsChanged;
    engine::Event<> OnRollsChanged;

    float meters = 0;
    float metersRunLeftTrack = 0;
    float metersRunCenterTrack = 0;
    float metersRunRightTrack = 0;
    float metersFly = 0;
    float metersRunGround = 0;
    float metersRunTrain = 0;
    float metersRunStation = 0;
    int trackChanges = 0;

    RunCounter coins{RunCounter::Masked};
    RunCounter coinsCoinMagnet;
    RunCounter coinsWithFlypack;
    // The same stored value as coinsWithFlypack, written without a mission report.
    int allCoinsInFlypack() const { return coinsWithFlypack; }
    void SetAllCoinsInFlypack(int v) { coinsWithFlypack.SetQuietly(v); }
    RunCounter coinsWithSpringJump;
    RunCounter coinsInAir;
    RunCounter coinsCollectedOnLeftTrack;
    RunCounter coinsCollectedOnCenterTrack;
    RunCounter coinsCollectedOnRightTrack;

    // Never negative; a sum beyond the 32-bit range stores 0.
    RunCounter score{RunCounter::Masked | RunCounter::NonNegative | RunCounter::OverflowToZero};

    RunCounter jumps;
    RunCounter rolls;
    RunCounter rollsLeftTrack;
    RunCounter rollsCenterTrack;
    RunCounter rollsRightTrack;
    RunCounter jumpsOverTrains;
    RunCounter jumpBarrier;
    RunCounter jumpHighBarrier;
    RunCounter dodgeBarrier;
    RunCounter trainHit;
    RunCounter barrierHit;
    RunCounter movingTrainHit;
    RunCounter fallIntoWater;
    RunCounter grindedTrains;
    RunCounter guardHitScreen;
    RunCounter guardFallWater;
    RunCounter flypackPickups;
    RunCounter superShoesPickups;
    RunCounter coinMagnetsPickups;
    RunCounter doubleMultiplierPickups;
    RunCounter chestPickups;
    RunCounter pickedUpPowerups;
    RunCounter letterPickups;
    RunCounter superChestPickups;
    RunCounter saveMeSymbolPickup;
    RunCounter powerJumperPickups;

    // +5 each on the score multiplier; writing them tells the profile the multiplier changed.
    bool scoreBoosterActivated() const { return _scoreBoosterActivated; }
    void SetScoreBoosterActivated(bool on);
    bool characterDayEventActivated() const { return _characterDayEventActivated; }
    void SetCharacterDayEventActivated(bool on);

    // Which of the four timed power-ups were already counted for the one-of-each mission this run.
    std::map<PropType, bool> TaskEachPowerupPickupStatus;

    // Freezes every power-up timer (set at death, cleared at revive and when a run is staged).
    bool PAUSEPOWERUPS = false;

    void Reset();
    // Adds the metres gained since the last call times the score multiplier (once a frame).
    void CalculateScore();
    void AddScoreForPickup(PropType type);
    static int CoinToScoreConversion(int coins);

    // Starts the timer of a power-up (a second pickup of a kind restarts it); the caller keeps the
    // record and watches its timeLeft.
    std::shared_ptr<ActiveProp> RegisterPowerup(PropType type);
    void UpdatePowerupTimes(float deltaTime);
    const std::vector<std::shared_ptr<ActiveProp>>& GetActivePowerups() const { return _activePowerups; }
    void ClearPowerups();
    void RemoveHoverHelmPowerup();

    // What the timers need to know about the run each frame. The default source reads the run
    // controller and the helmet of the current scene; tests install their own.
    struct RunState {
        bool inFlypackMode = false;
        bool inSpringJumpMode = false;
        bool helmetActive = false;
        bool helmetJumper = false;
        float helmetWaitForParticlesDelay = 0;
    };
    std::function<RunState()> runStateSource;
    // Ends a crashed helmet's cooldown; the default calls the scene helmet's EndCooldown().
    std::function<void()> endHelmetCooldown;

    static constexpr float kHelmetCooldownSeconds = 5.f;

private:
    void InstallReports();
    void ReportScore(int amount, bool alsoNoPowerUps);
    void ReportActivePowerups();
    void CountPowerupKind(PropType kind, int value, TaskTarget target);
    int Multiplier() const;
    RunState CurrentRunState() const;

    bool _scoreBoosterActivated = false;
    bool _characterDayEventActivated = false;
    float _lastScoredMeters = 0;
    std::vector<std::shared_ptr<ActiveProp>> _activePowerups;
    // Every timer record made so far: one that nobody else holds any more is used again, so that a
    // power-up's start needs no heap once as many have run at once.
    std::vector<std::shared_ptr<ActiveProp>> _records;
};
