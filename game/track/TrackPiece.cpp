/*
 * Reads a piece's settings, files it in a selection pool and parks it far below the world until it
 * is laid. Load has to come before Awake, because the refusal, type and headstart number it reads
 * decide there whether and where the piece is registered. Awake also gathers the hooks that
 * Deactivate runs and sorts the checkpoints that GetLastCheckPoint searches. DeactivateObstacles
 * and RestoreHiddenObstacles work as a pair around hiddenObstacles, which keeps the positions to
 * go back to.
 */
#include "game/track/TrackPiece.h"

#include <algorithm>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/track/FlagObject.h"
#include "game/track/Randomizer.h"
#include "game/track/TrackObject.h"
#include "game/track/TrackPieceController.h"

ENGINE_REGISTER_COMPONENT(TrackPiece);

namespace {
constexpr int kKeepOnHelmetLayer = 16;
constexpr float kParkedY = -1000;
}  // namespace

void TrackPiece::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "zSize", zSize);
    if (!(zSize > 0)) {
        // Laying moves on by zSize: a piece without length would be laid for ever at one place.
        const engine::World* w = engine::World::CurrentOrNull();
        engine::Log::Error("Track piece in \"" + (w ? w->loadingOrigin() : std::string("?")) +
                           "\": zSize must be greater than 0, not " + std::to_string(zSize) +
                           "; the piece is left out");
        _refused = true;
    }
    engine::JsonRead(data, "probability", probability);
    engine::JsonRead(data, "zMinimum", zMinimum);
    engine::JsonRead(data, "zMaximumActive", zMaximumActive);
    engine::JsonRead(data, "zMaximum", zMaximum);
    engine::JsonRead(data, "CheckPoints", CheckPoints);
    engine::JsonRead(data, "isTutorial", isTutorial);
    engine::JsonRead(data, "TurboHeadstart", TurboHeadstart);
    if (const nlohmann::json* it = engine::JsonField(data, "trackpieceType")) {
        if (it->is_number_integer()) {
            trackpieceType = TrackType(it->get<int>());
        } else if (it->is_string()) {
            if (auto t = ParseTrackType(it->get<std::string>()))
                trackpieceType = *t;
            else
                engine::Log::Warning("Unknown trackpieceType \"" + it->get<std::string>() + "\"");
        }
    }
}

void TrackPiece::Awake() {
    for (TrackObject* o : gameObject().GetComponentsInChildren<TrackObject>(true)) RegisterObject(*o);
    // Room for every obstacle a helmet's crash may clear out of the way.
    hiddenObstacles.reserve(gameObject().GetComponentsInChildren<FlagObject>(true).size());
    // Without an active maximum the authored zMaximum is replaced, so a piece that relies on 0 or
    // -1 there, as jetpack and landing pieces do, needs zMaximumActive set.
    if (!zMaximumActive) zMaximum = std::numeric_limits<float>::max();
    if (!registered && !_refused) {
        registered = true;
        // The theme goes before the headstart number: a forest piece with TurboHeadstart 2 still
        // joins the forest pool. An unthemed piece with a number other than 0, 1 or 2 matches no
        // branch and joins no pool.
        if (trackpieceType == TrackType::RailWay)
            TrackPieceController::AddToChunks_railway(*this);
        else if (trackpieceType == TrackType::Forest)
            TrackPieceController::AddToChunks_forest(*this);
        else if (TurboHeadstart == 2)
            TrackPieceController::AddToTurboHeadstart2Chunks(*this);
        else if (TurboHeadstart == 1)
            TrackPieceController::AddToTurboHeadstart1Chunks(*this);
        else if (TurboHeadstart == 0)
            TrackPieceController::AddToChunks(*this);
    }
    for (Randomizer* r : gameObject().GetComponentsInChildren<Randomizer>(true)) r->InitializeRandomizer();
    std::stable_sort(CheckPoints.begin(), CheckPoints.end(),
                     [](const TrackCheckPoint& a, const TrackCheckPoint& b) { return a.Z < b.Z; });
    // Out of sight until laid.
    engine::Vector3 p = transform().position();
    transform().SetPosition({p.x, kParkedY, p.z});
}

void TrackPiece::OnDestroy() { TrackPieceController::Unregister(*this); }

void TrackPiece::RegisterObject(TrackObject& object) {
    // A second entry for the same hook would run its deactivation twice.
    for (const auto& o : objects)
        if (o.get() == &object) return;
    objects.emplace_back(&object);
}

void TrackPiece::Deactivate() {
    // Indexed, with the size read afresh each round, because a hook that registers another object
    // grows the vector and would invalidate iterators.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (TrackObject* o = objects[i].get()) o->Deactivate();
}

namespace {
// An obstacle's near edge: its own collider's, else the nearest of the colliders below it, else its z.
float NearEdge(engine::GameObject& obstacle) {
    // A collider on the obstacle itself decides alone, even when one below it reaches nearer.
    // Without it, child colliders starting at z 12 and 9 give 9.
    if (auto* c = obstacle.GetComponent<engine::Collider>()) return c->bounds().min.z;
    bool found = false;
    float z = 0;
    obstacle.VisitSubtree(true, [&](engine::GameObject& g) {
        for (const auto& component : g.components()) {
            if (!component->IsTypeOf(engine::Collider::StaticType())) continue;
            const float near = static_cast<engine::Collider*>(component.get())->bounds().min.z;
            z = found ? std::min(z, near) : near;
            found = true;
        }
        return true;
    });
    return found ? z : obstacle.transform().position().z;
}
}  // namespace

void TrackPiece::DeactivateObstacles(float maxZ) {
    for (engine::Transform* child : transform().children()) HideObstacles(child->gameObject(), maxZ);
}

void TrackPiece::HideObstacles(engine::GameObject& g, float maxZ) {
    // An object without a FlagObject is just a holder, so the search goes on below it. A flagged
    // one is moved as a whole and its children follow.
    if (!g.GetComponent<FlagObject>()) {
        for (engine::Transform* child : g.transform().children()) HideObstacles(child->gameObject(), maxZ);
        return;
    }
    if (g.layer == kKeepOnHelmetLayer || NearEdge(g) >= maxZ) return;
    // Hiding changes only y, so an obstacle already down passes the z test again on a second call.
    // Recording it twice would save the parked height as its original and leave it down after the
    // restore.
    const bool known = std::any_of(hiddenObstacles.begin(), hiddenObstacles.end(),
                                   [&](const auto& h) { return h.first.get() == &g; });
    engine::Vector3 p = g.transform().localPosition();
    if (!known) hiddenObstacles.emplace_back(&g, p);
    p.y = kParkedY;
    g.transform().SetLocalPosition(p);
}

void TrackPiece::RestoreHiddenObstacles() {
    for (auto& [obstacle, position] : hiddenObstacles)
        if (obstacle) obstacle->transform().SetLocalPosition(position);
    // Emptied so that the next hiding records positions afresh.
    hiddenObstacles.clear();
}

float TrackPiece::GetLastCheckPoint(float characterZ) const {
    if (CheckPoints.empty()) {
        engine::Log::Warning("No checkpoints in track");
        return 0;
    }
    // Relies on the ascending order made in Awake. Checkpoints at 0, 20 and 35 with characterZ 25
    // give 20. Stopping at index 1 keeps the unsigned counter from wrapping below zero and leaves
    // the first checkpoint as the fallback.
    for (std::size_t i = CheckPoints.size() - 1; i >= 1; --i)
        if (CheckPoints[i].Z <= characterZ) return CheckPoints[i].Z;
    return CheckPoints[0].Z;
}

engine::GameObject* TrackPiece::FindByName(const engine::Component& from, const std::string& name) {
    if (name.empty()) return nullptr;
    if (engine::Transform* t = from.transform().Find(name)) return &t->gameObject();
    for (engine::Transform* t = from.transform().parent(); t; t = t->parent()) {
        // The climb stops at the piece, or at the topmost object when no piece is above, so a name
        // repeated in several pieces resolves within its own piece before the whole scene is
        // searched.
        if (t->gameObject().GetComponent<TrackPiece>() || !t->parent()) {
            if (t->gameObject().name == name) return &t->gameObject();
            if (engine::Transform* found = t->Find(name)) return &found->gameObject();
            break;
        }
    }
    return from.world().Find(name);
}
