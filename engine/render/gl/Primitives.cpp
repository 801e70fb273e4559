/*
 * Builds each primitive as a flat list of vertices, three per triangle and without indices.
 * MakePrimitive picks the shape: round ones are turned from a profile of rings and closed with
 * discs where an end is flat, while box, wedge and quad are written out corner by corner. The
 * helpers append to the caller's list, so the parts of a shape simply follow one another, and
 * corners are repeated so that faces can carry their own normals.
 */
#include "engine/render/gl/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::gl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The corners must go round the edge in order, because the quad is split along the diagonal from a
// to c; swapping two neighbours would fold it over itself.
void Quad(std::vector<Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void Box(std::vector<Vertex>& out) {
    // Each face: normal n, and two in-face axes s and t (unit half extents).
    struct Face {
        float n[3], s[3], t[3];
    };
    // In each row s cross t is the opposite of n, so all six faces wind the same way; a changed
    // row has to keep that.
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : kFaces) {
        // a and b are -1 or 1 and pick the corner along s and t. On the +x face, a = 1 and b = -1
        // give position (0.5, -0.5, 0.5) and uv (1, 0).
        auto corner = [&](float a, float b) {
            Vertex v{};
            v.px = 0.5f * (f.n[0] + a * f.s[0] + b * f.t[0]);
            v.py = 0.5f * (f.n[1] + a * f.s[1] + b * f.t[1]);
            v.pz = 0.5f * (f.n[2] + a * f.s[2] + b * f.t[2]);
            v.nx = f.n[0];
            v.ny = f.n[1];
            v.nz = f.n[2];
            v.u = (a + 1) * 0.5f;
            v.v = (b + 1) * 0.5f;
            return v;
        };
        Quad(out, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
}

// A surface of revolution around y from a profile of (radius, y, normal radial, normal y) rings.
struct Ring {
    float r, y, nr, ny;
};

// Joins each ring to the next with a band of quads, so the rings must be listed in order along the
// axis. Normals come from the profile and are only turned with the angle, which lets the caller
// choose the shading. v runs by ring number, not by height.
void Lathe(std::vector<Vertex>& out, const std::vector<Ring>& rings, int segments) {
    auto at = [&](const Ring& ring, int i, float v) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        return Vertex{ring.r * c,
                      ring.y,
                      ring.r * s,
                      ring.nr * c,
                      ring.ny,
                      ring.nr * s,
                      static_cast<float>(i) / static_cast<float>(segments),
                      v};
    };
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const float v0 = static_cast<float>(k) / static_cast<float>(rings.size() - 1);
        const float v1 = static_cast<float>(k + 1) / static_cast<float>(rings.size() - 1);
        for (int i = 0; i < segments; ++i) {
            // At the last segment i + 1 equals segments, so u ends at 1 instead of jumping back to
            // 0 across the seam.
            Quad(out, at(rings[k], i, v0), at(rings[k], i + 1, v0), at(rings[k + 1], i + 1, v1),
                 at(rings[k + 1], i, v1));
        }
    }
}

// A flat disc of radius 0.5 as a fan around its centre. The uv is the circle that fits inside the
// texture square, with the centre at (0.5, 0.5).
void Cap(std::vector<Vertex>& out, float y, float ny, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vertex centre{0, y, 0, 0, ny, 0, 0.5f, 0.5f};
        const Vertex p0{
            0.5f * std::cos(a0),       y, 0.5f * std::sin(a0), 0, ny, 0, 0.5f + 0.5f * std::cos(a0),
            0.5f + 0.5f * std::sin(a0)};
        const Vertex p1{
            0.5f * std::cos(a1),       y, 0.5f * std::sin(a1), 0, ny, 0, 0.5f + 0.5f * std::cos(a1),
            0.5f + 0.5f * std::sin(a1)};
        out.insert(out.end(), {centre, p0, p1});
    }
}

// Rings of a round-ended body of radius 0.5 across: the ends are half-ellipsoids
// `cap` high, joined by a straight part, the whole `2 * (half + cap)` tall.
std::vector<Ring> RoundRings(float half, float cap, int segments) {
    std::vector<Ring> rings;
    // With 16 segments there are 4 steps and so 5 rings per end, 10 in all. Both ends include
    // their widest ring: Lathe's band between those two is the straight part, which shrinks to no
    // height when half is 0.
    const int steps = std::max(2, segments / 4);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k <= steps; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(steps);
            // The lower end runs from -90 to 0 degrees and the upper from 0 to 90, so the rings
            // come out from bottom to top as Lathe needs.
            const float phi = side < 0 ? -kPi / 2 + (kPi / 2) * f : (kPi / 2) * f;
            // normal of the ellipse (0.5 cos, cap sin) is (cap cos, 0.5 sin), normalised
            const float nr = cap * std::cos(phi), ny = 0.5f * std::sin(phi);
            // cap must be above 0: at the widest ring the sine is 0, and a zero cap would leave a
            // zero length to divide by.
            const float len = std::sqrt(nr * nr + ny * ny);
            rings.push_back({0.5f * std::cos(phi), side * half + cap * std::sin(phi), nr / len, ny / len});
        }
    }
    return rings;
}

void Wedge(std::vector<Vertex>& out) {
    // Cross-section in (z, y): low front edge at z = -0.5, high back edge at z = +0.5.
    const float slope = 1.0f / std::sqrt(2.0f);
    const Vertex b0{-0.5f, -0.5f, -0.5f, 0, -1, 0, 0, 0}, b1{0.5f, -0.5f, -0.5f, 0, -1, 0, 1, 0},
        b2{0.5f, -0.5f, 0.5f, 0, -1, 0, 1, 1}, b3{-0.5f, -0.5f, 0.5f, 0, -1, 0, 0, 1};
    Quad(out, b0, b1, b2, b3);
    const Vertex r0{-0.5f, -0.5f, -0.5f, 0, slope, -slope, 0, 0},
        r1{0.5f, -0.5f, -0.5f, 0, slope, -slope, 1, 0}, r2{0.5f, 0.5f, 0.5f, 0, slope, -slope, 1, 1},
        r3{-0.5f, 0.5f, 0.5f, 0, slope, -slope, 0, 1};
    Quad(out, r0, r1, r2, r3);
    const Vertex k0{-0.5f, -0.5f, 0.5f, 0, 0, 1, 0, 0}, k1{0.5f, -0.5f, 0.5f, 0, 0, 1, 1, 0},
        k2{0.5f, 0.5f, 0.5f, 0, 0, 1, 1, 1}, k3{-0.5f, 0.5f, 0.5f, 0, 0, 1, 0, 1};
    Quad(out, k0, k1, k2, k3);
    // The two sides are triangles, since the ramp has no height at its front edge.
    for (float x : {-0.5f, 0.5f}) {
        const float nx = x < 0 ? -1.0f : 1.0f;
        out.push_back({x, -0.5f, -0.5f, nx, 0, 0, 0, 0});
        out.push_back({x, -0.5f, 0.5f, nx, 0, 0, 1, 0});
        out.push_back({x, 0.5f, 0.5f, nx, 0, 0, 1, 1});
    }
}

}  // namespace

std::vector<Vertex> MakePrimitive(PrimitiveShape shape, int segments) {
    segments = std::max(3, segments);
    std::vector<Vertex> out;
    switch (shape) {
        case PrimitiveShape::Box: Box(out); break;
        case PrimitiveShape::Cylinder:
            // The rim is made twice, here with outward normals and in the caps with vertical ones,
            // which keeps its edge hard.
            Lathe(out, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
            Cap(out, 0.5f, 1.0f, segments);
            Cap(out, -0.5f, -1.0f, segments);
            break;
        // A straight half of 0.25 plus a cap of 0.25 reaches 0.5 from the centre; the sphere gets
        // there with a cap of 0.5 alone.
        case PrimitiveShape::Capsule: Lathe(out, RoundRings(0.25f, 0.25f, segments), segments); break;
        case PrimitiveShape::Sphere: Lathe(out, RoundRings(0.0f, 0.5f, segments), segments); break;
        case PrimitiveShape::Cone: {
            const float n = 1.0f / std::sqrt(5.0f);  // slope normal of a cone 1 high, 0.5 in radius
            // The tip is a ring of radius 0 rather than one vertex, so each segment keeps its own
            // normal there. The normal (2n, n) is at right angles to the side, which goes 0.5
            // inwards for 1 up.
            Lathe(out, {{0.5f, -0.5f, 2 * n, n}, {0.0f, 0.5f, 2 * n, n}}, segments);
            Cap(out, -0.5f, -1.0f, segments);
            break;
        }
        case PrimitiveShape::Wedge: Wedge(out); break;
        case PrimitiveShape::Quad:
            Quad(out, {-0.5f, -0.5f, 0, 0, 0, -1, 0, 0}, {0.5f, -0.5f, 0, 0, 0, -1, 1, 0},
                 {0.5f, 0.5f, 0, 0, 0, -1, 1, 1}, {-0.5f, 0.5f, 0, 0, 0, -1, 0, 1});
            break;
    }
    return out;
}

}  // namespace engine::gl
