/*
 * Converts the friend list to and from text of the form "index:name:collected:progress", with ";"
 * between entries. Reading splits on the separators before it unescapes names, so a separator
 * inside a name has to be escaped when written. SetEntries alone raises the dirty flag; building a
 * list, from text or built in, leaves it clear.
 */
#include "game/profile/CollectCoinsDummyData.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/profile/Globals.h"

namespace {
const char* const kNames[] = {"Friend",  "Homie", "Mate",  "Buddy",  "Pal",   "Chum",     "Sidekick",
                              "Partner", "Crew",  "Rider", "Dasher", "Racer", "Sprinter", "Runner"};

int NumberOr0(std::string_view text) {
    int v = 0;
    // The whole text must be a number that fits an int: "12x" stops at the "x" and gives 0, not
    // 12, and so does an overflow.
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
    for (std::string_view item : Globals::Split(text, ';')) {
        const std::vector<std::string_view> parts = Globals::Split(item, ':');
        if (parts.size() != 4) {
            engine::Log::Error("Unexpected number of parameters: " + std::string(item) +
                               ". Aborting parsing.");
            // Entries read so far are kept: in "0:Pal:true:3;bad" the first survives, and the
            // built-in list is used only if none did.
            break;
        }
        _entries.push_back(
            {NumberOr0(parts[0]), Globals::UnescapeText(parts[1]), IsTrue(parts[2]), NumberOr0(parts[3])});
    }
    if (_entries.empty()) *this = CollectCoinsDummyData();
}

void CollectCoinsDummyData::SetEntries(std::vector<Entry> entries) {
    _entries = std::move(entries);
    _dirty = true;
}

std::string CollectCoinsDummyData::ToString() const {
    std::string s;
    AppendTo(s);
    return s;
}

void CollectCoinsDummyData::AppendTo(std::string& out) const {
    bool first = true;
    for (const Entry& e : _entries) {
        if (!first) out += ';';
        first = false;
        Globals::AppendInt(out, e.index);
        out += ':';
        Globals::AppendEscaped(out, e.name);
        out += ':';
        out += Globals::BoolText(e.collected);
        out += ':';
        Globals::AppendInt(out, e.progress);
    }
}
