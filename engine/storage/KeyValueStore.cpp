/*
 * Keeps the options in a map and moves them to and from one JSON object. Open replaces the whole
 * map, unsaved changes included; setting and deleting touch memory only and record a change in
 * `_dirty`. Save writes only when that flag is set, and clears it only after the write succeeded,
 * so a failed Save can be tried again.
 */
#include "engine/storage/KeyValueStore.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

void KeyValueStore::Open(const std::string& path) {
    _path = path;
    _values.clear();
    _dirty = false;
    if (path.empty()) return;
    std::ifstream in(path);
    if (!in) return;  // a first start: nothing stored yet
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        const auto j = nlohmann::json::parse(ss.str());
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Values of other kinds (true, 1.5, null, nested ones) are not loaded, so the next
            // Save that writes drops them from the file.
            if (it->is_number_integer())
                _values[it.key()] = it->get<std::int64_t>();
            else if (it->is_string())
                _values[it.key()] = it->get<std::string>();
        }
    } catch (const nlohmann::json::exception&) {
        Log::Warning("The options file is unreadable and was ignored: \"" + path + "\"");
    }
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    // A value of the other type counts as missing: a key holding the string "7" gives the default,
    // not 7.
    if (it == _values.end() || !std::holds_alternative<std::int64_t>(it->second)) return defaultValue;
    return int(std::get<std::int64_t>(it->second));
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    _values[key] = std::int64_t(value);
    _dirty = true;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    _dirty = true;
}

// Or-ed in, so deleting a missing key neither marks a change nor hides an earlier one.
void KeyValueStore::DeleteKey(const std::string& key) { _dirty |= _values.erase(key) != 0; }

void KeyValueStore::DeleteAll() {
    _dirty |= !_values.empty();
    _values.clear();
}

bool KeyValueStore::Save() {
    if (!_dirty || _path.empty()) return true;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : _values) {
        if (std::holds_alternative<std::int64_t>(v))
            j[k] = std::get<std::int64_t>(v);
        else
            j[k] = std::get<std::string>(v);
    }
    const std::string text = j.dump(1);
    std::error_code ec;
    // WriteFileAtomic needs the folder to exist. An error here is not checked, as a folder that is
    // still missing makes the write fail.
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    if (!WriteFileAtomic(_path, text.data(), text.size())) return false;
    _dirty = false;
    return true;
}

}  // namespace engine
