#pragma once
// One authored chunk of track: a root object with its subtree (ground, obstacles, coins, pickups).
// Pieces are made once with the scene and reused for the whole game: laying moves the root to its z,
// taking back runs the objects' deactivation hooks and leaves it where it is. When made, a piece
// registers in its pool (by type and headstart version), collects its activation hooks and switches off
// the alternatives of its selectors.
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/common/TrackType.h"
#include "game/track/TrackCheckPoint.h"

class TrackObject;

class TrackPiece : public engine::Component {
    ENGINE_COMPONENT(TrackPiece, engine::Component)
public:
    float zSize = 40;
    int probability = 1;
    float zMinimum = 0;
    bool zMaximumActive = false;
    float zMaximum = 0;
    std::vector<TrackCheckPoint> CheckPoints;
    std::vector<engine::Ref<TrackObject>> objects;
    bool isTutorial = false;
    int TurboHeadstart = 0;
    // Obstacles hidden by DeactivateObstacles, with their local positions before.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> hiddenObstacles;
    TrackType trackpieceType = TrackType::Normal;

    // Runs the deactivation hook of every object of the piece.
    void Deactivate();
    // Hides (moves 1000 down) every obstacle whose near edge lies before maxZ.
    void DeactivateObstacles(float maxZ);
    void RestoreHiddenObstacles();
    // Respawn z on this piece: the last checkpoint at or behind characterZ, else the first one.
    float GetLastCheckPoint(float characterZ) const;

    // Jetpack pieces sit at the end of the normal pool and are never selectable by distance.
    bool IsJetpackPiece() const { return zMaximum <= 0 && zMinimum >= 1000000.f; }
    // A piece announced to the jetpack state when laid (the headstart landing pickups).
    bool AnnouncesLanding() const { return zMaximum == -1.f; }
    // Adds an activation hook created after the piece (one added on first activation).
    void RegisterObject(TrackObject& object);
    // Authored references inside a piece are object names: looked up below `from`, then in the whole
    // piece `from` belongs to, then in the scene. Null when nothing has that name.
    static engine::GameObject* FindByName(const engine::Component& from, const std::string& name);

    // Background laying sequence of the track, while it runs.
    engine::SequenceHandle layingSequence = 0;
    bool registered = false;

    // Refused at load (no length): never registered in a pool, never laid.
    bool Refused() const { return _refused; }

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    // Hides the obstacles at or under `g` whose near edge lies before maxZ.
    void HideObstacles(engine::GameObject& g, float maxZ);
    bool _refused = false;
};
