#include "game/data/DailyWord.h"

#include <chrono>

#include "engine/core/World.h"

namespace {
const char* const kWords[] = {"RAIL", "TRAIN", "COINS", "JUMP", "TRACK", "GUARD", "SPRAY"};
}

DailyWord& DailyWord::Instance() { return engine::World::Current().Service<DailyWord>(); }

void DailyWord::EnsureWord() {
    if (_initialised) return;
    const auto days = std::chrono::duration_cast<std::chrono::hours>(
                          engine::World::Current().clock.UtcNow().time_since_epoch())
                          .count() / 24;
    const std::size_t n = sizeof(kWords) / sizeof(kWords[0]);
    InitDailyWord(kWords[std::size_t(days % long(n) + long(n)) % n]);
}

void DailyWord::InitDailyWord(const std::string& word) {
    _initialised = true;
    if (word == _word) return;
    _word = word.substr(0, 32);
    _mask = 0;
}

char16_t DailyWord::GetNewDailyLetter() {
    EnsureWord();
    for (std::size_t i = 0; i < _word.size(); ++i)
        if (!(_mask & (1u << i))) return char16_t(static_cast<unsigned char>(_word[i]));
    return 0;
}

bool DailyWord::PickedupLetter(char16_t letter) {
    EnsureWord();
    for (std::size_t i = 0; i < _word.size(); ++i) {
        if (_mask & (1u << i)) continue;
        if (char16_t(static_cast<unsigned char>(_word[i])) != letter) continue;
        _mask |= 1u << i;
        return true;
    }
    return false;
}

bool DailyWord::isDailyWordComplete() const {
    if (_word.empty()) return false;
    const std::uint32_t all = _word.size() >= 32 ? 0xffffffffu : (1u << _word.size()) - 1;
    return _mask == all;
}

