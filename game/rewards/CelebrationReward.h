#pragma once
// One earned reward waiting in the profile's queue: a mystery box's contents, a character or helmet
// unlock, a new high score. A plain record, because the queue is saved with the profile and read back
// on the next start: the text form (eleven fields, each followed by ",") is the save file's, so its
// field order and names never change once shipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/common/PropType.h"
#include "game/data/Helmets.h"
#include "game/pickups/Helmet.h"

enum class CelebrationRewardOrigin : std::int32_t {
    Notset = 0,
    Chest = 1,
    SuperChest = 2,
    CharacterUnlock = 3,
    HelmetUnlock = 4,
    NewHighScore = 5,
    Award = 6,
    TopRun = 7,
    ChestMini = 8,
};

enum class CelebrationRewardType : std::int32_t {
    _notset = 0,
    coins = 1,
    powerup = 2,
    symbol = 3,
    trophy = 4,
    medal = 5,
    keys = 6,
    specialHelm = 7,
    character = 8,
    highscore = 9,
    topRun = 10,
};

std::string_view ToString(CelebrationRewardOrigin origin);
std::string_view ToString(CelebrationRewardType type);
// Exact names only; nothing for an unknown one.
std::optional<CelebrationRewardOrigin> ParseCelebrationRewardOrigin(std::string_view name);
std::optional<CelebrationRewardType> ParseCelebrationRewardType(std::string_view name);

class CelebrationReward {
public:
    ::CelebrationRewardOrigin CelebrationRewardOrigin = ::CelebrationRewardOrigin::Notset;
    CelebrationRewardType rewardType = CelebrationRewardType::_notset;
    int amount = 0;
    int characterType = 0;
    int characterThemeIndex = 0;
    Helmets::HelmType helmType = Helmets::HelmType::notset;
    Helmet::HelmAbility helmPower = Helmet::HelmAbility::None;
    PropType powerupType = PropType::_notset;
    std::int64_t Uid = 0;
    int rank = 1;
    int score = 0;

    // The saved text: the eleven fields in order, each followed by ",".
    std::string ToString() const;
    // Adds the saved text to the end of `out`.
    void AppendTo(std::string& out) const;
    // Reads the saved text. Fewer than eleven fields: a reward with every read-back default (origin
    // Notset, character 9, helmet normal, rank 1). A field that does not parse: nothing, and the
    // reason in `error`.
    static std::optional<CelebrationReward> Parse(std::string_view text, std::string* error = nullptr);
    // The defaults a record read back from the save file starts from.
    static CelebrationReward ReadDefaults();
};
