#pragma once
// Reading the bracketed language files: a sequence of "[KEY] text" entries, where a text runs to the
// next entry and may span lines. A bracket written as "\[" or "\]" belongs to the text.
#include <string>
#include <string_view>

class StringUtility {
public:
    // Reads the entry that starts at or after startIndex. Returns the index from which to read the
    // next entry (the next entry's "[", or the text's length after the last one), or -1 with key and
    // value emptied when no complete key follows. The key and value are trimmed; the value's escaped
    // brackets are unescaped.
    static int GetNextKeyValuePair(std::string_view text, int startIndex, std::string& key,
                                   std::string& value);
    // Index of the first ch at or after startIndex that is not preceded by a backslash; -1 when none.
    static int NonEscapedIndexOf(std::string_view text, int startIndex, char ch);
    static std::string_view Trim(std::string_view text);
    // "\[" and "\]" become "[" and "]"; every other character stays.
    static std::string Unescape(std::string_view text);
};
