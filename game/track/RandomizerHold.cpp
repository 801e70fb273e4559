/*
 * Keeps one child by an index taken from z and from state shared across the world, so selectors in
 * the same stretch agree. Load stores the child names, Resolve turns them into objects once, and
 * PerformRandomizer queues the chosen one and switches off the rest.
 */
#include "game/track/RandomizerHold.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"

ENGINE_REGISTER_COMPONENT(RandomizerHold);

RandomizerHold::SharedState& RandomizerHold::Shared() {
    return engine::World::Current().Service<SharedState>();
}

const std::array<int, 21> RandomizerHold::randomIndices = {0, 1, 2, 3, 0, 4, 5, 1, 0, 2, 4,
                                                           1, 3, 2, 0, 5, 1, 0, 3, 1, 3};

void RandomizerHold::Initialize() { Shared().startIndex = engine::World::Current().random.Range(0, 21); }

int RandomizerHold::ChosenIndex(float z) {
    const TrackPieceController::SharedState& section = TrackPieceController::Shared();
    if (section.IsOtherPiece) return section.RandomHold;
    const int n = int(randomIndices.size());
    const int band = distance > 0 ? int(std::floor(z / distance)) : 0;
    // For z 7000 and startIndex 5 the band is 2, and 2 + 10 = 12 picks entry 12, variant 3. The
    // second modulo handles negative z: band -1 with startIndex 0 gives -1, which becomes 20.
    const int index = ((band + 2 * Shared().startIndex) % n + n) % n;
    return randomIndices[index];
}

void RandomizerHold::Load(const nlohmann::json& data) { engine::JsonRead(data, "children", _childNames); }

void RandomizerHold::Awake() { Resolve(); }  // the piece is whole by now: find the variants once

void RandomizerHold::Resolve() {
    if (_resolved) return;
    // Set before the search, so a missing name is reported once and later calls return at once.
    _resolved = true;
    for (const std::string& name : _childNames) {
        if (engine::GameObject* child = TrackPiece::FindByName(*this, name))
            children.emplace_back(child);
        else
            engine::Log::Warning("RandomizerHold child not found: " + name + " in " + gameObject().name);
    }
}

void RandomizerHold::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    Resolve();
    if (children.empty()) {
        if (!_warned)
            engine::Log::Warning("RandomizerHold without children selects nothing: " + gameObject().name);
        _warned = true;
        return;
    }
    // An index beyond the list queues nothing: with four children, variant 4 or 5 switches them
    // all off.
    const int chosen = ChosenIndex(transform().position().z);
    for (int i = 0; i < int(children.size()); ++i) {
        engine::GameObject* child = children[i].get();
        if (!child) continue;
        if (i == chosen)
            objects.push_back(child);
        else
            child->SetActive(false);
    }
}
