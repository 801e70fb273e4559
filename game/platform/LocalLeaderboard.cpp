/*
 * Keeps a short score list in memory, sorted from high to low, and writes it to a JSON file after
 * each change. The first Post or Entries call loads the file; from then on the list in memory
 * counts until Load is called again. An unusable document is set aside whole, while a bad entry is
 * skipped alone. Post relies on the sorted order to find both the insertion point and the lowest
 * score.
 */
#include "game/platform/LocalLeaderboard.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

std::string Today(engine::World& world) {
    const std::time_t t = std::chrono::system_clock::to_time_t(world.clock.UtcNow());
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

void SetAside(engine::World& world, const std::vector<std::uint8_t>& bytes, const std::string& why) {
    const std::string aside = std::string(LocalLeaderboard::kFile) + ".bad";
    world.data.Write(aside, bytes);
    world.data.Delete(LocalLeaderboard::kFile);
    engine::Log::Warning(std::string("Leaderboard: ") + LocalLeaderboard::kFile + " " + why + "; kept as " +
                         aside + ", a new board begins");
}

}  // namespace

LocalLeaderboard& LocalLeaderboard::Instance() {
    return engine::World::Current().Service<LocalLeaderboard>();
}

void LocalLeaderboard::Load(engine::World& world) {
    // Set before reading, so a missing or unusable file also counts as loaded and is not read
    // again on every call.
    _loaded = true;
    _entries.clear();
    const auto bytes = world.data.Read(kFile);
    if (!bytes) return;
    // The last argument turns parse exceptions off; a syntax error gives a discarded value, tested
    // below.
    const nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scores") || !doc["scores"].is_array()) {
        SetAside(world, *bytes, "cannot be read");
        return;
    }
    int index = 0;
    for (const nlohmann::json& e : doc["scores"]) {
        // Skipped entries are counted too, so the warning names the position in the file, starting
        // at 0.
        const int at = index++;
        if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer()) {
            engine::Log::Warning(std::string("Leaderboard: ") + kFile + ", entry " + std::to_string(at) +
                                 ": key \"score\" is missing or not a whole number; entry skipped");
            continue;
        }
        Entry entry;
        entry.score = e["score"].get<int>();
        if (e.contains("name") && e["name"].is_string()) entry.name = e["name"].get<std::string>();
        if (e.contains("date") && e["date"].is_string()) entry.date = e["date"].get<std::string>();
        _entries.push_back(std::move(entry));
    }
    // The file may hold the scores in another order. Sorting before the cut makes sure the lowest
    // ones are dropped, and equal scores keep their file order.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    if (_entries.size() > kSize) _entries.resize(kSize);
}

const std::vector<LocalLeaderboard::Entry>& LocalLeaderboard::Entries(engine::World& world) {
    if (!_loaded) Load(world);
    return _entries;
}

bool LocalLeaderboard::Post(engine::World& world, int score, const std::string& name) {
    if (!_loaded) Load(world);
    if (score <= 0) return false;
    // Compared by score alone, so the same score under another name is also refused.
    for (const Entry& e : _entries)
        if (e.score == score) return false;
    // With a full board ending in 150 and 120, a score of 100 stops here, while 130 goes in
    // between the two and the 120 is cut off by the resize.
    if (_entries.size() >= kSize && score <= _entries.back().score) return false;
    const auto at =
        std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.score < score; });
    _entries.insert(at, Entry{name, score, Today(world)});
    if (_entries.size() > kSize) _entries.resize(kSize);
    Save(world);
    return true;
}

void LocalLeaderboard::Save(engine::World& world) const {
    nlohmann::json scores = nlohmann::json::array();
    for (const Entry& e : _entries)
        scores.push_back({{"name", e.name}, {"score", e.score}, {"date", e.date}});
    const std::string text = nlohmann::json{{"scores", scores}}.dump(2);
    // A failed write costs only a warning: the new score stays on the board in memory.
    if (!world.data.Write(kFile, std::vector<std::uint8_t>(text.begin(), text.end())))
        engine::Log::Warning(std::string("Leaderboard: ") + kFile + " could not be written");
}
