#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Animation;
}

namespace engine::gl {

// Key-framed poses of a simple articulated figure (body, head, two arms, two
// legs) for each family of clip names, blended by the weights of the playing
// clips. The Animation component only keeps clip times and weights; this turns
// them into rotations of the figure's parts, so running, jumping, rolling,
// stumbling and falling read differently on screen without skinned meshes.
//
// A part is a child object of the animated object named after it ("Body",
// "Head", "ArmL"/"LeftArm", "ArmR"/"RightArm", "LegL"/"LeftLeg", "LegR"/
// "RightLeg", any case). Its origin is the joint: an arm object sits at the
// shoulder with its mesh hanging below (meshOffset), a leg at the hip. Angles
// follow the transform's convention: a positive x rotation swings a part's
// up side forward (+z), so a hanging arm swings backwards.
class CharacterPose {
public:
    enum class Part { Body, Head, ArmL, ArmR, LegL, LegR, Count };
    enum class Family { Idle, Run, Jump, Roll, Stumble, Fall, Fly, Hold };
    static constexpr int kParts = static_cast<int>(Part::Count);

    struct Pose {
        Quaternion root{1, 0, 0, 0};  // whole figure, about its middle
        float lift = 0;               // whole figure, fraction of its height (negative: crouch)
        std::array<Quaternion, kParts> parts{};
        Pose() { parts.fill(Quaternion(1, 0, 0, 0)); }
    };

    static Family FamilyOf(const std::string& clipName);
    static std::optional<Part> PartOf(const std::string& objectName);
    // The pose of one clip family at a time within the clip, normalised to 0..1 (loops wrap).
    static Pose PoseOf(Family family, float normalizedTime);
    // The pose of everything the animation is playing, weighted; idle when nothing plays.
    // A clip restricted to a bone (a mixing bone) only moves the right arm, over the rest.
    static Pose Blend(const Animation& animation);
};

}  // namespace engine::gl
