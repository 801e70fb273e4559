/*
 * Draws one entry from a list of objects found by name, queues it and switches the others off.
 * Load only stores the names; the first PerformRandomizer looks them up through Resolve.
 */
#include "game/track/RandomizerTarget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/track/TrackPiece.h"

ENGINE_REGISTER_COMPONENT(RandomizerTarget);

void RandomizerTarget::Load(const nlohmann::json& data) { engine::JsonRead(data, "Targets", _targetNames); }

void RandomizerTarget::Resolve() {
    if (_resolved) return;
    // Set before the search, so names not found are reported once and not searched for again.
    _resolved = true;
    for (const std::string& name : _targetNames) {
        if (engine::GameObject* target = TrackPiece::FindByName(*this, name))
            Targets.emplace_back(target);
        else
            engine::Log::Warning("RandomizerTarget target not found: " + name + " in " + gameObject().name);
    }
}

void RandomizerTarget::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    Resolve();
    if (Targets.empty()) {
        if (!_warned)
            engine::Log::Warning("RandomizerTarget without targets selects nothing: " + gameObject().name);
        _warned = true;
        return;
    }
    const int k = world().random.Range(0, int(Targets.size()));
    for (int i = 0; i < int(Targets.size()); ++i) {
        engine::GameObject* target = Targets[i].get();
        // An empty reference is skipped; if the draw fell on it, nothing is queued.
        if (!target) continue;
        if (i == k)
            objects.push_back(target);
        else
            target->SetActive(false);
    }
}
