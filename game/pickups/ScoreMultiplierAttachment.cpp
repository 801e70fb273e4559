#include "game/pickups/ScoreMultiplierAttachment.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/profile/PlayerInfo.h"
#include "game/scoring/GameStats.h"

ENGINE_REGISTER_COMPONENT(ScoreMultiplierAttachment);

ScoreMultiplierAttachment* ScoreMultiplierAttachment::Instance() {
    return engine::SceneInstance<ScoreMultiplierAttachment>();
}

void ScoreMultiplierAttachment::Refresh() {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (profile.doubleScore()) profile.SetDoubleScore(false);
}

void ScoreMultiplierAttachment::Before() {
    GameStats& stats = GameStats::Instance();
    ++stats.pickedUpPowerups;
    paused = false;
    stop = StopFlag::None;
    Powerup = stats.RegisterPowerup(PropType::doubleMultiplier);
    PlayerInfo::Instance().SetDoubleScore(true);
    startDuration = Powerup ? Powerup->timeLeft : 0;
    ratio = 1;
    // A "2x" badge over the runner's head shows the multiplier is on while it lasts.
    badge = FindCharacterPart("meshMultiplier");
    SetPartVisible(badge.get(), true);
}

void ScoreMultiplierAttachment::EveryFrame() {
    // A zero-length power-up has already ended before this runs; the guard keeps the ratio a number.
    ratio = startDuration > 0 && Powerup ? Powerup->timeLeft / startDuration : 0;
}

void ScoreMultiplierAttachment::After() {
    PlayerInfo::Instance().SetDoubleScore(false);
    SetPartVisible(badge.get(), false);
}
