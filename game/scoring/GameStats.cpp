/*
 * Keeps the numbers of the current run and passes their changes on to missions, profile and
 * listeners. The constructor installs write hooks on the counters, so a plain write from gameplay
 * triggers the reports. Score comes from distance and from pickups, both scaled by the profile's
 * multiplier. Power-up timers live in shared records: RegisterPowerup starts one,
 * UpdatePowerupTimes counts it down and drops it, and the list of running records also decides
 * whether score counts as earned without power-ups.
 */
#include "game/scoring/GameStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/data/TasksManager.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"

namespace {

TasksManager& Missions() { return TasksManager::Instance(); }

void Report(TaskTarget target, int magnitude = 1) { Missions().PlayerDidThis(target, magnitude, -1); }

// These kinds are registered with no time of their own, so unless the holder raises timeLeft, the
// first update that counts them down also drops them.
bool IsHeadstart(PropType t) {
    switch (t) {
        case PropType::headstart500:
        case PropType::headstart2000:
        case PropType::headstartShort:
        case PropType::headstartLong:
        case PropType::headstart:
        case PropType::turboHeadstart1:
        case PropType::turboHeadstart2: return true;
        default: return false;
    }
}

// Scores are computed in 64 bits while the missions take an int, so a huge amount is capped at the
// int limits instead of wrapping.
int ClampToInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

GameStats& GameStats::Instance() { return engine::World::Current().Service<GameStats>(); }

GameStats::GameStats() {
    for (PropType t :
         {PropType::flypack, PropType::supershoes, PropType::coinmagnet, PropType::doubleMultiplier})
        TaskEachPowerupPickupStatus[t] = false;
    // Timer records for more power-ups at once than a run can hold, made now rather than mid-run.
    constexpr std::size_t kRecordsAhead = 8;
    _activePowerups.reserve(kRecordsAhead);
    _records.reserve(kRecordsAhead);
    while (_records.size() < kRecordsAhead) _records.push_back(std::make_shared<ActiveProp>());
    InstallReports();
}

// Each counter's mission reports. Writing 0 reports nothing (the reset writes 0 to most of them).
void GameStats::InstallReports() {
    // A hook receives the stored value, not the growth, so each non-zero write makes one report:
    // jumps going from 4 to 5 reports Jump once. The change event comes before the zero check so
    // that displays also see a reset.
    coins.SetWriteHook([this](int v) {
        OnCoinsChanged.Invoke();
        if (v == 0) return;
        OnCoinsIncreased.Invoke();
        Report(TaskTarget::EarnCoin, PlayerInfo::Instance().hasDoubleCoins() ? 2 : 1);
        // A coin ends a stretch of scoring without coins, so the progress that ReportScore built
        // up for that mission is removed. Jumps, rolls and power-ups do the same for theirs.
        Missions().RemoveProgressForThis(TaskTarget::NoCoinsWithoutScore);
    });
    auto simple = [](RunCounter& counter, std::initializer_list<TaskTarget> targets) {
        // The targets are copied into a vector because the array behind an initializer_list dies
        // with the call, while the hook lives as long as the counter.
        std::vector<TaskTarget> list(targets);
        counter.SetWriteHook([list](int v) {
            if (v == 0) return;
            for (TaskTarget t : list) Report(t);
        });
    };
    simple(coinsCoinMagnet, {TaskTarget::CoinsWithMagnet});
    simple(coinsWithFlypack, {TaskTarget::CoinsWithJetpack});
    simple(coinsWithSpringJump, {TaskTarget::CollectCoinsWithPowerJumper});
    simple(coinsInAir, {TaskTarget::EarnCoinWithoutTouchingGround});
    simple(coinsCollectedOnLeftTrack, {TaskTarget::CollectCoinsLeftLane});
    simple(coinsCollectedOnCenterTrack, {TaskTarget::CollectCoinsCenterLane});
    simple(coinsCollectedOnRightTrack, {TaskTarget::CollectCoinsRightLane});
    jumps.SetWriteHook([this](int v) {
        OnJumpsChanged.Invoke();
        if (v == 0) return;
        Report(TaskTarget::Jump);
        Missions().RemoveProgressForThis(TaskTarget::NoJumpsWithoutScore);
    });
    rolls.SetWriteHook([this](int v) {
        OnRollsChanged.Invoke();
        if (v == 0) return;
        Report(TaskTarget::Roll);
        Missions().RemoveProgressForThis(TaskTarget::NoRollsWithoutScore);
    });
    simple(rollsLeftTrack, {TaskTarget::RollLeft});
    simple(rollsCenterTrack, {TaskTarget::RollCenter});
    simple(rollsRightTrack, {TaskTarget::RollRight});
    simple(jumpsOverTrains, {TaskTarget::JumpTrain});
    // Rolling under a barrier and jumping over one each have their own mission, and both feed
    // DodgeBarriers.
    simple(dodgeBarrier, {TaskTarget::RollUnderBarriers, TaskTarget::DodgeBarriers});
    simple(jumpBarrier, {TaskTarget::JumpBarriers, TaskTarget::DodgeBarriers});
    simple(trainHit, {TaskTarget::CrashTrains});
    simple(barrierHit, {TaskTarget::CrashBarriers});
    simple(movingTrainHit, {TaskTarget::DieToTrain, TaskTarget::CrashTrains});
    flypackPickups.SetWriteHook(
        [this](int v) { CountPowerupKind(PropType::flypack, v, TaskTarget::Jetpack); });
    superShoesPickups.SetWriteHook(
        [this](int v) { CountPowerupKind(PropType::supershoes, v, TaskTarget::SuperSneakers); });
    coinMagnetsPickups.SetWriteHook(
        [this](int v) { CountPowerupKind(PropType::coinmagnet, v, TaskTarget::Magnets); });
    doubleMultiplierPickups.SetWriteHook(
        [this](int v) { CountPowerupKind(PropType::doubleMultiplier, v, TaskTarget::DoubleMultiplier); });
    simple(chestPickups, {TaskTarget::Chestes});
    simple(letterPickups, {TaskTarget::Letters});
    pickedUpPowerups.SetWriteHook([](int v) {
        if (v == 0) return;
        Report(TaskTarget::Powerups);
        PlayerInfo::Instance().stats().Increment(Stat::PickupPowerup);
        Missions().RemoveProgressForThis(TaskTarget::NoPowerUpsWithoutScore);
    });
    simple(powerJumperPickups, {TaskTarget::PickUpPowerJumpers, TaskTarget::PickUpPowerJumpersSingleRun});
    simple(saveMeSymbolPickup, {TaskTarget::PickupKeys});
}

// Unlike the simple hooks this one acts on 0: it clears the kind's flag, which is how Reset lets
// the kind count again in the next run. With the one-of-each mission active, two flypack pickups
// report Jetpack twice but OneOfEachPowerup once. The flag is set only while that mission is
// active, so earlier pickups don't use up the kind.
void GameStats::CountPowerupKind(PropType kind, int value, TaskTarget target) {
    if (value == 0) {
        TaskEachPowerupPickupStatus[kind] = false;
        return;
    }
    if (Missions().IsTaskTargetActive(TaskTarget::OneOfEachPowerup) && !TaskEachPowerupPickupStatus[kind]) {
        TaskEachPowerupPickupStatus[kind] = true;
        Report(TaskTarget::OneOfEachPowerup);
    }
    Report(target);
}

void GameStats::SetScoreBoosterActivated(bool on) {
    // Compared with the old flag before it is overwritten, so the event is raised only on a switch
    // from off to on. The profile is told on every call.
    const bool switchedOn = on && !_scoreBoosterActivated;
    _scoreBoosterActivated = on;
    if (switchedOn) OnScoreBoosterActivated.Invoke();
    PlayerInfo::Instance().TriggerOnScoreMultiplierChanged();
}

void GameStats::SetCharacterDayEventActivated(bool on) {
    _characterDayEventActivated = on;
    PlayerInfo::Instance().TriggerOnScoreMultiplierChanged();
}

int GameStats::Multiplier() const { return PlayerInfo::Instance().scoreMultiplier(); }

// Listeners run in the middle of the reset: when OnCoinsChanged fires, jumps, rolls and pickups
// still hold the last run's values. Running power-ups are not touched here; ClearPowerups drops
// those.
void GameStats::Reset() {
    duration = 0;
    score = 0;
    // Has to go back together with meters. If it kept the old distance, say 900, the new run would
    // score nothing for its first 900 metres.
    _lastScoredMeters = 0;
    coins = 0;
    coinsCoinMagnet = 0;
    coinsWithFlypack = 0;
    _scoreBoosterActivated = false;
    grindedTrains = 0;
    jumps = 0;
    metersFly = metersRunGround = metersRunTrain = metersRunStation = meters = 0;
    metersRunLeftTrack = metersRunCenterTrack = metersRunRightTrack = 0;
    OnJumpsChanged.Invoke();
    jumpsOverTrains = 0;
    rolls = 0;
    OnRollsChanged.Invoke();
    rollsLeftTrack = 0;
    rollsCenterTrack = 0;
    rollsRightTrack = 0;
    trackChanges = 0;
    dodgeBarrier = 0;
    jumpBarrier = 0;
    jumpHighBarrier = 0;
    fallIntoWater = 0;
    trainHit = 0;
    guardHitScreen = 0;
    guardFallWater = 0;
    barrierHit = 0;
    flypackPickups = 0;
    superShoesPickups = 0;
    letterPickups = 0;
    coinMagnetsPickups = 0;
    chestPickups = 0;
    pickedUpPowerups = 0;
    doubleMultiplierPickups = 0;
}

// The "without" missions gain the same amount as the plain score mission; the counter hooks take
// that progress away again when the player breaks the condition.
void GameStats::ReportScore(int amount, bool alsoNoPowerUps) {
    Report(TaskTarget::Score, amount);
    Report(TaskTarget::NoCoinsWithoutScore, amount);
    Report(TaskTarget::NoRollsWithoutScore, amount);
    Report(TaskTarget::NoJumpsWithoutScore, amount);
    if (alsoNoPowerUps) Report(TaskTarget::NoPowerUpsWithoutScore, amount);
}

void GameStats::CalculateScore() {
    // Nothing is scored while the distance stands still or is lower than last time. Going from 10
    // to 14 metres at multiplier 6 adds 4 * 6 = 24.
    if (!(meters > _lastScoredMeters)) return;
    const std::int64_t gainedMeters = std::llround(double(meters) - double(_lastScoredMeters));
    const std::int64_t gained = gainedMeters * std::int64_t(Multiplier());
    _lastScoredMeters = meters;
    score = std::int64_t(score) + gained;
    const int amount = ClampToInt(gained);
    // A helmet running alone still counts as having no power-ups; a helmet plus a magnet does not.
    const bool noPowerups = _activePowerups.empty() || (_activePowerups.size() == 1 &&
                                                        _activePowerups.front()->type == PropType::helmet);
    ReportScore(amount, noPowerups);
    if (_scoreBoosterActivated) Report(TaskTarget::ScoreWithScorebooster, amount);
    OnScoreChanged.Invoke();
}

// Worth 30 points times the multiplier, so 150 at multiplier 5. Chests and letters are not timed
// power-ups, so only their points count towards scoring without power-ups. Kinds not listed give
// nothing.
void GameStats::AddScoreForPickup(PropType type) {
    bool nonPowerup = false;
    switch (type) {
        case PropType::flypack:
        case PropType::supershoes:
        case PropType::coinmagnet:
        case PropType::doubleMultiplier: break;
        case PropType::chest:
        case PropType::letters: nonPowerup = true; break;
        default: return;
    }
    const std::int64_t amount = 30 * std::int64_t(Multiplier());
    score = std::int64_t(score) + amount;
    ReportScore(ClampToInt(amount), nonPowerup);
}

int GameStats::CoinToScoreConversion(int coins) {
    // Widened before multiplying so the product can't overflow an int. For example, 50 coins at a
    // raw multiplier of 3 give 50 * 3 * 2 = 300.
    return ClampToInt(std::int64_t(coins) * PlayerInfo::Instance().rawMultiplier() * 2);
}

// The old progress is removed first, so that the mission sees how many power-ups run now rather
// than a sum over successive reports. Call it after each change to the list.
void GameStats::ReportActivePowerups() {
    Missions().RemoveProgressForThis(TaskTarget::ActivePowerups);
    Report(TaskTarget::ActivePowerups, int(_activePowerups.size()));
}

std::shared_ptr<ActiveProp> GameStats::RegisterPowerup(PropType type) {
    std::shared_ptr<ActiveProp> prop;
    // A use count of 1 means only _records holds the record. One that is still in the active list
    // or watched by an attachment has a higher count and must not be reused, or its holder would
    // see another power-up's time.
    for (const auto& record : _records)
        if (record.use_count() == 1) {
            prop = record;
            break;
        }
    if (!prop) prop = _records.emplace_back(std::make_shared<ActiveProp>());
    *prop = ActiveProp{};
    prop->type = type;
    prop->timeActivated = engine::Time::time();
    prop->timeLeft = IsHeadstart(type) ? 0.f : PlayerInfo::Instance().GetPowerupDuration(type);
    // Keeps at most one entry per kind and must come before the push, or it would remove the new
    // record too. A holder of the replaced record still has a valid object, but its time is no
    // longer counted down here.
    std::erase_if(_activePowerups, [type](const std::shared_ptr<ActiveProp>& p) { return p->type == type; });
    AddScoreForPickup(type);
    _activePowerups.push_back(prop);
    ReportActivePowerups();
    return prop;
}

GameStats::RunState GameStats::CurrentRunState() const {
    // An installed source replaces the scene entirely. Otherwise a missing game or helmet leaves
    // its fields at false and 0.
    if (runStateSource) return runStateSource();
    RunState state;
    if (Game* game = Game::Instance()) {
        state.inFlypackMode = game->IsInFlypackMode();
        state.inSpringJumpMode = game->IsInSpringJumpMode();
    }
    if (Helmet* helmet = Helmet::Instance()) {
        state.helmetActive = helmet->isActive;
        state.helmetJumper = helmet->IsJumper();
        state.helmetWaitForParticlesDelay = helmet->WaitForParticlesDelay;
    }
    return state;
}

void GameStats::UpdatePowerupTimes(float deltaTime) {
    if (PAUSEPOWERUPS || _activePowerups.empty()) return;
    const RunState run = CurrentRunState();
    const bool flying = run.inFlypackMode || run.inSpringJumpMode;
    // Runs from the last index down to 0, so erasing entry n doesn't shift the entries still to be
    // visited.
    for (std::size_t n = _activePowerups.size(); n-- > 0;) {
        std::shared_ptr<ActiveProp> entry = _activePowerups[n];
        const PropType type = entry->type;
        // These kinds keep their remaining time while the player flies or spring-jumps. The next
        // check likewise holds the super shoes while a jumper helmet is active.
        if (flying &&
            (type == PropType::helmet || type == PropType::supershoes || type == PropType::doubleJump))
            continue;
        if (type == PropType::supershoes && run.helmetActive && run.helmetJumper) continue;
        entry->timeLeft -= deltaTime;
        if (entry->timeLeft >= 0) continue;
        // An expired flypack stays listed until the flight itself has ended, with timeLeft running
        // further below zero.
        if (type == PropType::flypack && run.inFlypackMode) continue;
        if (type == PropType::helmet) {
            // An expired helmet stays listed through its cooldown. With a particle delay of 1
            // second the limit is -(1 + 5), so it remains at -5.9 and ends at -6. The erase below
            // uses n, so ending the cooldown must leave the list unchanged.
            if (entry->timeLeft > -(run.helmetWaitForParticlesDelay + kHelmetCooldownSeconds)) continue;
            if (endHelmetCooldown) {
                endHelmetCooldown();
            } else if (Helmet* helmet = Helmet::Instance()) {
                helmet->EndCooldown();
            }
        }
        _activePowerups.erase(_activePowerups.begin() + std::ptrdiff_t(n));
        ReportActivePowerups();
    }
}

void GameStats::ClearPowerups() {
    _activePowerups.clear();
    Missions().RemoveProgressForThis(TaskTarget::ActivePowerups);
}

// Only sets the time to zero and leaves the entry in the list, so UpdatePowerupTimes still runs
// the cooldown and ends it.
void GameStats::RemoveHoverHelmPowerup() {
    for (auto& p : _activePowerups)
        if (p->type == PropType::helmet) p->timeLeft = 0;
}
