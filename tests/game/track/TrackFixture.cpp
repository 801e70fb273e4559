/*
 * Turns short piece descriptions into one JSON object tree and instantiates it in the test's
 * world. Piece makes a description, BuildTrack nests the descriptions under a Track object and
 * keeps the component in `track`, and LaidNames reads the laid list through that pointer, so
 * BuildTrack has to run first.
 */
#include "TrackFixture.h"

#include "engine/core/World.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"

nlohmann::json TrackFixture::Piece(const std::string& name, float zSize, nlohmann::json fields,
                                   nlohmann::json children) {
    nlohmann::json piece = {{"type", "TrackPiece"}, {"zSize", zSize}};
    // Copied over the defaults, so a test's field wins over one of the same name; the ground below
    // still follows the zSize argument.
    for (auto& [key, value] : fields.items()) piece[key] = value;
    // A box 2 high centred at y -1 has its top at y 0; for zSize 100 it is centred at z 50 and
    // covers 0 to 100.
    nlohmann::json ground = {{"name", "ground"},
                             {"tag", "Ground"},
                             {"position", {0, -1, zSize / 2}},
                             {"components", {{{"type", "BoxCollider"}, {"size", {60, 2, zSize}}}}}};
    children.insert(children.begin(), ground);
    return {{"name", name}, {"components", {piece}}, {"children", children}};
}

Track& TrackFixture::BuildTrack(const std::vector<nlohmann::json>& pieces, nlohmann::json trackFields) {
    nlohmann::json component = {{"type", "Track"}, {"trackLeft", "TrackLeft"}, {"trackRight", "TrackRight"}};
    for (auto& [key, value] : trackFields.items()) component[key] = value;
    nlohmann::json children = {{{"name", "TrackLeft"}, {"position", {-20, 0, 0}}},
                               {{"name", "TrackRight"}, {"position", {20, 0, 0}}}};
    // The given order is kept, and the pool order tests depend on it.
    for (const auto& p : pieces) children.push_back(p);
    nlohmann::json root = {{"name", "Track"}, {"components", {component}}, {"children", children}};
    engine::GameObject* object = world().InstantiateJson(root, nullptr, "test track");
    track = object->GetComponent<Track>();
    return *track;
}

TrackPiece& TrackFixture::PieceNamed(const std::string& name) {
    engine::GameObject* object = world().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<TrackPiece>();
}

std::vector<std::string> TrackFixture::LaidNames() const {
    std::vector<std::string> names;
    for (const auto& p : track->activeTrackPieces)
        if (p) names.push_back(p->gameObject().name);
    return names;
}
