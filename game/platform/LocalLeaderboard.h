#pragma once
// The best scores of this device, kept in "leaderboard.json" in the data folder: what the local
// game-services package posts to and what "LeaderboardUI" shows. At most `kSize` entries, best first;
// a score already on the board is not entered twice (signing in posts the same highest score again).
// A file that cannot be read is set aside as "leaderboard.json.bad" with a warning and a new board
// begins, so a damaged file never stops the game nor loses the scores that come after.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

class LocalLeaderboard {
public:
    static constexpr std::size_t kSize = 10;
    static constexpr const char* kFile = "leaderboard.json";

    struct Entry {
        std::string name;
        int score = 0;
        std::string date;  // yyyy-mm-dd, local
    };

    static LocalLeaderboard& Instance();

    // Enters a score (when it makes the board) and writes the file; true when the board changed.
    bool Post(engine::World& world, int score, const std::string& name);
    const std::vector<Entry>& Entries(engine::World& world);
    // Reads the file again (on first use it is read anyway).
    void Load(engine::World& world);

private:
    void Save(engine::World& world) const;
    std::vector<Entry> _entries;
    bool _loaded = false;
};
