#pragma once
// Stand-in for the daily word: the word of the day and which of its letters the player has
// collected. The word and the letter mask live in the profile (so they are saved); this keeps the
// pickup's rules until the daily word and its rewards arrive. The word is drawn from a short list by
// the UTC day, so every run of a day agrees.
#include <cstdint>
#include <string>


class DailyWord {
public:
    static DailyWord& Instance();

    // Sets today's word; a different word clears the collected letters.
    void InitDailyWord(const std::string& word);
    // The first letter not yet collected, or 0 when the word is complete (or there is none).
    char16_t GetNewDailyLetter();
    // Marks the first open position holding the letter; a letter that fits no open position changes
    // nothing. Returns true when a position was marked.
    bool PickedupLetter(char16_t letter);
    bool isDailyWordComplete() const;

    const std::string& dailyWord() const;
    std::uint32_t dailyWordUnlockedMask() const;

private:
    void EnsureWord();
    bool _initialised = false;
};
