// Authored fields: a field that cannot be used is skipped with one warning naming the template, the
// object, the component and the field, and every other field still loads; one curve reader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;
using nlohmann::json;

namespace {
// Every field has a default that differs from the values the cases load, so a skipped field can be
// told from a loaded one. The default curve is flat at 5 and reads 5 at any time between its keys.
class Tuned : public Component {
    ENGINE_COMPONENT(Tuned, Component)
public:
    float gravity = 1;
    int lanes = 3;
    std::string clip = "run";
    AnimationCurve curve;
    float nestedSpeed = 0;
    Tuned() {
        curve.AddKey(0, 5, 0, 0);
        curve.AddKey(1, 5, 0, 0);
    }
    // The curve is read before lanes and clip, so a failure inside it would show if it stopped the
    // reads that follow.
    void Load(const json& d) override {
        JsonRead(d, "gravity", gravity);
        JsonReadCurve(d, "curve", curve);
        JsonRead(d, "lanes", lanes);
        if (const json* nested = JsonField(d, "nested")) JsonRead(*nested, "speed", nestedSpeed);
        JsonRead(d, "clip", clip);
    }
};
ENGINE_REGISTER_COMPONENT(Tuned);

// Puts the fields on a child of the root, so a warning has to give the whole path "Root/Part". The
// fields are copied before the type is added, which leaves the case's own data unchanged.
json Template(const json& fields) {
    json component = fields;
    component["type"] = "Tuned";
    return {{"name", "Root"}, {"children", {{{"name", "Part"}, {"components", {component}}}}}};
}
}  // namespace

class FieldLoadTest : public WorldFixture {};

TEST_F(FieldLoadTest, BadFieldsAreSkippedOneWarningEachAndTheRestLoads) {
    const std::string where = "Template \"Prefabs/Test\", object \"Root/Part\", component Tuned, field ";
    // The field at0_25 is the curve's value at time 0.25, worked out as a cubic Hermite segment
    // from (0, 0) to (1, 1). With flat tangents it is 3*0.0625 - 2*0.015625 = 0.15625. An end
    // tangent of 4 adds 4*(0.015625 - 0.0625) = -0.1875, giving -0.03125. The bad key case expects
    // that same number because key 1, counted from zero, is dropped and its two neighbours stay.
    struct Case {
        const char* what;
        json fields;
        std::vector<std::string> warnings;  // each must appear once, and nothing else
        float gravity, at0_25;
        int lanes;
    } cases[] = {
        {"all good, curve with tangents",
         {{"gravity", 2}, {"lanes", 4}, {"curve", {{0, 0, 0, 0}, {1, 1, 4, 4}}}},
         {},
         2,
         -0.03125f,
         4},
        {"a two-number key has flat tangents", {{"curve", {{0, 0}, {1, 1}}}}, {}, 1, 0.15625f, 3},
        {"missing fields keep their defaults", json::object(), {}, 1, 5, 3},
        {"wrong type", {{"gravity", "heavy"}, {"lanes", 5}}, {where + "\"gravity\": wrong type"}, 1, 5, 5},
        {"bad curve key, the fields after it still load",
         {{"curve", {{0, 0, 0, 0}, {0.5, "x"}, {1, 1, 4, 4}}}, {"lanes", 6}},
         {where + "\"curve\": curve key 1"},
         1,
         -0.03125f,
         6},
        {"a curve that is not a list",
         {{"curve", 3}, {"lanes", 2}},
         {where + "\"curve\": not a list"},
         1,
         5,
         2},
        {"unknown field", {{"gravty", 9}, {"gravity", 3}}, {where + "\"gravty\": unknown field"}, 3, 5, 3},
        {"nested wrong type",
         {{"nested", {{"speed", "fast"}}}},
         {where + "\"nested.speed\": wrong type"},
         1,
         5,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Warnings from the case before, or from the fixture's start, would otherwise be counted
        // against this one.
        world().log.Clear();
        // The last argument is the template name that the warnings quote, so it has to match the
        // one in the prefix above.
        GameObject* root = world().InstantiateJson(Template(c.fields), nullptr, "Prefabs/Test");
        ASSERT_NE(root, nullptr);
        Tuned* t = root->GetComponentInChildren<Tuned>(true);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gravity, c.gravity);
        EXPECT_EQ(t->lanes, c.lanes);
        // No case sets clip, and Load reads it last, so it must still hold its default after any
        // bad field before it.
        EXPECT_EQ(t->clip, "run");
        EXPECT_NEAR(t->curve.Evaluate(0.25f), c.at0_25, 1e-5f);
        std::vector<std::string> logged;
        for (const auto& e : world().log.Entries()) logged.push_back(e.message);
        // The equal count, together with each expected warning being found exactly once, rules out
        // both extra and repeated messages.
        EXPECT_EQ(logged.size(), c.warnings.size()) << ::testing::PrintToString(logged);
        for (const std::string& w : c.warnings) {
            int found = 0;
            // rfind from position 0 can match only at the start, so this counts messages that
            // begin with the expected text and leaves their endings free.
            for (const std::string& m : logged) found += m.rfind(w, 0) == 0;
            EXPECT_EQ(found, 1) << w << " in " << ::testing::PrintToString(logged);
        }
        world().DestroyImmediate(*root);
    }
}

// A field that Load never asks for is reported as unknown, as "gravty" is above. Here "nested" is
// fetched through JsonField and only its inner "speed" is read as a value, and that must be enough
// for no warning.
TEST_F(FieldLoadTest, NestedReadsCountAsReadingTheirField) {
    world().log.Clear();
    GameObject* root =
        world().InstantiateJson(Template({{"nested", {{"speed", 7}}}}), nullptr, "Prefabs/Test");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Tuned>(true)->nestedSpeed, 7);
    EXPECT_TRUE(world().log.Entries().empty());
}
