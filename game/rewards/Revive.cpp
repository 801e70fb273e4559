#include "game/rewards/Revive.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Track.h"

ENGINE_REGISTER_COMPONENT(Revive);

Revive* Revive::Instance() { return engine::SceneInstance<Revive>(); }

void Revive::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "WaitForParticlesDelay", WaitForParticlesDelay);
    engine::JsonRead(data, "RemoveObstaclesDistance", RemoveObstaclesDistance);
}

void Revive::SendRevive() { StartSequence(ReviveNow()); }

void Revive::SendSkipRevive() {
    if (Game* game = Game::Instance()) StartSequence(game->SkipRevive());
}

engine::Sequence Revive::ReviveNow() {
    float timeLeft = WaitForParticlesDelay;
    while (timeLeft > 0) {
        timeLeft -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    Game* game = Game::Instance();
    Character* character = Character::Instance();
    if (!game || !character) co_return;
    if (Track* track = Track::Instance())
        track->LayEmptyPieces(character->z, RemoveObstaclesDistance * game->NormalizedGameSpeed());
    OnRevive.Invoke();
    game->Revive();
    OnSwitchToRunning.Invoke();
    co_await engine::NextFrame();
    character = Character::Instance();
    if (!character) co_return;
    const bool water = game->HitType() == Character::CriticalHitType::FallIntoWater;
    character->SetIsJumping(true);
    character->SetIsFalling(false);
    character->verticalSpeed = character->CalculateJumpVerticalSpeed(water ? 30.f : 15.f);
}
