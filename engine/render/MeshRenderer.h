#pragma once
// A primitive mesh drawn with a material colour. The mesh fills the unit box of its object
// (scale gives the size); a parked object (world y <= -500) is not drawn.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer, Component)
public:
    MeshRenderer() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    enum class Mesh { Box, Cylinder, Capsule, Sphere, Quad, Cone, Wedge };
    Mesh mesh = Mesh::Box;
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 0};
    Vector2 textureOffset{0};  // the material's main-texture offset (scrolling stripes, belts)
    Vector3 meshOffset{0};     // local offset of the mesh inside the object
    Vector3 meshScale{1};      // local size of the mesh (multiplied by the object's scale)
    bool castShadow = true;
    bool unlit = false;

    void Load(const nlohmann::json& data) override;
    static bool ParseMesh(const std::string& name, Mesh& out);
};

// Camera: vertical field of view in degrees as set (the game divides its base value by the aspect).
// A camera draws the objects whose layer is in its culling mask. An overlay camera is a model layer
// for the screens: it draws its layers over the 2D layer, after the widgets below `uiDepth` and
// before the rest, so a screen can show a prize or a character above or below chosen panels; the
// main camera leaves the layers an enabled overlay camera draws to it.
class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    Camera() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    static constexpr std::uint32_t kEverything = ~0u;

    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    std::uint32_t cullingMask = kEverything;
    bool overlay = false;
    int uiDepth = 0;  // overlay cameras: widgets of a lower effective depth are drawn beneath

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }
    // Whether this camera draws an object on `layer`, given the layers the overlay cameras take.
    bool Draws(int layer, std::uint32_t overlayLayers) const {
        return SeesLayer(layer) && (overlay || !((overlayLayers >> layer) & 1u));
    }
    // The layers drawn by the enabled overlay cameras of the current world.
    static std::uint32_t OverlayLayers();
    // The enabled cameras of the current world, in the order they were enabled.
    static const std::vector<Camera*>& Enabled();
    void OnEnable() override;
    void OnDisable() override;
    float aspect() const;
    // Screen pixels (y up) and a depth in world units in front of the camera -> a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    void Load(const nlohmann::json& data) override;
    // The scene's main camera: the first enabled camera tagged "MainCamera", else the first enabled
    // (overlay cameras never are).
    static Camera* Main();
};

class Light : public Component {
    ENGINE_COMPONENT(Light, Component)
public:
    Light() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    Color color{1, 0.97f, 0.9f};
    float intensity = 1.f;
    Vector3 direction{-0.4f, -1.f, 0.5f};  // world direction the light travels
    void Load(const nlohmann::json& data) override;
};

// Simple particle effects: bursts and trails of small quads, drawn by the back end. The state
// (playing, emitted count) is kept headless too, so the game can ask and tests can check.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    ParticleSystem() {
        _wantsUpdate = true;
        _wantsLateUpdate = false;
    }
    enum class Shape { Burst, Trail };
    Shape shape = Shape::Burst;
    Color color{1, 0.9f, 0.3f, 1};
    int burstCount = 16;
    float rate = 30.f;  // trail: particles per second
    float lifetime = 0.6f;
    float speed = 4.f;
    float size = 0.25f;
    float duration = 0.5f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Emit(int count);
    bool isPlaying() const { return _playing; }
    int emittedTotal() const { return _emitted; }
    float playTime() const { return _playTime; }
    // Emissions requested since the back end last drained them (positions are world space).
    struct Spawn {
        Vector3 position;
        int count;
    };
    std::vector<Spawn>& pending() { return _pending; }

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;

private:
    bool _playing = false;
    float _playTime = 0;
    float _trailCarry = 0;
    int _emitted = 0;
    std::vector<Spawn> _pending;
    static constexpr std::size_t kMostPending = 64;  // spawns waiting for the renderer; more are dropped
};

}  // namespace engine
