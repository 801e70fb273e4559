#pragma once
// Where a queued reward came from (stored values, shared with the reward queue and the save file).

enum class CelebrationRewardOrigin : int {
    None = 0,
    Chest = 1,
    SuperChest = 2,
};

