#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui {

// Whole numbers as labels show them, written into a caller's buffer (cleared
// first, its capacity kept) so a label that counts up every frame does not
// allocate. Patterns:
//   "#,###0", "#,##0", "N0"  digits grouped by threes with ','   1234567 -> "1,234,567"
//   "0000", "D4"             zero-padded to at least 4 digits    42 -> "0042"
//   "", "0", "#", "D"        plain digits
// An unknown pattern writes the plain digits.
class NumberFormat {
public:
    static void Format(std::int64_t value, std::string_view pattern, std::string& out);
    // Replaces the first "{0}" or "{0:pattern}" in `text` by the formatted value ("x{0}" -> "x5");
    // text without a placeholder is copied as it is.
    static void FormatText(std::string_view text, std::int64_t value, std::string& out);
    // Appends the formatted value to `out`.
    static void Append(std::int64_t value, std::string_view pattern, std::string& out);
};

}  // namespace engine::ui
