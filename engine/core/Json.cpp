#include "engine/core/Json.h"

#include <cstdio>

namespace glm {
namespace {
template <int N>
void ReadArray(const nlohmann::json& j, float* out) {
    if (!j.is_array() || int(j.size()) < N) throw nlohmann::json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &j);
    for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
}
}  // namespace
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
        const int n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
        if (n < 3) throw nlohmann::json::type_error::create(302, "colour text must be #rrggbb or #rrggbbaa", &j);
        c = Color(r / 255.f, g / 255.f, b / 255.f, n == 4 ? a / 255.f : 1.f);
        return;
    }
    if (!j.is_array() || j.size() < 3) throw nlohmann::json::type_error::create(302, "colour must be [r, g, b(, a)]", &j);
    c = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f);
}

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace engine
