/*
 * Tracks which fields of a JSON entry are read, by the address of each value. Open scopes form a
 * stack per thread, linked through _outer, so they must close in the reverse order of opening.
 * Touch records the top-level value a read belongs to, and WarnUnread later reports the fields
 * whose address was not recorded. The entry must therefore outlive the scope and keep its values
 * in place.
 */
#include "engine/core/FieldLoadScope.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
thread_local FieldLoadScope* t_current = nullptr;
}

FieldLoadScope::FieldLoadScope(const nlohmann::json& data, std::string origin, std::string objectPath,
                               std::string component)
    : _data(data),
      _origin(std::move(origin)),
      _objectPath(std::move(objectPath)),
      _component(std::move(component)),
      _outer(t_current) {
    t_current = this;
}

FieldLoadScope::~FieldLoadScope() { t_current = _outer; }

FieldLoadScope* FieldLoadScope::Current() { return t_current; }

bool FieldLoadScope::FindPath(const nlohmann::json& within, const nlohmann::json& target, std::string& path,
                              int depth) const {
    // Compares addresses, not contents, so an equal value elsewhere in the entry is not mistaken
    // for the target. This comes before the depth test, so a value at depth 7 can still match, but
    // nothing below it is searched.
    if (&within == &target) return true;
    if (depth > 6) return false;
    if (within.is_object()) {
        for (auto it = within.begin(); it != within.end(); ++it) {
            // Each branch extends its own copy, so a failed search leaves the caller's path
            // unchanged.
            std::string sub = path.empty() ? it.key() : path + "." + it.key();
            if (FindPath(*it, target, sub, depth + 1)) {
                path = std::move(sub);
                return true;
            }
        }
    } else if (within.is_array()) {
        for (std::size_t i = 0; i < within.size(); ++i) {
            std::string sub = path + "[" + std::to_string(i) + "]";
            if (FindPath(within[i], target, sub, depth + 1)) {
                path = std::move(sub);
                return true;
            }
        }
    }
    return false;
}

std::string FieldLoadScope::Touch(const nlohmann::json& parent, const char* key,
                                  const nlohmann::json* value) {
    if (&parent == &_data) {
        // An absent key has no value to record, but its name is still returned for messages.
        if (value) _touched.push_back(value);
        return key;
    }
    // A nested read: the entry's top-level field that holds `parent` counts as read.
    if (_data.is_object()) {
        for (auto it = _data.begin(); it != _data.end(); ++it) {
            std::string path = it.key();
            if (!FindPath(*it, parent, path, 0)) continue;
            // One nested read marks the whole top-level field: reading "time" from the second
            // element of "steps" records "steps" and returns "steps[1].time". Unread keys deeper
            // inside it give no warning.
            _touched.push_back(&*it);
            return path + "." + key;
        }
    }
    return key;
}

std::string FieldLoadScope::Where(const std::string& field) const {
    return "Template \"" + _origin + "\", object \"" + _objectPath + "\", component " + _component +
           ", field \"" + field + "\": ";
}

void FieldLoadScope::WarnUnread(std::initializer_list<const char*> builderKeys) const {
    if (!_data.is_object()) return;
    for (auto it = _data.begin(); it != _data.end(); ++it) {
        if (std::find(_touched.begin(), _touched.end(), &*it) != _touched.end()) continue;
        if (std::any_of(builderKeys.begin(), builderKeys.end(), [&](const char* k) { return it.key() == k; }))
            continue;
        Log::Warning(Where(it.key()) + "unknown field, skipped");
    }
}

}  // namespace engine
