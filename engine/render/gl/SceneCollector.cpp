/*
 * Fills a RenderList from the world once per frame. Collect first reads the look, cameras and
 * light, then walks the object tree with Visit, which appends meshes and widget quads and hands
 * particle bursts to the particle pool. Animated figures are posed on the way: PoseFigure stores
 * extra matrices per object, and Visit works them into the world matrices it passes down, leaving
 * the transforms themselves unchanged. The cameras and the frustum must be ready before the walk,
 * because each mesh is tested against them as it is found.
 */
#include "engine/render/gl/SceneCollector.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/MeshBounds.h"
#include "engine/text/FontCache.h"
#include "engine/ui/UIWidget.h"

namespace engine::gl {

namespace {

// An object at or below this world height has its meshes left out; its other components and its
// children are still visited.
constexpr float kParkedBelow = -500.f;
// Kept as strings, so the look-ups each frame build none (these names are too long for the string's
// own small buffer).
const std::string kSkyTop = "_SkyGradientTopColor";
const std::string kSkyBottom = "_SkyGradientBottomColor";
const std::string kFogColor = "_FogSilhouetteColor";
const std::string kSkyOffset = "_SkyGradientOffset";

// The pose goes between rotation and scale, so a part with uneven scale turns as a rigid shape.
// Applied inside the scale, the same turn would shear it.
Matrix4 LocalMatrix(const Transform& t, const Matrix4* between) {
    Matrix4 m = glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation());
    if (between) m = m * *between;
    return glm::scale(m, t.localScale());
}

// Planes of the view frustum (inside: dot(plane, point) >= 0), from a view-projection matrix.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    // glm stores columns, so the transpose makes t[i] the i-th row. A point is inside when -w <= x
    // <= w, which gives row 3 plus row 0 and row 3 minus row 0, and likewise for y and z.
    const Matrix4 t = glm::transpose(m);
    std::array<Vector4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vector4& plane : p) {
        const float len = glm::length(Vector3(plane));
        // Unit normals make the plane test a true distance, which Visible compares with a radius.
        if (len > 0) plane /= len;
    }
    return p;
}

}  // namespace

// Tests a bounding sphere, so a mesh just outside a corner of the view may still pass. A model
// scaled by 2 on each axis has radius 3 and is dropped only when its centre lies more than 3 units
// behind some plane.
bool SceneCollector::Visible(const Matrix4& model) const {
    if (!_cull) return true;
    const Vector3 centre(model[3]);
    const float radius = BoundingRadius(model);
    for (const Vector4& plane : _frustum) {
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

void SceneCollector::PoseFigure(GameObject& root) {
    const Animation* animation = root.GetComponent<Animation>();
    if (!animation || !animation->enabled()) return;
    std::array<GameObject*, CharacterPose::kParts> parts{};
    int found = 0;
    root.VisitSubtree(true, [&](GameObject& g) {
        if (&g == &root) return true;
        if (auto part = CharacterPose::PartOf(g.name)) {
            auto& slot = parts[static_cast<size_t>(*part)];
            // The first object found for a part keeps it, and found counts distinct parts, not
            // matching names.
            if (!slot) {
                slot = &g;
                ++found;
            }
        }
        return true;
    });
    if (found < 2) return;  // not a figure: a camera rig, a prop with clips
    const CharacterPose::Pose pose = CharacterPose::Blend(*animation);
    for (int i = 0; i < CharacterPose::kParts; ++i) {
        if (GameObject* g = parts[static_cast<size_t>(i)]) {
            _posed.emplace_back(g, glm::mat4_cast(pose.parts[static_cast<size_t>(i)]));
        }
    }
    // The whole figure turns about its middle and lifts by a fraction of its height, both measured in
    // the root's own (unscaled) frame from where its parts stand.
    const Vector3 scale = root.transform().localScale();
    float height = 0;
    Vector3 middle(0);
    if (GameObject* head = parts[static_cast<size_t>(CharacterPose::Part::Head)]) {
        height = head->transform().localPosition().y * scale.y;
        middle = Vector3(0, height * 0.5f, 0);
    }
    // The body's position wins over half the head's height as the middle. Without a head, a body
    // at 0.9 gives a height of 1.8.
    if (GameObject* body = parts[static_cast<size_t>(CharacterPose::Part::Body)]) {
        middle = body->transform().localPosition() * scale;
        if (height <= 0) height = 2 * middle.y;
    }
    // Read from the right: move the middle to the origin, turn, then move it back, raised by the
    // lift.
    Matrix4 rootPose = glm::translate(Matrix4(1), Vector3(0, pose.lift * height, 0) + middle) *
                       glm::mat4_cast(pose.root) * glm::translate(Matrix4(1), -middle);
    _posed.emplace_back(&root, rootPose);
}

// The first entry wins, so an object posed by two nested figures follows the outer one, whose
// poses were stored first. Null means the object has no pose.
const Matrix4* SceneCollector::PoseOf(const GameObject* object) const {
    for (const auto& [g, m] : _posed) {
        if (g == object) return &m;
    }
    return nullptr;
}

void SceneCollector::Visit(GameObject& object, const Matrix4* parentPosed, RenderList& out) {
    if (!object.activeSelf() || object.pendingDestroy()) return;
    PoseFigure(object);
    // This points into _posed, which may grow while the children are visited, so it has to be used
    // up before the recursion below.
    const Matrix4* posed = _posed.empty() ? nullptr : PoseOf(&object);
    Matrix4 posedWorld;
    const Matrix4* world = &object.transform().localToWorldMatrix();
    // Once an ancestor is posed, the transform's own world matrix no longer fits, so the matrix is
    // rebuilt from the posed parent.
    if (parentPosed || posed) {
        const Matrix4& parent = parentPosed ? *parentPosed
                                : object.transform().parent()
                                    ? object.transform().parent()->localToWorldMatrix()
                                    : Matrix4(1);
        posedWorld = parent * LocalMatrix(object.transform(), posed);
        world = &posedWorld;
    }
    const bool parked = (*world)[3][1] <= kParkedBelow;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (c->IsTypeOf(MeshRenderer::StaticType())) {
            if (parked) continue;
            const auto& r = static_cast<const MeshRenderer&>(*c);
            MeshDraw d;
            d.mesh = r.mesh;
            // The mesh scale comes last, so it sizes the mesh without stretching the offset.
            d.model = glm::scale(glm::translate(*world, r.meshOffset), r.meshScale);
            d.color = r.color;
            d.emission = r.emission;
            d.textureOffset = r.textureOffset;
            d.unlit = r.unlit;
            if (_main && _main->Draws(object.layer, _overlayLayers) && Visible(d.model))
                out.meshes.push_back(d);
            // Model views get the mesh without the frustum test, which knows only the main camera.
            for (std::size_t v = 0; v < _overlays.size(); ++v) {
                if (!_overlays[v]->SeesLayer(object.layer)) continue;
                d.view = static_cast<std::uint8_t>(v + 1);
                out.meshes.push_back(d);
            }
        } else if (c->IsTypeOf(ParticleSystem::StaticType())) {
            auto& ps = static_cast<ParticleSystem&>(*c);
            for (const ParticleSystem::Spawn& s : ps.pending()) {
                _particles.Emit({s.position, s.count, ps.color, ps.speed, ps.lifetime, ps.size});
            }
            // Emptied once emitted, or the same bursts would fire again next frame.
            ps.pending().clear();
        } else if (c->IsTypeOf(ui::UIWidget::StaticType())) {
            // Marks where this widget's quads begin, so that clipping and numbering leave earlier
            // widgets alone.
            const size_t first = out.ui.size();
            ui::UIWidget::Context context{_width, _height, _font};
            const auto& widget = static_cast<const ui::UIWidget&>(*c);
            widget.AppendQuads(context, out.ui);
            ui::UIWidget::Rect clip;
            if (out.ui.size() > first && widget.ClipRect(context, clip))
                ui::ClipQuads(out.ui, first, clip.x0, clip.y0, clip.x1, clip.y1);
            for (size_t i = first; i < out.ui.size(); ++i) out.ui[i].order = _uiOrder++;
        }
    }
    // Null lets children of an unposed object use their transforms' own matrices. The pointer
    // stays valid because posedWorld outlives the recursion.
    const Matrix4* childParent = world == &posedWorld ? &posedWorld : nullptr;
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), childParent, out);
}

void SceneCollector::Collect(World& world, int width, int height, float dt, RenderList& out) {
    out.Clear();
    _posed.clear();
    _uiOrder = 0;
    _width = width;
    _height = height;
    if (!_font) _font = world.Service<text::FontCache>().Get(world.resources);

    // The scene's look may be set through the named global shader colours, which win over the defaults.
    const RenderSettings& rs = world.render;
    out.skyTop = rs.GetGlobalColor(kSkyTop, rs.skyTop);
    out.skyBottom = rs.GetGlobalColor(kSkyBottom, rs.skyBottom);
    out.fogColor = rs.GetGlobalColor(kFogColor, rs.fogColor);
    out.skyOffset = rs.GetGlobalFloat(kSkyOffset, 0.f);
    out.fogStart = rs.fogStart;
    out.fogEnd = rs.fogEnd;
    out.ambient = rs.ambient;

    _cull = false;
    _main = Camera::Main();
    _overlayLayers = 0;
    _overlays.clear();
    for (const Camera* c : Camera::Enabled()) {
        // MeshDraw::view is 8 bits wide and 0 is the main camera, so 250 overlays, numbered 1 to
        // 250, still fit.
        if (!c->overlay || !c->enabled() || !c->gameObject().activeInHierarchy() || _overlays.size() >= 250)
            continue;
        _overlays.push_back(c);
        _overlayLayers |= c->cullingMask;
    }
    // By depth, equal depths in the order they were enabled (an insertion sort: a few cameras, no buffer).
    for (std::size_t i = 1; i < _overlays.size(); ++i)
        for (std::size_t j = i; j > 0 && _overlays[j - 1]->uiDepth > _overlays[j]->uiDepth; --j)
            std::swap(_overlays[j - 1], _overlays[j]);
    // Follows the sorted order, so a mesh with view k belongs to models[k - 1].
    for (const Camera* c : _overlays)
        out.models.push_back({c->ViewMatrix(), c->ProjectionMatrix(), c->transform().position(), c->uiDepth});
    if (const Camera* camera = _main) {
        out.hasCamera = true;
        out.view = camera->ViewMatrix();
        out.projection = camera->ProjectionMatrix();
        out.eye = camera->transform().position();
        _frustum = FrustumPlanes(out.projection * out.view);
        _cull = true;
    }
    if (const Light* light = world.FindObjectOfType<Light>()) {
        out.lightDirection = light->direction;
        out.lightColor = light->color;
        out.lightIntensity = light->intensity;
    }

    // Ageing comes before the walk and drawing after it, so bursts emitted this frame appear at
    // once, at age 0.
    _particles.Advance(dt);
    for (GameObject* root : world.roots()) Visit(*root, nullptr, out);
    _particles.AppendDraws(out.particles);
}

}  // namespace engine::gl
