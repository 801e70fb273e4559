/*
 * Converts JSON into vectors, colours and curves, and looks up fields for the loaders. The
 * from_json functions throw a type error on a bad shape, which JsonRead catches and turns into a
 * warning, while curve keys are checked up front and skipped one by one. Lookups and warnings go
 * through the current FieldLoadScope when there is one, so it learns which keys were asked for.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/FieldLoadScope.h"

namespace glm {
namespace {
// Writes through a pointer to the first member, so it relies on the vector's floats lying next to
// each other. Elements beyond N are ignored.
template <int N>
void ReadArray(const nlohmann::json& j, float* out) {
    if (!j.is_array() || int(j.size()) < N)
        throw nlohmann::json::type_error::create(
            302, "expected an array of " + std::to_string(N) + " numbers", &j);
    for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
}
}  // namespace
// These overloads sit in namespace glm so that argument-dependent lookup finds them when the
// library converts to a glm type.
void from_json(const nlohmann::json& j, vec2& v) { ReadArray<2>(j, &v.x); }
void from_json(const nlohmann::json& j, vec3& v) { ReadArray<3>(j, &v.x); }
void from_json(const nlohmann::json& j, vec4& v) { ReadArray<4>(j, &v.x); }
void to_json(nlohmann::json& j, const vec3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace glm

namespace engine {

void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 255, g = 255, b = 255, a = 255;
        // The count of converted fields tells the forms apart: "#ff8000" yields 3, so alpha is 1
        // and the colour is (1, 128/255, 0).
        const int n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
        if (n < 3)
            throw nlohmann::json::type_error::create(302, "colour text must be #rrggbb or #rrggbbaa", &j);
        c = Color(r / 255.f, g / 255.f, b / 255.f, n == 4 ? a / 255.f : 1.f);
        return;
    }
    if (!j.is_array() || j.size() < 3)
        throw nlohmann::json::type_error::create(302, "colour must be [r, g, b(, a)]", &j);
    c = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
              j.size() > 3 ? j[3].get<float>() : 1.f);
}

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }

const nlohmann::json* JsonField(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    const nlohmann::json* value = it == j.end() ? nullptr : &*it;
    // Touch comes before the null test, so a key that is absent or null is still noted as asked
    // for.
    if (FieldLoadScope* scope = FieldLoadScope::Current()) scope->Touch(j, key, value);
    return value && !value->is_null() ? value : nullptr;
}

void JsonWarn(const nlohmann::json& j, const char* key, const std::string& what) {
    if (FieldLoadScope* scope = FieldLoadScope::Current())
        Log::Warning(scope->Where(scope->Touch(j, key, nullptr)) + what);
    else
        Log::Warning(std::string("Field \"") + key + "\": " + what);
}

namespace {
bool Finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// One key of a curve: [t, v], [t, v, in, out] or {time, value, inTangent, outTangent}.
bool ReadCurveKey(const nlohmann::json& k, AnimationCurve& curve) {
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
        // Checking each element first keeps get from throwing, so one bad key costs only itself
        // and not the whole curve.
        for (const auto& n : k)
            if (!Finite(n)) return false;
        const float in = k.size() == 4 ? k[2].get<float>() : 0.f;
        const float out = k.size() == 4 ? k[3].get<float>() : 0.f;
        curve.AddKey(k[0].get<float>(), k[1].get<float>(), in, out);
        return true;
    }
    if (k.is_object()) {
        // ok only ever goes from true to false across the four calls. A missing tangent falls back
        // to 0, but a missing time or value, or a present field that is not a finite number,
        // rejects the key.
        auto number = [&](const char* name, float fallback, bool required, bool& ok) {
            auto it = k.find(name);
            if (it == k.end()) {
                ok = ok && !required;
                return fallback;
            }
            ok = ok && Finite(*it);
            return ok ? it->get<float>() : fallback;
        };
        bool ok = true;
        const float t = number("time", 0, true, ok), v = number("value", 0, true, ok);
        const float in = number("inTangent", 0, false, ok), out = number("outTangent", 0, false, ok);
        if (!ok) return false;
        curve.AddKey(t, v, in, out);
        return true;
    }
    return false;
}
}  // namespace

bool JsonReadCurve(const nlohmann::json& j, const char* key, AnimationCurve& curve) {
    const nlohmann::json* keys = JsonField(j, key);
    if (!keys) return false;
    if (!keys->is_array()) {
        JsonWarn(j, key, "not a list of curve keys, skipped");
        return false;
    }
    // Read into a fresh curve so the caller's default survives when no key is usable. With [[0,
    // 1], ["x", 2]] key 1 is warned about and the curve is replaced by key 0 alone.
    AnimationCurve read;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        if (ReadCurveKey((*keys)[i], read)) continue;
        JsonWarn(j, key,
                 "curve key " + std::to_string(i) + " " + (*keys)[i].dump() +
                     " is not [time, value] or [time, value, inTangent, outTangent], skipped");
    }
    if (read.length() == 0) return false;
    curve = std::move(read);
    return true;
}

}  // namespace engine
