#include "game/rewards/Revive.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Track.h"

ENGINE_REGISTER_COMPONENT(Revive);

Revive* Revive::Instance() { return engine::SceneInstance<Revive>(); }

void Revive::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "WaitForParticlesDelay", WaitForParticlesDelay);
    engine::JsonRead(data, "RemoveObstaclesDistance", RemoveObstaclesDistance);
}

void Revive::Awake() {
    engine::GameObject& effect = world().CreateObject("ReviveParticle", &transform());
    engine::ParticleSystem& burst = effect.AddComponent<engine::ParticleSystem>();
    burst.color = {0.31f, 0.82f, 0.77f, 1.f};
    burst.burstCount = 48;
    burst.lifetime = 0.8f;
    burst.speed = 14.f;
    burst.size = 1.2f;
    effect.SetActive(false);
    reviveParticle = &effect;
}

void Revive::SendRevive() { StartSequence(ReviveNow()); }

void Revive::SendSkipRevive() {
    if (Game* game = Game::Instance()) StartSequence(game->SkipRevive());
}

engine::Sequence Revive::ReviveNow() {
    if (engine::GameObject* effect = reviveParticle.get()) {
        if (Character* c = Character::Instance())
            effect->transform().SetPosition(c->transform().position() + engine::Vector3(0, 8, 0));
        effect->SetActive(true);
        if (auto* burst = effect->GetComponent<engine::ParticleSystem>()) burst->Play();
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->SetLoopState(SoundManager::LoopType::revive);
        sounds->BackgroundSoundChange(false);
    }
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
    if (engine::GameObject* effect = reviveParticle.get()) effect->SetActive(false);
}
