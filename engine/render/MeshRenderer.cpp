/*
 * Loads mesh, camera, light and particle settings from JSON and adds the behaviour that needs the
 * world. Cameras join and leave a list kept as a service of the world as they are switched, and
 * the main camera and the overlay layers are found by walking it. Particle effects advance on the
 * world's clock and only queue spawns, a position and a count each; nothing is drawn here.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

// On an unknown name `out` is left alone, so Load keeps the mesh the component already had.
bool MeshRenderer::ParseMesh(const std::string& name, Mesh& out) {
    static const std::pair<const char*, Mesh> names[] = {
        {"box", Mesh::Box},       {"cylinder", Mesh::Cylinder}, {"capsule", Mesh::Capsule},
        {"sphere", Mesh::Sphere}, {"quad", Mesh::Quad},         {"cone", Mesh::Cone},
        {"wedge", Mesh::Wedge}};
    std::string lower = name;
    for (char& ch : lower) ch = char(std::tolower((unsigned char)ch));
    for (auto& [n, m] : names)
        if (lower == n) {
            out = m;
            return true;
        }
    return false;
}

void MeshRenderer::Load(const nlohmann::json& d) {
    std::string m;
    if (JsonRead(d, "mesh", m) && !ParseMesh(m, mesh)) Log::Warning("Unknown mesh \"" + m + "\"");
    JsonRead(d, "color", color);
    JsonRead(d, "emission", emission);
    JsonRead(d, "textureOffset", textureOffset);
    JsonRead(d, "meshOffset", meshOffset);
    JsonRead(d, "meshScale", meshScale);
    JsonRead(d, "castShadow", castShadow);
    JsonRead(d, "unlit", unlit);
}

float Camera::aspect() const { return world().input.aspect(); }

Matrix4 Camera::ViewMatrix() const {
    const Vector3 p = transform().position();
    return glm::lookAtLH(p, p + transform().forward(), transform().up());
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// screen.z is depth along the camera's forward axis, not distance along the ray. With a 60 degree
// field of view (tanHalf about 0.577) and aspect 2, the right edge at mid height and depth 10
// gives the local point (11.55, 0, 10).
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Input& in = world().input;
    const float w = float(std::max(in.screenWidth, 1)), h = float(std::max(in.screenHeight, 1));
    const float ndcX = screen.x / w * 2 - 1, ndcY = screen.y / h * 2 - 1;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vector3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    const Input& in = world().input;
    const Vector3 local = glm::inverse(transform().rotation()) * (p - transform().position());
    // At or behind the eye plane the division below would blow up or mirror the point, so callers
    // must check z before using x and y.
    if (local.z <= 1e-6f) return Vector3(0, 0, local.z);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = local.x / (local.z * tanHalf * aspect()), ndcY = local.y / (local.z * tanHalf);
    return Vector3((ndcX + 1) * 0.5f * in.screenWidth, (ndcY + 1) * 0.5f * in.screenHeight, local.z);
}

namespace {

// The enabled cameras of a world, kept as they are switched so finding the main one each frame
// walks a short list and allocates nothing.
struct CameraList {
    std::vector<Camera*> enabled;
};

}  // namespace

void Camera::OnEnable() {
    auto& list = world().Service<CameraList>().enabled;
    // The search keeps one entry per camera, and appending keeps the order of enabling that Main
    // relies on.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    if (auto* list = world().ServiceIfExists<CameraList>()) std::erase(list->enabled, this);
}

// This is the live list, not a copy: switching a camera on or off while walking it changes the
// vector under the loop.
const std::vector<Camera*>& Camera::Enabled() { return World::Current().Service<CameraList>().enabled; }

// An overlay camera left with the default mask claims all 32 layers, and Draws then refuses every
// object to the main camera.
std::uint32_t Camera::OverlayLayers() {
    std::uint32_t layers = 0;
    for (const Camera* c : Enabled())
        if (c->overlay && c->enabled()) layers |= c->cullingMask;
    return layers;
}

void Camera::Load(const nlohmann::json& d) {
    JsonRead(d, "fieldOfView", fieldOfView);
    JsonRead(d, "nearClipPlane", nearClipPlane);
    JsonRead(d, "farClipPlane", farClipPlane);
    JsonRead(d, "overlay", overlay);
    JsonRead(d, "uiDepth", uiDepth);
    // The mask as layer names: ["3DGUI", "CELEBRATION"].
    std::vector<std::string> layers;
    if (JsonRead(d, "cullingMask", layers)) {
        // Cleared only once a list was read, so otherwise the mask stays as it was; a list of
        // unknown names alone leaves 0. Layers 3 and 5 give 8 + 32 = 40.
        cullingMask = 0;
        for (const std::string& name : layers) {
            const int layer = World::Current().physics.NameToLayer(name);
            if (layer < 0)
                Log::Warning("Camera culling mask: unknown layer \"" + name + "\"");
            else
                cullingMask |= 1u << layer;
        }
    }
}

// A tagged camera ends the search at once; the first untagged one is remembered in case no tag
// turns up. Null when no camera qualifies.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->enabled() || c->overlay || !c->gameObject().activeInHierarchy()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Light::Load(const nlohmann::json& d) {
    JsonRead(d, "color", color);
    JsonRead(d, "intensity", intensity);
    JsonRead(d, "direction", direction);
}

void ParticleSystem::Play() {
    _playing = true;
    _playTime = 0;
    _trailCarry = 0;
    if (shape == Shape::Burst) Emit(burstCount);
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Counted before the queue's limit is checked, so emittedTotal includes spawns dropped when 64
    // are already waiting.
    _emitted += count;
    if (_pending.size() < kMostPending) _pending.push_back({transform().position(), count});
}

void ParticleSystem::Awake() {
    _pending.reserve(kMostPending);  // emitting in play then needs no heap
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!_playing) return;
    const float dt = world().clock.deltaTime;
    _playTime += dt;
    if (shape == Shape::Trail) {
        // The fraction left over is carried so slow rates still emit: 30 per second at 1/60 s adds
        // 0.5 a frame, so n goes 0, 1, 0, 1.
        _trailCarry += rate * dt;
        const int n = int(_trailCarry);
        _trailCarry -= float(n);
        Emit(n);
    }
    if (!loop && _playTime >= duration) _playing = false;
}

void ParticleSystem::Load(const nlohmann::json& d) {
    std::string s;
    if (JsonRead(d, "shape", s)) shape = (s == "trail") ? Shape::Trail : Shape::Burst;
    JsonRead(d, "color", color);
    JsonRead(d, "burstCount", burstCount);
    JsonRead(d, "rate", rate);
    JsonRead(d, "lifetime", lifetime);
    JsonRead(d, "speed", speed);
    JsonRead(d, "size", size);
    JsonRead(d, "duration", duration);
    JsonRead(d, "loop", loop);
    JsonRead(d, "playOnAwake", playOnAwake);
}

ENGINE_REGISTER_COMPONENT(MeshRenderer);
ENGINE_REGISTER_COMPONENT(Camera);
ENGINE_REGISTER_COMPONENT(Light);
ENGINE_REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
