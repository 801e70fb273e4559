#pragma once
// Reading authored fields: JsonRead(j, "name", field) assigns only when the key is present and of a
// fitting type, so a component's defaults stand for anything the file leaves out. A wrong type is
// logged with the key and skipped. Vectors are [x, y, z] arrays, colours [r, g, b(, a)] or "#rrggbb".
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace glm {
void from_json(const nlohmann::json& j, vec2& v);
void from_json(const nlohmann::json& j, vec3& v);
void from_json(const nlohmann::json& j, vec4& v);
void to_json(nlohmann::json& j, const vec3& v);
}  // namespace glm

namespace engine {

void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Color& c);

template <typename T>
bool JsonRead(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    try {
        out = it->template get<T>();
        return true;
    } catch (const nlohmann::json::exception& e) {
        Log::Warning(std::string("Field \"") + key + "\" has the wrong type: " + e.what());
        return false;
    }
}

}  // namespace engine
