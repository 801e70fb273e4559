#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiQuad.h"

namespace engine::gl {

// Everything one frame draws, gathered from the scene before any GL call: the
// collector walks the objects, the renderer only draws this list. Keeping the
// two apart lets the walk (what is visible, posed, parked) be checked without
// a GL context, and the lists are reused frame to frame so they stop
// allocating once they have grown to the scene's size.
struct MeshDraw {
    MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Box;
    Matrix4 model{1};
    Color color;
    Color emission{0, 0, 0, 0};
    Vector2 textureOffset{0};
    bool unlit = false;
    std::uint8_t view = 0;  // 0: the main camera; k: the k-th model view
};

// A model layer: an overlay camera's view, drawn over the 2D widgets below `uiDepth`.
struct ModelView {
    Matrix4 view{1};
    Matrix4 projection{1};
    Vector3 eye{0};
    int uiDepth = 0;
};

struct ParticleDraw {
    Vector3 position{0};
    float size = 0.2f;
    Color color;
};

using UiDraw = ui::UiQuad;

struct RenderList {
    Matrix4 view{1};
    Matrix4 projection{1};
    Vector3 eye{0};
    bool hasCamera = false;
    Color skyTop, skyBottom, fogColor, ambient;
    float fogStart = 80.f, fogEnd = 420.f;
    float skyOffset = 0.f;  // raises the sky gradient's base above the horizon (direction height)
    Vector3 lightDirection{-0.4f, -1.f, 0.5f};
    Color lightColor{1, 1, 1};
    float lightIntensity = 1.f;

    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<UiDraw> ui;
    std::vector<ModelView> models;  // in the order of their uiDepth

    void Clear() {
        meshes.clear();
        particles.clear();
        ui.clear();
        models.clear();
        hasCamera = false;
    }
};

}  // namespace engine::gl
