#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/RenderList.h"

namespace engine::text {
class Font;
}

namespace engine::gl {

// Draws a RenderList with OpenGL 3.3 core: the primitive meshes, one instanced
// call per shape, lit by one directional light plus ambient and fogged towards
// the fog colour, a sky gradient behind them (drawn after the opaque meshes, on
// the pixels they left free), camera-facing particle quads, then the 2D layer
// (coloured quads, text from the font atlas and images) sorted by draw depth,
// in one batch per kind of fill and image; the model views of overlay cameras are drawn in
// between, each over the widgets beneath its depth and under the rest. Shader bodies avoid anything outside
// GLSL ES 3.00 so the phone build only swaps the version line. GL types stay out of this header.
class GlRenderer {
public:
    static constexpr float kMinRenderScale = 0.5f;

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context; false with a reason when shaders do not build.
    bool Init(std::string* error);
    // Frees the GL objects; call while the context is still current (before closing the window).
    void Release();
    // Uploads (or replaces) the single-channel text atlas.
    void SetFontAtlas(const std::vector<unsigned char>& pixels, int size);
    // Draws text from `font`'s atlas, uploading it only when the font differs from the last one.
    void UseFont(const text::Font* font);
    // Draws the 3D scene at `scale` (kMinRenderScale to 1; outside it is clamped) times the
    // resolution that Render is given, scaled up; the 2D layer and the model views stay at full
    // resolution. 1, the default, draws everything straight into the window.
    void SetRenderScale(float scale);
    void Render(const RenderList& list, int width, int height);
    // The framebuffer as RGBA rows, top row first.
    bool ReadPixels(int width, int height, std::vector<unsigned char>& rgba) const;

    // Shader sources without their version line (for the phone build and tests).
    static const char* MeshVertexSource();
    static const char* MeshFragmentSource();

private:
    // The sky gradient over the `width` x `height` viewport, where it can differ from the clear colour.
    void DrawSky(const RenderList& list, const Matrix4& viewProjection, int width, int height);
    // Sorts one view's meshes into shape batches and uploads their instances (with `fog`, those
    // wholly beyond the fog's end go to the fog-colour program).
    void PrepareMeshes(const RenderList& list, int view, const Vector3& eye, bool fog);
    // The opaque batches (preparing them first) or the see-through ones of one view.
    void DrawMeshes(const RenderList& list, int view, const Matrix4& viewProjection, const Vector3& eye,
                    bool fog, bool opaque);
    // Draws the sorted 2D quads [from, to) over what is already drawn.
    void DrawUi(std::size_t from, std::size_t to, int width, int height);

    struct State;
    std::unique_ptr<State> _s;
    float _renderScale = 1.0f;
};

}  // namespace engine::gl
