#pragma once
// A small track built from JSON in a headless world: a Track object with lane markers and whatever
// pieces a test describes, so each test shows exactly the pool it reasons about.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/WorldFixture.h"

class Track;
class TrackPiece;

class TrackFixture : public WorldFixture {
public:
    // A piece with flat ground across the three lanes; `fields` are extra TrackPiece fields.
    static nlohmann::json Piece(const std::string& name, float zSize,
                                nlohmann::json fields = nlohmann::json::object(),
                                nlohmann::json children = nlohmann::json::array());

protected:
    // Builds the track with these pieces as children; `trackFields` are extra Track fields.
    Track& BuildTrack(const std::vector<nlohmann::json>& pieces,
                      nlohmann::json trackFields = nlohmann::json::object());
    TrackPiece& PieceNamed(const std::string& name);
    // Names of the laid pieces in laying order.
    std::vector<std::string> LaidNames() const;
    Track* track = nullptr;
};
