/*
 * Shows one letter of the daily word as a pickup and reports its collection. Load keeps the mesh
 * names, Awake turns them into child objects and registers with the manager, and the manager hands
 * the letter back through SetLetter. NotifyPickup credits the letter and asks the manager for the
 * next one; OnActivate makes the pickup collectable again.
 */
#include "game/pickups/DailyLetterPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/data/DailyWord.h"
#include "game/pickups/DailyLetterPickupManager.h"
#include "game/pickups/PickupTrace.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(DailyLetterPickup);

void DailyLetterPickup::Load(const nlohmann::json& data) {
    IPickup::Load(data);
    engine::JsonRead(data, "LetterMesh", _letterMeshName);
    engine::JsonRead(data, "Letters", _letterNames);
}

void DailyLetterPickup::Awake() {
    if (!_letterMeshName.empty()) LetterMesh = gameObject().FindChild(_letterMeshName);
    for (const std::string& name : _letterNames) Letters.push_back(gameObject().FindChild(name));
    IPickup::Awake();
    // Must follow the filling of Letters: registering calls SetLetter at once, which checks the
    // letter against that list.
    DailyLetterPickupManager::Create().InitializePickup(*this);
}

void DailyLetterPickup::OnDestroy() {
    IPickup::OnDestroy();
    // Looks for an existing manager instead of calling Create, so destroying a pickup never makes
    // a new one.
    if (engine::World* w = engine::World::CurrentOrNull())
        if (auto* manager = w->FindObjectOfType<DailyLetterPickupManager>(true)) manager->Unregister(*this);
}

void DailyLetterPickup::SetLetter(char16_t c) {
    letter = c;
    // 'C' gives index 2 and needs at least three entries. A letter outside the list, or 0, keeps
    // the previous index.
    if (c != 0 && c >= u'A' && int(c - u'A') < int(Letters.size())) {
        _shownMesh = int(c - u'A');
    }
    // An inactive pickup only stores the letter; OnActivate shows it later.
    if (gameObject().activeInHierarchy()) SetVisible(c != 0);
}

void DailyLetterPickup::SetVisible(bool visible) {
    IPickup::SetVisible(visible);
    for (std::size_t i = 0; i < Letters.size(); ++i)
        if (engine::GameObject* mesh = Letters[i].get()) mesh->SetActive(visible && int(i) == _shownMesh);
}

void DailyLetterPickup::OnActivate() {
    SetVisible(letter != 0);
    if (pickupCollider) pickupCollider->SetEnabled(true);
    canPickup = true;
}

void DailyLetterPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    PickupTrace::Collected(*this, "letters");
    // The letter's own steps; the switch to the next letter waits on the long-lived manager, so a
    // pickup parked or taken back meanwhile cannot cut it short.
    SetVisible(false);
    GameStats& stats = GameStats::Instance();
    stats.AddScoreForPickup(PropType::letters);
    DailyWord::Instance().PickedupLetter(letter);
    if (particles) particles->PickedupPowerUp();
    ++stats.letterPickups;
    DailyLetterPickupManager::Create().UpdateLetterLater(2.f);
    // Together with canPickup this blocks a second collection until OnActivate.
    if (pickupCollider) pickupCollider->SetEnabled(false);
    SetVisible(false);
    canPickup = false;
}
