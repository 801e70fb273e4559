#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/render/gl/MeshBounds.h"
#include "engine/render/gl/Primitives.h"
#include "engine/render/gl/SkyRows.h"
#include "engine/text/Font.h"
#include "engine/ui/TextureCache.h"

namespace engine::gl {

namespace {

#ifdef LANEWAY_GLES
constexpr const char* kVersion = "#version 300 es\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

// One instanced draw per shape: the model matrix, normal matrix and material of each mesh come from
// a per-instance buffer written once a frame, so a frame costs a few draw calls however many meshes
// it shows. Built three times: FLAT_SHADED for the shapes made of flat faces (box, quad, wedge),
// whose light is the same across each face and so is worked out once per corner instead of per
// pixel; without it for the curved ones, lit per pixel; and FOG_ONLY for meshes lying wholly beyond
// the distance where the fog is complete, which would come out in the fog colour whatever their
// light, so they are drawn in it straight away. Whatever is the same over a whole mesh (its colour
// share left after emission, what emission adds) is worked out per corner, so a pixel only adds the
// light, the checker and the fog.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;
layout(location = 12) in vec4 iTexture;
uniform mat4 uViewProjection;
flat out float vAlpha;
#ifndef FOG_ONLY
uniform vec3 uEye;
out vec3 vToEye;
flat out vec3 vLit;   // the colour the light falls on (all of it for flat faces: already lit)
flat out vec3 vBase;  // what the light does not touch: the unlit share and the emission
#ifdef FLAT_SHADED
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vUv;
flat out float vBands;
#else
out vec3 vNormal;
#endif
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vAlpha = iColor.a;
#ifndef FOG_ONLY
    vToEye = uEye - world.xyz;
    vec3 normal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vLit = iColor.rgb * (1.0 - iEmission.a);
    vBase = iColor.rgb * iEmission.a + iEmission.rgb;
#ifdef FLAT_SHADED
    vec3 n = normalize(normal);
    if (dot(n, vToEye) < 0.0) n = -n;
    vLit *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    vUv = aUv + iTexture.xy;
    vBands = iTexture.z;
#else
    vNormal = normal;
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
precision highp float;
flat in float vAlpha;
uniform vec3 uFogColor;
#ifndef FOG_ONLY
in vec3 vToEye;
flat in vec3 vLit;
flat in vec3 vBase;
#ifdef FLAT_SHADED
in vec2 vUv;
flat in float vBands;
#else
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
uniform vec2 uFogRange;  // fog = distance * x - y, clamped: x = 1 / (end - start), y = start * x
#endif
out vec4 fragColor;
void main() {
#ifdef FOG_ONLY
    fragColor = vec4(uFogColor, vAlpha);
#else
#ifdef FLAT_SHADED
    // A faint checker standing for the shape's texture: the main-texture offset scrolls it.
    vec2 cell = step(vec2(0.5), fract(vUv * 2.0));
    vec3 rgb = vLit * (1.0 - vBands * abs(cell.x - cell.y)) + vBase;
#else
    vec3 n = normalize(vNormal);
    if (dot(n, vToEye) < 0.0) n = -n;
    vec3 rgb = vLit * (uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0)) + vBase;
#endif
    float fog = clamp(length(vToEye) * uFogRange.x - uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), vAlpha);
#endif
}
)";

// The sky's colour depends only on how high the view ray through a pixel points. The ray from the
// near to the far plane is linear across the screen for any projection, so it is worked out at the
// three corners and interpolated (exactly: every corner has w = 1); a pixel only normalises it.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where no mesh stands
}
)";

const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uHasCamera;
uniform float uSkyOffset;
out vec4 fragColor;
void main() {
    float t;
    if (uHasCamera > 0.5) {
        float up = vRay.y * inversesqrt(dot(vRay, vRay));
        t = clamp((up + 0.02 - uSkyOffset) / 0.32, 0.0, 1.0);
    } else {
        t = clamp(vNdc.y * 0.5 + 0.5, 0.0, 1.0);
    }
    fragColor = vec4(mix(uSkyBottom, uSkyTop, pow(t, 0.7)), 1.0);
}
)";

// The 3D scene drawn below the window's resolution, stretched over the window (a blit would do, but
// not into the multisampled framebuffer a browser gives).
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The 2D layer, built once for each kind of fill (UI_TEXT: the colour's alpha times the font atlas;
// UI_IMAGE: the colour times the image; neither: the colour alone), so a pixel fetches only the
// texture it shows: a software rasteriser would run both branches of a shared program.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if defined(UI_IMAGE)
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);
#elif defined(UI_TEXT)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#else
    fragColor = vColor;
#endif
}
)";

GLuint Compile(GLenum type, const char* defines, const char* body, std::string* error) {
    const GLuint s = glCreateShader(type);
    const char* parts[3] = {kVersion, defines, body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("shader does not compile: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, std::string* error, const char* defines = "") {
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("shader program does not link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

PrimitiveShape ShapeOf(MeshRenderer::Mesh m) {
    switch (m) {
        case MeshRenderer::Mesh::Box: return PrimitiveShape::Box;
        case MeshRenderer::Mesh::Cylinder: return PrimitiveShape::Cylinder;
        case MeshRenderer::Mesh::Capsule: return PrimitiveShape::Capsule;
        case MeshRenderer::Mesh::Sphere: return PrimitiveShape::Sphere;
        case MeshRenderer::Mesh::Quad: return PrimitiveShape::Quad;
        case MeshRenderer::Mesh::Cone: return PrimitiveShape::Cone;
        case MeshRenderer::Mesh::Wedge: return PrimitiveShape::Wedge;
    }
    return PrimitiveShape::Box;
}

constexpr int kShapeCount = 7;
constexpr GLuint kFirstInstanceAttribute = 3, kLastInstanceAttribute = 12;

struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
};

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

// What one mesh gives its instanced draw (the attributes at locations 3..12).
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[4];  // rgb, and 1 for unlit
    float texture[4];   // texture offset, checker strength, unused
};

// The mesh programs.
enum MeshProgram { kCurved, kFlat, kFogOnly, kMeshPrograms };

// A stretch of the frame's instances of one shape, drawn with one call of one program.
struct MeshBatch {
    int shape = 0;
    int program = kCurved;
    bool mirrored = false;  // a negative scale: its triangles wind the other way
    GLsizei first = 0;
    GLsizei count = 0;
};

// A mesh waiting for its place in the frame's instance buffer.
struct MeshItem {
    int shape = 0;
    int program = kCurved;
    bool mirrored = false;
    float distance = 0;  // squared, from the eye
    const MeshDraw* draw = nullptr;
};

// Shapes made of flat faces only: one normal per face.
bool FlatFaced(int shape) {
    const auto p = static_cast<PrimitiveShape>(shape);
    return p == PrimitiveShape::Box || p == PrimitiveShape::Quad || p == PrimitiveShape::Wedge;
}

// The shape's triangles turned so each winds anticlockwise seen from the side its normals face (the
// outside of a closed shape), so the faces turned away can be culled.
std::vector<Vertex> FacingOut(std::vector<Vertex> v) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector3 a(v[i].px, v[i].py, v[i].pz), b(v[i + 1].px, v[i + 1].py, v[i + 1].pz),
            c(v[i + 2].px, v[i + 2].py, v[i + 2].pz);
        const Vector3 n(v[i].nx + v[i + 1].nx + v[i + 2].nx, v[i].ny + v[i + 1].ny + v[i + 2].ny,
                        v[i].nz + v[i + 1].nz + v[i + 2].nz);
        if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(v[i + 1], v[i + 2]);
    }
    return v;
}

// Closed shapes: from outside only their front faces can be seen, so the others are culled. A quad
// is seen from both sides.
bool Closed(int shape) { return static_cast<PrimitiveShape>(shape) != PrimitiveShape::Quad; }

// Points the instance attributes of the bound shape at the instances from `first` on.
void PointInstances(GLuint buffer, GLsizei first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto at = [first](std::size_t offset) {
        return reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(MeshInstance) + offset);
    };
    constexpr GLsizei stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normal) + c * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emission)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, texture)));
}

// The 2D layer's programs, one per kind of fill.
enum UiProgram { kUiSolid, kUiText, kUiImage, kUiPrograms };

// A stretch of the 2D layer's vertices drawn with one program and (for images) one image bound.
struct UiRun {
    GLint first = 0;
    GLsizei count = 0;
    int program = kUiSolid;
    const ui::Texture* texture = nullptr;
};

}  // namespace

struct GlRenderer::State {
    const text::Font* font = nullptr;  // whose atlas is uploaded
    std::array<GLuint, kMeshPrograms> mesh{};
    std::array<GLuint, kUiPrograms> ui{};
    GLuint sky = 0, color = 0, stretch = 0;
    std::array<GLuint, kShapeCount> meshVao{}, meshVbo{};
    std::array<GLsizei, kShapeCount> meshCount{};
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    std::vector<MeshItem> opaqueItems, clearItems;
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaqueBatches, clearBatches;
    GLuint colorVao = 0, colorVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint atlas = 0;
    struct MeshUniforms {
        GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, eye = -1,
              fogColor = -1, fogRange = -1;
    };
    std::array<MeshUniforms, kMeshPrograms> meshUniforms;
    GLint uSkyInverse = -1, uSkyTop = -1, uSkyBottom = -1, uSkyHasCamera = -1, uSkyOffset = -1;
    GLint uColorViewProjection = -1;
    std::array<GLint, kUiPrograms> uUiScreen{};
    std::vector<ColorVertex> colorVertices;
    std::vector<UiVertex> uiVertices;
    std::vector<const UiDraw*> uiOrder;
    std::vector<UiRun> uiRuns;
    std::unordered_map<const ui::Texture*, GLuint> images;
    // The 3D scene's own target when it is drawn below the window's resolution.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;

    // Binds a scene target of `width` x `height` (made or remade when the size changes); false when
    // this GL cannot make one, and the window's own framebuffer stays bound.
    bool BindSceneTarget(int width, int height) {
        if (sceneFbo && (sceneWidth != width || sceneHeight != height)) ReleaseSceneTarget();
        if (!sceneFbo) {
            glGenTextures(1, &sceneColor);
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &sceneDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glGenFramebuffers(1, &sceneFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
            sceneWidth = width;
            sceneHeight = height;
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                ReleaseSceneTarget();
                return false;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }

    void ReleaseSceneTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteRenderbuffers(1, &sceneDepth);
        glDeleteTextures(1, &sceneColor);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneWidth = sceneHeight = 0;
    }

    GLuint ImageOf(const ui::Texture* t) {
        auto it = images.find(t);
        if (it != images.end()) return it->second;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        images.emplace(t, id);
        return id;
    }

    ~State() {
        for (GLuint p : mesh) glDeleteProgram(p);
        for (GLuint p : ui) glDeleteProgram(p);
        glDeleteProgram(sky);
        glDeleteProgram(color);
        glDeleteProgram(stretch);
        glDeleteVertexArrays(kShapeCount, meshVao.data());
        glDeleteBuffers(kShapeCount, meshVbo.data());
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &colorVao);
        glDeleteBuffers(1, &colorVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteTextures(1, &atlas);
        for (const auto& [t, id] : images) glDeleteTextures(1, &id);
        if (sceneFbo) ReleaseSceneTarget();
    }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

void GlRenderer::Release() { _s.reset(); }

const char* GlRenderer::MeshVertexSource() { return kMeshVertex; }
const char* GlRenderer::MeshFragmentSource() { return kMeshFragment; }

bool GlRenderer::Init(std::string* error) {
    auto s = std::make_unique<State>();
    s->mesh[kCurved] = Link(kMeshVertex, kMeshFragment, error);
    s->mesh[kFlat] = Link(kMeshVertex, kMeshFragment, error, "#define FLAT_SHADED 1\n");
    s->mesh[kFogOnly] = Link(kMeshVertex, kMeshFragment, error, "#define FOG_ONLY 1\n");
    s->sky = Link(kSkyVertex, kSkyFragment, error);
    s->color = Link(kColorVertex, kColorFragment, error);
    s->ui[kUiSolid] = Link(kUiVertex, kUiFragment, error);
    s->ui[kUiText] = Link(kUiVertex, kUiFragment, error, "#define UI_TEXT 1\n");
    s->ui[kUiImage] = Link(kUiVertex, kUiFragment, error, "#define UI_IMAGE 1\n");
    s->stretch = Link(kStretchVertex, kStretchFragment, error);
    if (std::find(s->mesh.begin(), s->mesh.end(), 0u) != s->mesh.end() || !s->sky || !s->color ||
        std::find(s->ui.begin(), s->ui.end(), 0u) != s->ui.end() || !s->stretch)
        return false;

    const auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    for (std::size_t i = 0; i < s->mesh.size(); ++i) {
        State::MeshUniforms& m = s->meshUniforms[i];
        m.viewProjection = u(s->mesh[i], "uViewProjection");
        m.lightDirection = u(s->mesh[i], "uLightDirection");
        m.lightColor = u(s->mesh[i], "uLightColor");
        m.ambient = u(s->mesh[i], "uAmbient");
        m.eye = u(s->mesh[i], "uEye");
        m.fogColor = u(s->mesh[i], "uFogColor");
        m.fogRange = u(s->mesh[i], "uFogRange");
    }
    s->uSkyInverse = u(s->sky, "uInverseViewProjection");
    s->uSkyTop = u(s->sky, "uSkyTop");
    s->uSkyBottom = u(s->sky, "uSkyBottom");
    s->uSkyHasCamera = u(s->sky, "uHasCamera");
    s->uSkyOffset = u(s->sky, "uSkyOffset");
    s->uColorViewProjection = u(s->color, "uViewProjection");
    for (std::size_t i = 0; i < s->ui.size(); ++i) s->uUiScreen[i] = u(s->ui[i], "uScreen");

    glGenVertexArrays(kShapeCount, s->meshVao.data());
    glGenBuffers(kShapeCount, s->meshVbo.data());
    glGenBuffers(1, &s->instanceVbo);
    for (int i = 0; i < kShapeCount; ++i) {
        const std::vector<Vertex> v = FacingOut(MakePrimitive(static_cast<PrimitiveShape>(i), 16));
        s->meshCount[static_cast<size_t>(i)] = static_cast<GLsizei>(v.size());
        glBindVertexArray(s->meshVao[static_cast<size_t>(i)]);
        glBindBuffer(GL_ARRAY_BUFFER, s->meshVbo[static_cast<size_t>(i)]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(6 * sizeof(float)));
        for (GLuint a = kFirstInstanceAttribute; a <= kLastInstanceAttribute; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glGenVertexArrays(1, &s->emptyVao);

    glGenVertexArrays(1, &s->colorVao);
    glGenBuffers(1, &s->colorVbo);
    glBindVertexArray(s->colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->colorVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &s->uiVao);
    glGenBuffers(1, &s->uiVbo);
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &s->atlas);
    glBindTexture(GL_TEXTURE_2D, s->atlas);
    const unsigned char white = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _s = std::move(s);
    return true;
}

void GlRenderer::SetFontAtlas(const std::vector<unsigned char>& pixels, int size) {
    if (!_s || size <= 0 || pixels.size() < static_cast<size_t>(size) * static_cast<size_t>(size)) return;
    glBindTexture(GL_TEXTURE_2D, _s->atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
}

void GlRenderer::UseFont(const text::Font* font) {
    if (!_s || !font || font == _s->font) return;
    SetFontAtlas(font->Atlas(), font->AtlasSize());
    _s->font = font;
}

void GlRenderer::SetRenderScale(float scale) {
    _renderScale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

void GlRenderer::Render(const RenderList& list, int width, int height) {
    if (!_s || width <= 0 || height <= 0) return;
    State& s = *_s;
    // Below full resolution the 3D scene goes to its own smaller target, stretched over the window
    // before the 2D layer and the model views, which stay sharp.
    int sceneWidth = width, sceneHeight = height;
    bool offscreen = false;
    if (_renderScale < 1.0f) {
        sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * _renderScale)));
        sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * _renderScale)));
        offscreen = s.BindSceneTarget(sceneWidth, sceneHeight);
        if (!offscreen) sceneWidth = width, sceneHeight = height;
    }
    glViewport(0, 0, sceneWidth, sceneHeight);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list.skyBottom.r, list.skyBottom.g, list.skyBottom.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Matrix4 viewProjection = list.projection * list.view;
    if (!list.hasCamera) {
        DrawSky(list, viewProjection, sceneWidth, sceneHeight);
    } else {
        // Opaque meshes first, nearest first, so hidden pixels fail the depth test before they are
        // shaded; the sky then fills only what they left uncovered, and see-through meshes and the
        // particles blend over both.
        DrawMeshes(list, 0, viewProjection, list.eye, true, true);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        DrawSky(list, viewProjection, sceneWidth, sceneHeight);
        DrawMeshes(list, 0, viewProjection, list.eye, true, false);
        if (!list.particles.empty()) {
            s.colorVertices.clear();
            const Vector3 right(list.view[0][0], list.view[1][0], list.view[2][0]);
            const Vector3 up(list.view[0][1], list.view[1][1], list.view[2][1]);
            for (const ParticleDraw& p : list.particles) {
                const Vector3 r = right * (p.size * 0.5f);
                const Vector3 u = up * (p.size * 0.5f);
                const Vector3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                      p.position - r + u};
                for (int i : {0, 1, 2, 0, 2, 3}) {
                    s.colorVertices.push_back(
                        {c[i].x, c[i].y, c[i].z, p.color.r, p.color.g, p.color.b, p.color.a});
                }
            }
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glUseProgram(s.color);
            glUniformMatrix4fv(s.uColorViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glBindVertexArray(s.colorVao);
            glBindBuffer(GL_ARRAY_BUFFER, s.colorVbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(s.colorVertices.size() * sizeof(ColorVertex)),
                         s.colorVertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.colorVertices.size()));
        }
        glDepthMask(GL_TRUE);
    }
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(s.stretch);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.sceneColor);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    s.uiOrder.clear();
    for (const UiDraw& d : list.ui) s.uiOrder.push_back(&d);
    // Submission orders are unique, so a plain sort is stable (and needs no buffer of its own).
    std::sort(s.uiOrder.begin(), s.uiOrder.end(), [](const UiDraw* a, const UiDraw* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order < b->order;
    });
    // The model views go between the widgets beneath them and those above.
    std::size_t drawn = 0;
    for (std::size_t v = 0; v < list.models.size(); ++v) {
        const ModelView& model = list.models[v];
        std::size_t below = drawn;
        while (below < s.uiOrder.size() && s.uiOrder[below]->depth < model.uiDepth) ++below;
        DrawUi(drawn, below, width, height);
        drawn = below;
        glClear(GL_DEPTH_BUFFER_BIT);
        const Matrix4 modelViewProjection = model.projection * model.view;
        DrawMeshes(list, static_cast<int>(v + 1), modelViewProjection, model.eye, false, true);
        DrawMeshes(list, static_cast<int>(v + 1), modelViewProjection, model.eye, false, false);
    }
    DrawUi(drawn, s.uiOrder.size(), width, height);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawSky(const RenderList& list, const Matrix4& viewProjection, int width, int height) {
    State& s = *_s;
    const Matrix4 inverse = glm::inverse(viewProjection);
    // Seen through a camera, the rows where every ray points below the gradient's base are already
    // the bottom colour the frame was cleared to: the sky is drawn over the other rows only (a
    // software rasteriser pays for every pixel a full-screen pass touches).
    RowRange rows{0, height};
    if (list.hasCamera) rows = SkyRows(inverse, SkyGradientBase(list.skyOffset), height);
    if (rows.first >= rows.last) return;
    const bool scissor = rows.first > 0 || rows.last < height;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, rows.first, width, rows.last - rows.first);
    }
    glUseProgram(s.sky);
    glUniformMatrix4fv(s.uSkyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(s.uSkyTop, list.skyTop.r, list.skyTop.g, list.skyTop.b);
    glUniform3f(s.uSkyBottom, list.skyBottom.r, list.skyBottom.g, list.skyBottom.b);
    glUniform1f(s.uSkyHasCamera, list.hasCamera ? 1.0f : 0.0f);
    glUniform1f(s.uSkyOffset, list.skyOffset);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::PrepareMeshes(const RenderList& list, int view, const Vector3& eye, bool fog) {
    State& s = *_s;
    s.opaqueItems.clear();
    s.clearItems.clear();
    for (const MeshDraw& m : list.meshes) {
        if (m.view != view || m.color.a <= 0.0f) continue;
        const float det = glm::determinant(glm::mat3(m.model));
        if (!std::isfinite(det) || std::fabs(det) < 1e-12f) continue;
        const Vector3 toEye = Vector3(m.model[3]) - eye;
        const int shape = static_cast<int>(ShapeOf(m.mesh));
        int program = FlatFaced(shape) ? kFlat : kCurved;
        if (fog && WhollyFogged(m.model, eye, list.fogEnd)) program = kFogOnly;
        const MeshItem item{shape, program, det < 0, glm::dot(toEye, toEye), &m};
        (m.color.a < 0.999f ? s.clearItems : s.opaqueItems).push_back(item);
    }
    // Opaque: by program and shape, nearest first within each (the fogged ones, all beyond the rest,
    // last). See-through: in the scene's order, so they blend as they always did; neighbours of one
    // shape and program share a call.
    std::sort(s.opaqueItems.begin(), s.opaqueItems.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.program != b.program) return a.program < b.program;
        if (a.shape != b.shape) return a.shape < b.shape;
        return a.mirrored != b.mirrored ? b.mirrored : a.distance < b.distance;
    });
    s.instances.clear();
    const auto fill = [&s](const std::vector<MeshItem>& items, std::vector<MeshBatch>& batches) {
        batches.clear();
        for (const MeshItem& item : items) {
            const MeshDraw& m = *item.draw;
            if (batches.empty() || batches.back().shape != item.shape ||
                batches.back().program != item.program || batches.back().mirrored != item.mirrored)
                batches.push_back(
                    {item.shape, item.program, item.mirrored, static_cast<GLsizei>(s.instances.size()), 0});
            ++batches.back().count;
            MeshInstance& in = s.instances.emplace_back();
            std::memcpy(in.model, glm::value_ptr(m.model), sizeof in.model);
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m.model));
            std::memcpy(in.normal, glm::value_ptr(normal), sizeof in.normal);
            in.color[0] = m.color.r;
            in.color[1] = m.color.g;
            in.color[2] = m.color.b;
            in.color[3] = m.color.a;
            in.emission[0] = m.emission.r;
            in.emission[1] = m.emission.g;
            in.emission[2] = m.emission.b;
            in.emission[3] = m.unlit ? 1.0f : 0.0f;
            const bool flat = FlatFaced(item.shape);
            in.texture[0] = m.textureOffset.x;
            in.texture[1] = m.textureOffset.y;
            in.texture[2] = flat ? 0.07f : 0.0f;
            in.texture[3] = 0;
        }
    };
    fill(s.opaqueItems, s.opaqueBatches);
    fill(s.clearItems, s.clearBatches);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(MeshInstance)),
                 s.instances.data(), GL_STREAM_DRAW);
}

void GlRenderer::DrawMeshes(const RenderList& list, int view, const Matrix4& viewProjection,
                            const Vector3& eye, bool fog, bool opaque) {
    State& s = *_s;
    if (opaque) PrepareMeshes(list, view, eye, fog);
    const std::vector<MeshBatch>& batches = opaque ? s.opaqueBatches : s.clearBatches;
    if (batches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (opaque) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    } else {
        // See-through meshes over the rest, without writing depth.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    Vector3 light = list.lightDirection;
    light = glm::length(light) > 1e-6f ? glm::normalize(light) : Vector3(0, -1, 0);
    const float k = list.lightIntensity;
    for (std::size_t i = 0; i < s.mesh.size(); ++i) {
        const State::MeshUniforms& u = s.meshUniforms[i];
        glUseProgram(s.mesh[i]);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(u.lightDirection, light.x, light.y, light.z);
        glUniform3f(u.lightColor, list.lightColor.r * k, list.lightColor.g * k, list.lightColor.b * k);
        glUniform3f(u.ambient, list.ambient.r, list.ambient.g, list.ambient.b);
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
        glUniform3f(u.fogColor, list.fogColor.r, list.fogColor.g, list.fogColor.b);
        // Models shown on a screen stand in no weather.
        const float scale = fog ? 1.0f / std::max(list.fogEnd - list.fogStart, 0.001f) : 0.0f;
        glUniform2f(u.fogRange, scale, fog ? list.fogStart * scale : 0.0f);
    }
    // Whether the view and projection turn an outward face's anticlockwise corners clockwise on the
    // screen (a left-handed world seen through a right-handed projection, as ours is).
    const bool viewMirrors = glm::determinant(viewProjection) > 0;
    GLuint program = s.mesh.back();
    for (const MeshBatch& b : batches) {
        const GLuint wanted = s.mesh[static_cast<std::size_t>(b.program)];
        if (wanted != program) glUseProgram(program = wanted);
        // Opaque closed shapes show only their front faces; through see-through ones the back shows.
        if (opaque && Closed(b.shape)) {
            glEnable(GL_CULL_FACE);
            glFrontFace(b.mirrored == viewMirrors ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(s.meshVao[static_cast<size_t>(b.shape)]);
        PointInstances(s.instanceVbo, b.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, s.meshCount[static_cast<size_t>(b.shape)], b.count);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUi(std::size_t from, std::size_t to, int width, int height) {
    State& s = *_s;
    if (from >= to) return;
    s.uiVertices.clear();
    s.uiRuns.clear();
    for (std::size_t i = from; i < to; ++i) {
        const UiDraw* d = s.uiOrder[i];
        const int program = d->fill == UiDraw::Fill::Text    ? kUiText
                            : d->fill == UiDraw::Fill::Image ? kUiImage
                                                             : kUiSolid;
        if (program == kUiImage && !d->texture) continue;
        const ui::Texture* texture = program == kUiImage ? d->texture : nullptr;
        const auto first = static_cast<GLint>(s.uiVertices.size());
        if (s.uiRuns.empty() || s.uiRuns.back().program != program || s.uiRuns.back().texture != texture)
            s.uiRuns.push_back({first, 0, program, texture});
        const Color& c = d->color;
        if (d->polygon) {
            UiVertex v[4];
            for (std::size_t k = 0; k < 4; ++k)
                v[k] = {d->corners[k].x,
                        d->corners[k].y,
                        d->cornerUvs[k].x,
                        d->cornerUvs[k].y,
                        c.r,
                        c.g,
                        c.b,
                        c.a};
            s.uiVertices.insert(s.uiVertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        } else {
            const UiVertex bl{d->x0, d->y0, d->u0, d->v1, c.r, c.g, c.b, c.a};
            const UiVertex br{d->x1, d->y0, d->u1, d->v1, c.r, c.g, c.b, c.a};
            const UiVertex tr{d->x1, d->y1, d->u1, d->v0, c.r, c.g, c.b, c.a};
            const UiVertex tl{d->x0, d->y1, d->u0, d->v0, c.r, c.g, c.b, c.a};
            s.uiVertices.insert(s.uiVertices.end(), {bl, br, tr, bl, tr, tl});
        }
        s.uiRuns.back().count = static_cast<GLsizei>(s.uiVertices.size()) - s.uiRuns.back().first;
    }
    if (s.uiRuns.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (std::size_t i = 0; i < s.ui.size(); ++i) {
        glUseProgram(s.ui[i]);
        glUniform2f(s.uUiScreen[i], static_cast<float>(width), static_cast<float>(height));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.uiVertices.size() * sizeof(UiVertex)),
                 s.uiVertices.data(), GL_STREAM_DRAW);
    GLuint program = s.ui.back();
    for (const UiRun& run : s.uiRuns) {
        const GLuint wanted = s.ui[static_cast<std::size_t>(run.program)];
        if (wanted != program) glUseProgram(program = wanted);
        if (run.program == kUiText) glBindTexture(GL_TEXTURE_2D, s.atlas);
        if (run.program == kUiImage) glBindTexture(GL_TEXTURE_2D, s.ImageOf(run.texture));
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgba) const {
    if (!_s || width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> raw(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    return true;
}

}  // namespace engine::gl
