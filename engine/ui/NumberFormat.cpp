/*
 * Writes integers as text by reading the pattern into two settings, grouping and a least number of
 * digits, and then emitting the digits. Format and FormatText clear the buffer and pass through
 * Append, which only adds to it.
 */
#include "engine/ui/NumberFormat.h"

#include <algorithm>
#include <charconv>

namespace engine::ui {

namespace {

struct Shape {
    bool grouped = false;
    int minDigits = 1;
};

Shape ShapeOf(std::string_view pattern) {
    Shape s;
    if (pattern.empty()) return s;
    if (pattern == "N0" || pattern == "n0") {
        s.grouped = true;
        return s;
    }
    if (pattern[0] == 'D' || pattern[0] == 'd') {
        int n = 0;
        // The whole rest must be a number: "D4" sets 4, while "D" or "D4x" keeps the default of 1.
        const auto r = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), n);
        if (r.ec == std::errc() && r.ptr == pattern.data() + pattern.size())
            s.minDigits = std::clamp(n, 1, 19);
        return s;
    }
    int zeros = 0;
    for (char c : pattern) {
        if (c == ',') s.grouped = true;
        if (c == '0') ++zeros;
        if (c != ',' && c != '0' && c != '#') return Shape{};
    }
    // "#" has no zeros and is raised to 1; the upper limit keeps the padding inside Append's
    // buffer.
    s.minDigits = std::clamp(zeros, 1, 19);
    return s;
}

}  // namespace

void NumberFormat::Append(std::int64_t value, std::string_view pattern, std::string& out) {
    const Shape shape = ShapeOf(pattern);
    // Magnitude as unsigned, so the most negative number has one too.
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Filled from the last digit to the first. A 64-bit magnitude has at most 20 digits and
    // padding stops at 19, so 24 places are enough.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (n < shape.minDigits) digits[n++] = '0';
    if (negative) out.push_back('-');
    for (int i = n - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        // i is the number of digits still to come: 1234567 gets its commas after i = 6 and i = 3.
        if (shape.grouped && i > 0 && i % 3 == 0) out.push_back(',');
    }
}

void NumberFormat::Format(std::int64_t value, std::string_view pattern, std::string& out) {
    out.clear();
    Append(value, pattern, out);
}

// `text` must not view the characters of `out`, which is cleared before `text` is read.
void NumberFormat::FormatText(std::string_view text, std::int64_t value, std::string& out) {
    out.clear();
    const std::size_t open = text.find("{0");
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    // A '}' found after "{0" proves that text[open + 2] exists, so the order of these tests
    // matters.
    if (close == std::string_view::npos || (text[open + 2] != '}' && text[open + 2] != ':')) {
        out.append(text);
        return;
    }
    // In "x{0:D3}!" open is 1 and close is 6, so two characters from index 4 give "D3".
    const std::string_view pattern =
        text[open + 2] == ':' ? text.substr(open + 3, close - open - 3) : std::string_view();
    out.append(text.substr(0, open));
    Append(value, pattern, out);
    out.append(text.substr(close + 1));
}

}  // namespace engine::ui
