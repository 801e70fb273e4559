#pragma once
// Scene-wide look: sky gradient, fog, ambient light and the global shader colours and values that
// the game sets by name. The back end reads it every frame; headless keeps it for tests.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Camera;

struct RenderSettings {
    Color skyTop{0.35f, 0.62f, 0.95f};
    Color skyBottom{0.85f, 0.93f, 1.f};
    Color fogColor{0.80f, 0.90f, 1.f};
    float fogStart = 80.f;
    float fogEnd = 420.f;
    Color ambient{0.45f, 0.45f, 0.5f};
    std::map<std::string, Color> globalColors;
    std::map<std::string, float> globalFloats;

    void SetGlobalColor(const std::string& name, const Color& c) { globalColors[name] = c; }
    Color GetGlobalColor(const std::string& name, const Color& fallback = {}) const {
        auto it = globalColors.find(name);
        return it == globalColors.end() ? fallback : it->second;
    }
    void SetGlobalFloat(const std::string& name, float v) { globalFloats[name] = v; }
    float GetGlobalFloat(const std::string& name, float fallback = 0) const {
        auto it = globalFloats.find(name);
        return it == globalFloats.end() ? fallback : it->second;
    }
};

}  // namespace engine
