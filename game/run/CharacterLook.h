#pragma once
// How a character's runner looks: the colours of the figure's parts for each outfit, and the
// figure's proportions (height of the torso, length of the legs, build, head size, hat). Each
// character row names its look ("modelName"); the look is the file "Characters/Models/" + that name,
// so a new character or outfit is content only. Dressing changes the colours and sizes of the
// figure's parts in place: the animation turns the same parts whatever their size.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

class CharacterLook {
public:
    enum class Hat { none, cap, beanie, tall };
    struct Colours {
        engine::Color skin{0.96f, 0.78f, 0.62f, 1};
        engine::Color hair{0.15f, 0.7f, 0.3f, 1};  // the hat, when there is one
        engine::Color top{0.95f, 0.42f, 0.12f, 1};
        engine::Color legs{0.16f, 0.3f, 0.72f, 1};
    };

    float height = 1;  // torso and arms
    float legs = 1;
    float width = 1;
    float head = 1;
    Hat hat = Hat::cap;
    std::vector<Colours> variants{Colours{}};  // index = outfit; 0 is the character's own look

    static std::string ResourcePath(const std::string& modelName);
    // Reads a look; nothing (with an error naming the file) when it is missing or not an object. A bad
    // member is skipped with a warning naming the file and member.
    static std::optional<CharacterLook> Load(const std::string& modelName);
    // The colours of an outfit; the character's own look for an outfit the file does not list.
    const Colours& Variant(int outfit) const;
    // Recolours and resizes the figure under model (its parts "LegL", "LegR", "Body", "Head", "cap",
    // "ArmL", "ArmR").
    void Apply(engine::GameObject& model, int outfit) const;
    // The figure's height in world units, from the soles to the top of the head.
    float FigureHeight() const;
};
