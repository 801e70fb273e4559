#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/CharacterPose.h"
#include "engine/render/gl/ParticleField.h"
#include "engine/render/gl/RenderList.h"

namespace engine {
class Camera;
class GameObject;
class World;
namespace text {
class Font;
}
}  // namespace engine

namespace engine::gl {

// Walks the scene once a frame and writes what is to be drawn into a
// RenderList: the main camera, the light and the scene's sky and fog (the
// global colours "_SkyGradientTopColor", "_SkyGradientBottomColor",
// "_FogSilhouetteColor" and the value "_SkyGradientOffset" when set), every
// enabled MeshRenderer of an active object (not parked below y = -500, not
// outside the view), the particles effects have emitted, and the quads of
// every shown UI widget. Articulated figures (an Animation with named body
// parts) are drawn in the pose of their playing clips; the pose bends only the
// drawn matrices, never the objects' transforms, so the game's state is the
// same with or without a window.
class SceneCollector {
public:
    // `dt` advances the particles (real seconds).
    void Collect(World& world, int width, int height, float dt, RenderList& out);
    const text::Font* font() const { return _font; }
    const ParticleField& particles() const { return _particles; }

private:
    void Visit(GameObject& object, const Matrix4* parentPosed, RenderList& out);
    void PoseFigure(GameObject& root);
    bool Visible(const Matrix4& model) const;

    ParticleField _particles;
    const text::Font* _font = nullptr;
    const Matrix4* PoseOf(const GameObject* object) const;

    // Extra local matrix (between rotation and scale) of each posed object this frame. A short list
    // kept from frame to frame, so posing allocates nothing once it has grown.
    std::vector<std::pair<const GameObject*, Matrix4>> _posed;
    std::array<Vector4, 6> _frustum{};
    bool _cull = false;
    const Camera* _main = nullptr;
    std::uint32_t _overlayLayers = 0;
    std::vector<const Camera*> _overlays;  // in the order of the model views
    std::uint32_t _uiOrder = 0;
    int _width = 0, _height = 0;
};

}  // namespace engine::gl
