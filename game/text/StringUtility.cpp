/*
 * Cuts bracketed text into keys and values by searching for unescaped brackets.
 * GetNextKeyValuePair looks for an opening bracket, its closing one and the next opening one, and
 * its result is the start index for the following call, since nothing is kept in between.
 */
#include "game/text/StringUtility.h"

int StringUtility::NonEscapedIndexOf(std::string_view text, int startIndex, char ch) {
    if (startIndex < 0) startIndex = 0;
    for (std::size_t i = std::size_t(startIndex); i < text.size(); ++i) {
        i = text.find(ch, i);
        if (i == std::string_view::npos) return -1;
        // Just the one character before is checked, so a bracket after two backslashes still
        // counts as escaped.
        if (i == 0 || text[i - 1] != '\\') return int(i);
    }
    return -1;
}

std::string_view StringUtility::Trim(std::string_view text) {
    const char* space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string StringUtility::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the backslash alone; the bracket is appended on the next round.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '[' || text[i + 1] == ']')) continue;
        out += text[i];
    }
    return out;
}

int StringUtility::GetNextKeyValuePair(std::string_view text, int startIndex, std::string& key,
                                       std::string& value) {
    key.clear();
    value.clear();
    const int open = NonEscapedIndexOf(text, startIndex, '[');
    if (open < 0) return -1;
    const int close = NonEscapedIndexOf(text, open + 1, ']');
    if (close < 0) return -1;
    // In "[A] x [B] y" open is 0, close 2 and next 6: the value is "x" and 6 is returned.
    const int next = NonEscapedIndexOf(text, close + 1, '[');
    const std::size_t end = next < 0 ? text.size() : std::size_t(next);
    key = std::string(Trim(text.substr(std::size_t(open) + 1, std::size_t(close - open - 1))));
    value = Unescape(Trim(text.substr(std::size_t(close) + 1, end - std::size_t(close) - 1)));
    return int(end);
}
