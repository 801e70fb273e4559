#pragma once
// Reading authored fields, the one way every component loads them: JsonRead(j, "name", field) assigns
// only when the key is present and of a fitting type, so a component's defaults stand for anything the
// file leaves out; JsonReadCurve reads a curve; JsonField hands over a value the component parses
// itself (a list of entries, an enum by name). A field that cannot be used is skipped with one warning
// and every other field still loads. While the scene builder loads a component (FieldLoadScope),
// warnings name the template, the object, the component and the field, and the builder warns about
// fields nobody read. Vectors are [x, y, z] arrays, colours [r, g, b(, a)] or "#rrggbb".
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

class AnimationCurve;

void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Color& c);

// The value under `key` (nullptr when absent or null), noted as read.
const nlohmann::json* JsonField(const nlohmann::json& j, const char* key);
// One warning about the field `key` of `j`: "<where>, field "key": <what>".
void JsonWarn(const nlohmann::json& j, const char* key, const std::string& what);

template <typename T>
bool JsonRead(const nlohmann::json& j, const char* key, T& out) {
    const nlohmann::json* value = JsonField(j, key);
    if (!value) return false;
    try {
        out = value->template get<T>();
        return true;
    } catch (const nlohmann::json::exception& e) {
        JsonWarn(j, key, std::string("wrong type, skipped (") + e.what() + ")");
        return false;
    }
}

// The one curve reader. Keys are [time, value] (flat tangents) or [time, value, inTangent,
// outTangent], or objects {"time", "value", "inTangent", "outTangent"}. A bad key is skipped with a
// warning; a curve with no usable key keeps the default. True when the curve was replaced.
bool JsonReadCurve(const nlohmann::json& j, const char* key, AnimationCurve& curve);

}  // namespace engine
