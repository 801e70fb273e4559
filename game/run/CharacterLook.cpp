/*
 * Reads a character's look from JSON and puts it on a model made of simple named parts. Load
 * starts from the default look and overwrites only what the file gives validly, so a bad member
 * costs a warning and not the whole look. Apply then builds the figure from the ground up: leg
 * length sets the height of the torso, and both set that of the arms and head. Variant, which
 * Apply calls for the colours, needs at least one entry in the outfit list.
 */
#include "game/run/CharacterLook.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace {

// The standard figure, in world units: the sizes a look's proportions scale.
constexpr float kLegLength = 6.f;
constexpr float kLegThickness = 1.5f;
constexpr float kHipSpread = 0.9f;
constexpr float kTorsoHeight = 5.2f;
constexpr float kTorsoWidth = 3.8f;
constexpr float kTorsoDepth = 2.2f;
constexpr float kShoulderDrop = 0.4f;  // shoulders sit this far below the top of the torso
constexpr float kArmLength = 5.f;
constexpr float kArmThickness = 1.1f;
constexpr float kShoulderSpread = 2.5f;
constexpr float kHeadSize = 2.6f;

using nlohmann::json;

void Warn(const std::string& file, const std::string& member, const std::string& what) {
    engine::Log::Warning("The look \"" + file + "\": \"" + member + "\" " + what + "; it is skipped");
}

// A missing key keeps the default silently, while a wrong type or range keeps it with a warning.
// Both limits are allowed: 1.6 is taken, 1.7 is skipped.
void ReadScale(const json& j, const char* key, float& out, const std::string& file) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || it->get<double>() < 0.5 || it->get<double>() > 1.6) {
        Warn(file, key, "is not a proportion between 0.5 and 1.6");
        return;
    }
    out = it->get<float>();
}

void ReadColour(const json& j, const char* key, engine::Color& out, const std::string& file,
                const std::string& entry) {
    auto it = j.find(key);
    if (it == j.end()) return;
    bool ok = it->is_array() && (it->size() == 3 || it->size() == 4);
    // The test stops at the first bad entry, so get is not called on a value that is no number,
    // where it would throw. Nothing is written until all entries have passed, so a colour is never
    // half replaced.
    if (ok)
        for (const json& c : *it) ok = ok && c.is_number() && c.get<double>() >= 0 && c.get<double>() <= 1;
    if (!ok) {
        Warn(file, entry + "." + key, "is not a colour of three or four numbers from 0 to 1");
        return;
    }
    out = engine::Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                        it->size() == 4 ? (*it)[3].get<float>() : 1.f);
}

void Paint(engine::GameObject* part, const engine::Color& colour) {
    if (!part) return;
    if (auto* r = part->GetComponent<engine::MeshRenderer>()) r->color = colour;
}

// The position places the part's pivot, and the offset shifts only the mesh against it. That lets
// a limb hang from its joint, with the pivot at the hip or shoulder.
void Shape(engine::GameObject* part, engine::Vector3 position, engine::Vector3 scale,
           engine::Vector3 offset) {
    if (!part) return;
    part->transform().SetLocalPosition(position);
    if (auto* r = part->GetComponent<engine::MeshRenderer>()) {
        r->meshScale = scale;
        r->meshOffset = offset;
    }
}

}  // namespace

std::string CharacterLook::ResourcePath(const std::string& modelName) {
    return "Characters/Models/" + modelName;
}

// Gives no look only when the file is missing or is not an object. Any other mistake leaves the
// default for that member.
std::optional<CharacterLook> CharacterLook::Load(const std::string& modelName) {
    const std::string file = ResourcePath(modelName);
    const json* j = engine::World::Current().resources.LoadJson(file);
    if (!j || !j->is_object()) {
        engine::Log::Error("The look \"" + file + "\" is missing or is not a JSON object");
        return std::nullopt;
    }
    CharacterLook look;
    ReadScale(*j, "height", look.height, file);
    ReadScale(*j, "legs", look.legs, file);
    ReadScale(*j, "width", look.width, file);
    ReadScale(*j, "head", look.head, file);
    if (auto it = j->find("hat"); it != j->end()) {
        // A value that is not a string becomes empty text, matches no name and so ends in the same
        // warning as an unknown hat.
        const std::string hat = it->is_string() ? it->get<std::string>() : "";
        if (hat == "none")
            look.hat = Hat::none;
        else if (hat == "cap")
            look.hat = Hat::cap;
        else if (hat == "beanie")
            look.hat = Hat::beanie;
        else if (hat == "tall")
            look.hat = Hat::tall;
        else
            Warn(file, "hat", "is not one of none, cap, beanie, tall");
    }
    auto variants = j->find("variants");
    if (variants == j->end() || !variants->is_array() || variants->empty()) {
        Warn(file, "variants", "is not a list of outfits");
        return look;
    }
    // The defaults must go before the loop, since the first entry read becomes the base that later
    // outfits inherit from.
    look.variants.clear();
    for (std::size_t i = 0; i < variants->size(); ++i) {
        const json& v = (*variants)[i];
        // An outfit inherits the colours it does not give from the character's own look.
        Colours c = look.variants.empty() ? Colours{} : look.variants.front();
        const std::string entry = "variants[" + std::to_string(i) + "]";
        if (!v.is_object())
            Warn(file, entry, "is not an object");
        else {
            ReadColour(v, "skin", c.skin, file, entry);
            ReadColour(v, "hair", c.hair, file, entry);
            ReadColour(v, "top", c.top, file, entry);
            ReadColour(v, "legs", c.legs, file, entry);
        }
        // An invalid entry is still added, with the inherited colours, so outfit numbers keep
        // matching positions in the file: if entry 1 is bad, entry 2 is still outfit 2.
        look.variants.push_back(c);
    }
    return look;
}

// A number outside the list falls back to the first outfit: with three outfits, both -1 and 3 give
// outfit 0. The list must not be empty, as front() has no valid result then.
const CharacterLook::Colours& CharacterLook::Variant(int outfit) const {
    return outfit >= 0 && outfit < int(variants.size()) ? variants[std::size_t(outfit)] : variants.front();
}

// With all proportions at 1 this is 6 + 5.2 + 2.6 = 13.8; legs of 1.2 make it 15. The hat is not
// counted. The sum must follow the stacking in Apply.
float CharacterLook::FigureHeight() const {
    return kLegLength * legs + kTorsoHeight * height + kHeadSize * head;
}

void CharacterLook::Apply(engine::GameObject& model, int outfit) const {
    const Colours& c = Variant(outfit);
    const float leg = kLegLength * legs;
    const float torso = kTorsoHeight * height;
    // Arms follow the average of torso and legs, so a height of 1.2 with legs of 0.8 keeps the
    // standard length of 5.
    const float arm = kArmLength * (0.5f * height + 0.5f * legs);
    const float size = kHeadSize * head;
    using engine::Vector3;
    for (const char* name : {"LegL", "LegR"}) {
        engine::GameObject* part = model.FindChild(name);
        // The fourth letter of the name picks the side: L goes to negative x, R to positive. A
        // renamed part needs its side letter in the same place.
        const float side = name[3] == 'L' ? -1.f : 1.f;
        // The pivot sits at the hip, one leg length up, and the mesh centre half a leg below it,
        // so the foot reaches height 0.
        Shape(part, Vector3(side * kHipSpread * width, leg, 0),
              Vector3(kLegThickness * width, leg, kLegThickness * width), Vector3(0, -leg / 2, 0));
        Paint(part, c.legs);
    }
    engine::GameObject* body = model.FindChild("Body");
    Shape(body, Vector3(0, leg + torso / 2, 0), Vector3(kTorsoWidth * width, torso, kTorsoDepth * width),
          Vector3(0));
    Paint(body, c.top);
    for (const char* name : {"ArmL", "ArmR"}) {
        engine::GameObject* part = model.FindChild(name);
        const float side = name[3] == 'L' ? -1.f : 1.f;
        // At standard size the shoulder is at 6 + 5.2 - 0.4 = 10.8, and an arm of 5 hangs down to
        // 5.8.
        Shape(part, Vector3(side * kShoulderSpread * width, leg + torso - kShoulderDrop * height, 0),
              Vector3(kArmThickness * width, arm, kArmThickness * width), Vector3(0, -arm / 2, 0));
        Paint(part, c.top);
    }
    engine::GameObject* headPart = model.FindChild("Head");
    // The pivot is at the neck, and the mesh is raised by half its size to rest on the torso.
    Shape(headPart, Vector3(0, leg + torso, 0), Vector3(size), Vector3(0, size / 2, 0));
    Paint(headPart, c.skin);
    // The hat is a child of the head, so its positions below are measured from the neck and scale
    // with the head size.
    engine::GameObject* cap = headPart ? headPart->FindChild("cap") : nullptr;
    if (!cap) return;
    auto* r = cap->GetComponent<engine::MeshRenderer>();
    if (!r) return;
    // The hat is switched off, not removed, so a later Apply with another look can show it again.
    r->SetEnabled(hat != Hat::none);
    r->color = c.hair;
    switch (hat) {
        // Shares the cap's shape, which stays unseen because the renderer was disabled above.
        case Hat::none:
        case Hat::cap:
            r->mesh = engine::MeshRenderer::Mesh::Cylinder;
            Shape(cap, Vector3(0, size * 0.88f, size * 0.12f),
                  Vector3(size * 1.08f, size * 0.31f, size * 1.08f), Vector3(0));
            break;
        case Hat::beanie:
            r->mesh = engine::MeshRenderer::Mesh::Sphere;
            Shape(cap, Vector3(0, size * 0.8f, 0), Vector3(size * 1.05f, size * 0.7f, size * 1.05f),
                  Vector3(0));
            break;
        case Hat::tall:
            r->mesh = engine::MeshRenderer::Mesh::Cylinder;
            Shape(cap, Vector3(0, size * 1.1f, 0), Vector3(size * 0.9f, size * 0.9f, size * 0.9f),
                  Vector3(0));
            break;
    }
}
