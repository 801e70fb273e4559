/*
 * Simulates short-lived particles in a pool of fixed size, where a lifetime of 0 marks a free
 * slot. Emit claims slots, Advance ages and moves the live ones and frees those that have run out,
 * and AppendDraws turns the rest into draws. A live particle ends in Advance, in Clear or by being
 * overwritten in Emit.
 */
#include "engine/render/gl/ParticleField.h"

#include <algorithm>

namespace engine::gl {

// One slot at least, so the search in Emit ends with a slot even for a capacity of 0.
ParticleField::ParticleField(size_t capacity) : _pool(std::max<size_t>(1, capacity)) {}

float ParticleField::Random01() {
    _seed = _seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleField::Emit(const Emission& e) {
    if (e.count <= 0 || e.lifetime <= 0) return;
    for (int i = 0; i < e.count; ++i) {
        Particle* slot = nullptr;
        for (Particle& p : _pool) {
            if (p.lifetime <= 0) {
                slot = &p;
                break;
            }
            // Until a free slot turns up, the lowest birth number is remembered: a full pool with
            // births 5, 3 and 9 gives up 3.
            if (!slot || p.born < slot->born) slot = &p;
        }
        Vector3 dir(Random01() * 2 - 1, Random01() * 1.2f - 0.2f, Random01() * 2 - 1);
        if (glm::length(dir) < 1e-3f) dir = Vector3(0, 1, 0);
        dir = glm::normalize(dir);
        slot->position = e.position;
        slot->velocity = dir * e.speed * (0.5f + 0.5f * Random01());
        slot->color = e.color;
        slot->age = 0;
        slot->lifetime = e.lifetime * (0.75f + 0.5f * Random01());
        slot->size = e.size;
        slot->born = ++_births;
    }
}

void ParticleField::Advance(float dt) {
    if (dt <= 0) return;
    for (Particle& p : _pool) {
        if (p.lifetime <= 0) continue;
        p.age += dt;
        if (p.age >= p.lifetime) {
            p.lifetime = 0;
            continue;
        }
        // A light pull down, proportional to how fast the effect throws its particles.
        p.velocity.y -= 1.5f * glm::length(p.velocity) * dt + 2.f * dt;
        p.position += p.velocity * dt;
    }
}

void ParticleField::AppendDraws(std::vector<ParticleDraw>& out) const {
    for (const Particle& p : _pool) {
        if (p.lifetime <= 0) continue;
        const float left = 1 - p.age / p.lifetime;
        Color c = p.color;
        c.a *= left;
        out.push_back({p.position, p.size * (0.4f + 0.6f * left), c});
    }
}

size_t ParticleField::LiveCount() const {
    return static_cast<size_t>(
        std::count_if(_pool.begin(), _pool.end(), [](const Particle& p) { return p.lifetime > 0; }));
}

void ParticleField::Clear() {
    for (Particle& p : _pool) p.lifetime = 0;
}

}  // namespace engine::gl
