/*
 * Gives each slide-in kind a readable name by looking it up in a table indexed by the enum's
 * value.
 */
#include "game/ui/SlideIn.h"

#include <array>

std::string_view ToString(SlideInType type) {
    // The order must match the enum's values, 0 to 11; a new kind needs its name at the same
    // position and a larger array size.
    static constexpr std::array<std::string_view, 12> kNames{"TopRunTip",
                                                             "Task",
                                                             "TaskSet",
                                                             "Letters",
                                                             "LettersCompleteChest",
                                                             "LettersCompleteCoins",
                                                             "Unlock",
                                                             "ErrorMessage",
                                                             "ItemHunt",
                                                             "OfferWall",
                                                             "Brag",
                                                             "BundlesPack"};
    // A value outside the table, such as -1 or 12, yields "?" instead of reading past the array;
    // 11 gives "BundlesPack".
    const int i = int(type);
    return i >= 0 && i < int(kNames.size()) ? kNames[std::size_t(i)] : std::string_view("?");
}
