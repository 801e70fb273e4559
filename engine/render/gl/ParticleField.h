#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/RenderList.h"

namespace engine::gl {

// The live particles of every effect: a fixed pool of small coloured quads
// that fly out from where an effect emitted them, fall a little, shrink and
// fade over their lifetime. The ParticleSystem components only say when and
// where to emit; the motion is purely visual, so it lives here in the window
// back end. When the pool is full the oldest particle makes room.
class ParticleField {
public:
    struct Emission {
        Vector3 position{0};
        int count = 1;
        Color color;
        float speed = 4.f;
        float lifetime = 0.6f;
        float size = 0.25f;
    };

    explicit ParticleField(size_t capacity = 2048);

    void Emit(const Emission& e);
    void Advance(float dt);
    void AppendDraws(std::vector<ParticleDraw>& out) const;
    size_t LiveCount() const;
    void Clear();

private:
    struct Particle {
        Vector3 position{0}, velocity{0};
        Color color;
        float age = 0, lifetime = 0, size = 0;
        std::uint64_t born = 0;
    };
    float Random01();

    std::vector<Particle> _pool;
    std::uint32_t _seed = 0x2545F491u;
    std::uint64_t _births = 0;
};

}  // namespace engine::gl
