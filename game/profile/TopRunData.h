#pragma once
// The player's weekly top-run record: the name and country shown on the weekly ranking, the week it
// belongs to, the medals won and the top runs still waiting to be shown. Kept in the profile and saved
// with it; the pending list has its own text form in the save file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TopRunData {
public:
    struct PendingTopRun {
        std::string playerName;
        int rank = 0;
        int highestScore = 0;
        std::string countryCode;
        bool operator==(const PendingTopRun&) const = default;
    };

    // A new record: "Player" + four digits + two digits drawn from a generator seeded with `seed`
    // (a generator of its own, so the name never shifts the game's draws), country "NOSET", week
    // "201752".
    explicit TopRunData(std::uint64_t seed = 1);

    std::string playerName;
    std::string countryCode;
    std::string weekString;
    int goldMedals = 0;
    int silverMedals = 0;
    int bronzeMedals = 0;
    std::vector<PendingTopRun> pending;

    // Entries joined by ";", each name, rank, highest score and country joined by ",".
    std::string PendingToString() const;
    // Adds the pending list's text to the end of `out`.
    void AppendPendingTo(std::string& out) const;
    // An entry with fewer than four parts keeps its fields unset; a number that does not parse is 0.
    void PendingFromString(std::string_view text);
};
