/*
 * Builds a starting weekly record with a generated player name, and turns the pending runs into
 * save text and back. Writing escapes the two text fields, and reading splits on the separators
 * before it unescapes them, so the two directions must change together.
 */
#include "game/profile/TopRunData.h"

#include <charconv>

#include "engine/core/Random.h"
#include "game/profile/Globals.h"

namespace {
// The whole text must be a number: "12" gives 12, while "12x", an empty text or a value too large
// for int gives 0.
int NumberOr0(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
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
    AppendPendingTo(s);
    return s;
}

void TopRunData::AppendPendingTo(std::string& out) const {
    bool first = true;
    for (const PendingTopRun& e : pending) {
        if (!first) out += ';';
        first = false;
        // A name may hold a separator: it is escaped, and read back whole.
        Globals::AppendEscaped(out, e.playerName);
        out += ',';
        Globals::AppendInt(out, e.rank);
        out += ',';
        Globals::AppendInt(out, e.highestScore);
        out += ',';
        Globals::AppendEscaped(out, e.countryCode);
    }
}

void TopRunData::PendingFromString(std::string_view text) {
    pending.clear();
    if (text.empty()) return;
    for (std::string_view entry : Globals::Split(text, ';')) {
        PendingTopRun run;
        const std::vector<std::string_view> parts = Globals::Split(entry, ',');
        // Parts after the fourth are ignored. A shorter entry is still added below, with empty
        // texts and zero numbers.
        if (parts.size() >= 4) {
            run.playerName = Globals::UnescapeText(parts[0]);
            run.rank = NumberOr0(parts[1]);
            run.highestScore = NumberOr0(parts[2]);
            run.countryCode = Globals::UnescapeText(parts[3]);
        }
        pending.push_back(std::move(run));
    }
}
