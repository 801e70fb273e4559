#pragma once
// Persistent key-value store for options and small flags: integers and strings in one JSON file,
// written atomically (temp file, fsync, rename) on Save(). An unreadable file starts empty and is
// logged; it is never overwritten until the next Save.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    // Binds the store to a file and loads it. An empty path keeps the store in memory only.
    void Open(const std::string& path);
    const std::string& path() const { return _path; }

    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file if anything changed; false (and a log line) when the write failed.
    bool Save();
    bool dirty() const { return _dirty; }

private:
    std::string _path;
    std::map<std::string, std::variant<std::int64_t, std::string>> _values;
    bool _dirty = false;
};

}  // namespace engine
