/*
 * Turns the names, times and weights of playing clips into one pose for a figure of six parts. A
 * clip's name is reduced to a family by keywords, the family's formula gives a pose at the clip's
 * time, and the blend averages those poses by weight. Clips tied to a bone are laid over the
 * result afterwards, on the right arm alone. No state is kept between calls, so the same clip
 * times and weights give the same pose.
 */
#include "engine/render/gl/CharacterPose.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/anim/Animation.h"

namespace engine::gl {

namespace {

using Part = CharacterPose::Part;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Digits, spaces and underscores drop out too, so "Arm_L" and "armL" both become "arml".
std::string Simplified(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

Quaternion Euler(float x, float y, float z) { return EulerDegrees(Vector3(x, y, z)); }

void Set(CharacterPose::Pose& p, Part part, float x, float y, float z) {
    p.parts[static_cast<size_t>(part)] = Euler(x, y, z);
}

// Eases from 0 at a to 1 at b and holds those values outside them; a and b must differ. Halfway
// gives 0.5, a quarter of the way about 0.16.
float Smooth(float a, float b, float t) {
    const float u = Clamp01((t - a) / (b - a));
    return u * u * (3 - 2 * u);
}

}  // namespace

// Words match anywhere in the name, so a short one such as "hop" or "air" also catches longer
// words containing it. A name matching nothing is Idle.
CharacterPose::Family CharacterPose::FamilyOf(const std::string& clipName) {
    const std::string n = Simplified(clipName);
    // Order matters: "rollRun" is a roll, "deathRun" a fall, "jumpRun" a jump.
    if (Has(n, "death") || Has(n, "die") || Has(n, "hit") || Has(n, "fall") || Has(n, "water") ||
        Has(n, "caught") || Has(n, "crash") || Has(n, "dead"))
        return Family::Fall;
    if (Has(n, "hold") || Has(n, "carry")) return Family::Hold;
    if (Has(n, "stumble") || Has(n, "trip")) return Family::Stumble;
    if (Has(n, "roll") || Has(n, "duck") || Has(n, "slide")) return Family::Roll;
    if (Has(n, "jetpack") || Has(n, "fly") || Has(n, "flypack") || Has(n, "hover") || Has(n, "glide"))
        return Family::Fly;
    if (Has(n, "jump") || Has(n, "pogo") || Has(n, "spring") || Has(n, "hop") || Has(n, "air"))
        return Family::Jump;
    if (Has(n, "run") || Has(n, "grind") || Has(n, "dodge") || Has(n, "sprint")) return Family::Run;
    return Family::Idle;
}

// Whole names must match here, unlike clip names, so "Headband" is not taken for the head.
std::optional<CharacterPose::Part> CharacterPose::PartOf(const std::string& objectName) {
    const std::string n = Simplified(objectName);
    if (n == "body" || n == "torso" || n == "chest") return Part::Body;
    if (n == "head") return Part::Head;
    if (n == "arml" || n == "leftarm" || n == "armleft") return Part::ArmL;
    if (n == "armr" || n == "rightarm" || n == "armright") return Part::ArmR;
    if (n == "legl" || n == "leftleg" || n == "legleft") return Part::LegL;
    if (n == "legr" || n == "rightleg" || n == "legright") return Part::LegR;
    return std::nullopt;
}

CharacterPose::Pose CharacterPose::PoseOf(Family family, float t) {
    Pose p;
    const float cycle = t - std::floor(t);
    const float s = std::sin(kTau * cycle);
    // Looping motion uses cycle, one-shot motion uses once: at t = 1.25 cycle is 0.25 while once
    // stays at 1, so a finished clip holds its last pose.
    const float once = Clamp01(t);
    switch (family) {
        case Family::Idle:
            p.lift = 0.01f * std::sin(kTau * cycle);
            Set(p, Part::ArmL, 0, 0, -6);
            Set(p, Part::ArmR, 0, 0, 6);
            break;
        case Family::Run:
            p.lift = 0.04f * std::fabs(s);
            Set(p, Part::Body, 12, 0, 0);
            Set(p, Part::Head, -8, 0, 0);
            // At a quarter cycle s is 1: the left leg swings forward with the right arm, and the
            // other pair back. The lift uses the size of s, so the body rises twice a cycle.
            Set(p, Part::LegL, -45 * s, 0, 0);
            Set(p, Part::LegR, 45 * s, 0, 0);
            Set(p, Part::ArmL, 40 * s, 0, -8);
            Set(p, Part::ArmR, -40 * s, 0, 8);
            break;
        case Family::Jump: {
            const float tuck = std::sin(std::numbers::pi_v<float> * once);
            Set(p, Part::Body, 8, 0, 0);
            Set(p, Part::LegL, -70 * tuck - 10, 0, 0);
            Set(p, Part::LegR, 25 * tuck, 0, 0);
            Set(p, Part::ArmL, -40, 0, -70 * tuck - 20);
            Set(p, Part::ArmR, -40, 0, 70 * tuck + 20);
            break;
        }
        case Family::Roll: {
            const float tuck = std::sin(std::numbers::pi_v<float> * once);
            // A full turn, so the figure is upright at both ends and upside down midway, when the
            // crouch is deepest.
            p.root = Euler(360 * Smooth(0.05f, 0.95f, once), 0, 0);
            p.lift = -0.3f * tuck;
            Set(p, Part::Body, 20 * tuck, 0, 0);
            Set(p, Part::LegL, -95 * tuck, 0, 0);
            Set(p, Part::LegR, -95 * tuck, 0, 0);
            Set(p, Part::ArmL, -70 * tuck, 0, -10);
            Set(p, Part::ArmR, -70 * tuck, 0, 10);
            break;
        }
        case Family::Stumble: {
            const float fade = 1 - once;
            p.root = Euler(-12 * fade, 0, 16 * std::sin(2 * kTau * once) * fade);
            Set(p, Part::Body, -15 * fade, 0, 0);
            Set(p, Part::Head, 10 * std::sin(3 * kTau * once) * fade, 0, 0);
            // The arms take no fade but still settle: three whole waves bring the sine back to 0,
            // leaving them held out at 70 degrees.
            Set(p, Part::ArmL, -30, 0, -70 - 30 * std::sin(3 * kTau * once));
            Set(p, Part::ArmR, -30, 0, 70 + 30 * std::sin(3 * kTau * once));
            Set(p, Part::LegL, -30 * s * fade, 0, 0);
            Set(p, Part::LegR, 30 * s * fade, 0, 0);
            break;
        }
        case Family::Fall: {
            // Down by 45% of the clip and lying still from then on.
            const float down = Smooth(0.0f, 0.45f, once);
            p.root = Euler(-85 * down, 0, 0);
            p.lift = -0.35f * down;
            Set(p, Part::Head, 20 * down, 0, 0);
            Set(p, Part::ArmL, -20, 0, -80 * down);
            Set(p, Part::ArmR, -20, 0, 80 * down);
            Set(p, Part::LegL, -15 * down, 0, -10 * down);
            Set(p, Part::LegR, 10 * down, 0, 10 * down);
            break;
        }
        case Family::Hold: Set(p, Part::ArmR, -85, 0, 10); break;
        case Family::Fly:
            p.lift = 0.02f * s;
            Set(p, Part::Body, 18, 0, 0);
            Set(p, Part::LegL, 15 + 5 * s, 0, -4);
            Set(p, Part::LegR, 15 - 5 * s, 0, 4);
            Set(p, Part::ArmL, -20, 0, -35);
            Set(p, Part::ArmR, -20, 0, 35);
            break;
    }
    return p;
}

CharacterPose::Pose CharacterPose::Blend(const Animation& animation) {
    Pose sum;
    float total = 0;
    float lift = 0;
    Vector4 root(0);
    std::array<Vector4, kParts> parts{};
    const auto add = [](Vector4& acc, const Quaternion& q, float w) {
        Vector4 v(q.x, q.y, q.z, q.w);
        // Keep every contribution on the same half of the sphere so opposite signs do not cancel.
        if (glm::dot(acc, v) < 0) v = -v;
        acc += v * w;
    };
    for (const Animation::State& s : animation.states()) {
        if (!s.enabled || s.weight <= 0 || !s.mixingBone.empty()) continue;
        const Pose p = PoseOf(FamilyOf(s.name), s.normalizedTime());
        total += s.weight;
        lift += p.lift * s.weight;
        add(root, p.root, s.weight);
        for (int i = 0; i < kParts; ++i)
            add(parts[static_cast<size_t>(i)], p.parts[static_cast<size_t>(i)], s.weight);
    }
    const auto normal = [](const Vector4& v) {
        // Scaling to unit length also removes the weights, so rotations need no division by total
        // as the lift does. Contributions that cancel out give no rotation instead of a division
        // by zero.
        const float len = glm::length(v);
        return len > 1e-6f ? Quaternion(v.w / len, v.x / len, v.y / len, v.z / len) : Quaternion(1, 0, 0, 0);
    };
    if (total > 0) {
        // Weights need not add up to 1: lifts of 0.04 at weight 0.6 and -0.3 at 0.2 give (0.024 -
        // 0.06) / 0.8 = -0.045.
        sum.lift = lift / total;
        sum.root = normal(root);
        for (int i = 0; i < kParts; ++i)
            sum.parts[static_cast<size_t>(i)] = normal(parts[static_cast<size_t>(i)]);
    } else {
        sum = PoseOf(Family::Idle, 0);
    }
    for (const Animation::State& s : animation.states()) {
        if (!s.enabled || s.weight <= 0 || s.mixingBone.empty()) continue;
        const Pose p = PoseOf(FamilyOf(s.name), s.normalizedTime());
        auto& arm = sum.parts[static_cast<size_t>(Part::ArmR)];
        // Weight 1 replaces the arm's pose, and clamping stops a larger one from swinging past it.
        // Later states go over earlier ones, so their order matters.
        arm = glm::slerp(arm, p.parts[static_cast<size_t>(Part::ArmR)], Clamp01(s.weight));
    }
    return sum;
}

}  // namespace engine::gl
