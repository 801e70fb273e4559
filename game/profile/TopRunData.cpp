#include "game/profile/TopRunData.h"

#include <charconv>

#include "engine/core/Random.h"

namespace {
int NumberOr0(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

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
}  // namespace

TopRunData::TopRunData(std::uint64_t seed) : countryCode("NOSET"), weekString("201752") {
    engine::Random generator(seed);
    const int first = generator.RangeInclusive(1000, 9999);
    const int second = generator.RangeInclusive(10, 99);
    playerName = "Player" + std::to_string(first) + std::to_string(second);
}

std::string TopRunData::PendingToString() const {
    std::string s;
    for (const PendingTopRun& e : pending) {
        if (!s.empty()) s.push_back(';');
        s += e.playerName + "," + std::to_string(e.rank) + "," + std::to_string(e.highestScore) + "," +
             e.countryCode;
    }
    return s;
}

void TopRunData::PendingFromString(std::string_view text) {
    pending.clear();
    if (text.empty()) return;
    for (std::string_view entry : Split(text, ';')) {
        PendingTopRun run;
        const std::vector<std::string_view> parts = Split(entry, ',');
        if (parts.size() >= 4) {
            run.playerName = std::string(parts[0]);
            run.rank = NumberOr0(parts[1]);
            run.highestScore = NumberOr0(parts[2]);
            run.countryCode = std::string(parts[3]);
        }
        pending.push_back(std::move(run));
    }
}
