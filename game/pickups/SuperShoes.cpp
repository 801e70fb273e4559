/*
 * Runs the timed super-shoes effect through three hooks: Before switches on the higher jump, the
 * shoe mesh and the magnet hold, EveryFrame counts unpaused time, and After undoes them and resets
 * the counter. The references the hooks use are looked up at Start.
 */
#include "game/pickups/SuperShoes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/pickups/LongMagnet.h"
#include "game/run/Character.h"
#include "game/scoring/GameStats.h"

ENGINE_REGISTER_COMPONENT(SuperShoes);

namespace {
struct SuperShoesEvents {
    engine::Event<> timeActiveChange;
};
}  // namespace

SuperShoes* SuperShoes::Instance() { return engine::SceneInstance<SuperShoes>(); }

engine::Event<>& SuperShoes::OnSupershoesTimeActiveChange() {
    return engine::World::Current().Service<SuperShoesEvents>().timeActiveChange;
}

void SuperShoes::Start() {
    FindParts();
    OnSupershoesTimeActiveChange();  // the event's service is made now, not at the first pair's frame
}

void SuperShoes::FindParts() {
    longMagnet = GetComponent<LongMagnet>();
    character = Character::Instance();
    meshSuperShoes = FindCharacterPart("meshSuperShoes");
}

engine::GameObject* SuperShoes::ShoesModel() const { return meshSuperShoes.get(); }

// Clears only the flag and the mesh; the higher jump, the magnet hold and the counter are left to
// After.
void SuperShoes::StopUse() {
    isActive = false;
    SetPartVisible(meshSuperShoes.get(), false);
}

void SuperShoes::Before() {
    // The character may not have existed when Start ran, so the references are looked up again.
    if (!character) FindParts();
    GameStats& stats = GameStats::Instance();
    ++stats.pickedUpPowerups;
    Powerup = stats.RegisterPowerup(PropType::supershoes);
    if (Character* c = character.get()) c->SetIsJumpingHigher(true);
    paused = false;
    if (Character* c = character.get(); c && c->IsStumbling()) c->StopStumble();
    SetPartVisible(meshSuperShoes.get(), true);
    isActive = true;
    // The hold is taken in this object's name, and After must pass the same object to release it.
    if (LongMagnet* magnet = longMagnet.get()) magnet->Activate(this);
    OnSwitchToSuperShoes.Invoke();
    stop = StopFlag::None;
}

void SuperShoes::EveryFrame() {
    if (paused) return;
    timeActiveInARow += engine::Time::deltaTime();
    OnSupershoesTimeActiveChange().Invoke();
}

void SuperShoes::After() {
    timeActiveInARow = 0;
    SetPartVisible(meshSuperShoes.get(), false);
    isActive = false;
    // Only the shoes' own hold is released: a helmet that holds the magnet keeps it on.
    if (LongMagnet* magnet = longMagnet.get()) magnet->Deactivate(this);
    if (Character* c = character.get()) c->SetIsJumpingHigher(false);
    SuperShoesOnStop.Invoke();
}
