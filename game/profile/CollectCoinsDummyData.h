#pragma once
// The list of placeholder friends shown where the friends' coin collection would be. Nothing in the
// game reads it back but the save file, yet it is kept and saved like the rest of the profile so a
// profile written by this version loses nothing. An empty saved text gives the built-in list.
#include <string>
#include <string_view>
#include <vector>

class CollectCoinsDummyData {
public:
    struct Entry {
        int index = 0;
        std::string name;
        bool collected = false;
        int progress = 0;
        bool operator==(const Entry&) const = default;
    };

    // The built-in list of 14 placeholder friends.
    CollectCoinsDummyData();
    // Reads the saved text; parsing stops at the first entry that is not four ":"-separated parts,
    // with a logged error. An empty text, or one with no entry that can be read, gives the built-in
    // list: an empty list is written as an empty text, so it could not be read back as itself.
    explicit CollectCoinsDummyData(std::string_view text);

    const std::vector<Entry>& entries() const { return _entries; }
    void SetEntries(std::vector<Entry> entries);
    std::string ToString() const;
    // Adds the saved text to the end of `out`.
    void AppendTo(std::string& out) const;
    bool IsDirty() const { return _dirty; }
    void ClearDirty() { _dirty = false; }

private:
    std::vector<Entry> _entries;
    bool _dirty = false;
};
