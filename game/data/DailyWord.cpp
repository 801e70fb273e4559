#include "game/data/DailyWord.h"

#include <chrono>

#include "engine/core/World.h"
#include "game/profile/PlayerInfo.h"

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
    PlayerInfo::Instance().SetDailyWord(word.substr(0, 32));
}

const std::string& DailyWord::dailyWord() const { return PlayerInfo::Instance().dailyWord(); }

std::uint32_t DailyWord::dailyWordUnlockedMask() const { return PlayerInfo::Instance().dailyWordUnlockedMask(); }

char16_t DailyWord::GetNewDailyLetter() {
    EnsureWord();
    const std::string& word = dailyWord();
    const std::uint32_t mask = dailyWordUnlockedMask();
    for (std::size_t i = 0; i < word.size(); ++i)
        if (!(mask & (1u << i))) return char16_t(static_cast<unsigned char>(word[i]));
    return 0;
}

bool DailyWord::PickedupLetter(char16_t letter) {
    EnsureWord();
    PlayerInfo& profile = PlayerInfo::Instance();
    const std::string& word = profile.dailyWord();
    const std::uint32_t mask = profile.dailyWordUnlockedMask();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (mask & (1u << i)) continue;
        if (char16_t(static_cast<unsigned char>(word[i])) != letter) continue;
        profile.SetDailyWordUnlockedMask(mask | 1u << i);
        profile.OnPickedUpLetter.Invoke();
        return true;
    }
    return false;
}

bool DailyWord::isDailyWordComplete() const {
    const std::string& word = dailyWord();
    const std::uint32_t mask = dailyWordUnlockedMask();
    if (word.empty()) return false;
    const std::uint32_t all = word.size() >= 32 ? 0xffffffffu : (1u << word.size()) - 1;
    return mask == all;
}

