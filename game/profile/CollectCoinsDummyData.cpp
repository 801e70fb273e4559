#include "game/profile/CollectCoinsDummyData.h"

#include <charconv>

#include "engine/core/Log.h"

namespace {
const char* const kNames[] = {"Friend",  "Homie", "Mate",  "Buddy",  "Pal",   "Chum",     "Sidekick",
                              "Partner", "Crew",  "Rider", "Dasher", "Racer", "Sprinter", "Runner"};

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator) continue;
        parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

int NumberOr0(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

bool IsTrue(std::string_view text) {
    if (text.size() != 4) return false;
    const char* t = "true";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != t[i]) return false;
    return true;
}
}  // namespace

CollectCoinsDummyData::CollectCoinsDummyData() {
    int i = 0;
    for (const char* name : kNames) _entries.push_back({i++, name, false, 0});
}

CollectCoinsDummyData::CollectCoinsDummyData(std::string_view text) {
    if (text.empty()) {
        *this = CollectCoinsDummyData();
        return;
    }
    for (std::string_view item : Split(text, ';')) {
        const std::vector<std::string_view> parts = Split(item, ':');
        if (parts.size() != 4) {
            engine::Log::Error("Unexpected number of parameters: " + std::string(item) +
                               ". Aborting parsing.");
            break;
        }
        _entries.push_back(
            {NumberOr0(parts[0]), std::string(parts[1]), IsTrue(parts[2]), NumberOr0(parts[3])});
    }
}

void CollectCoinsDummyData::SetEntries(std::vector<Entry> entries) {
    _entries = std::move(entries);
    _dirty = true;
}

std::string CollectCoinsDummyData::ToString() const {
    std::string s;
    for (const Entry& e : _entries) {
        if (!s.empty()) s.push_back(';');
        s += std::to_string(e.index) + ":" + e.name + ":" + (e.collected ? "True" : "False") + ":" +
             std::to_string(e.progress);
    }
    return s;
}
