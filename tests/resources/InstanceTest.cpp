// Templates placed inside templates: placement, overrides by component and field, nesting,
// references resolved from the instance, cycles refused, and errors naming the instance path.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "resources/LoadErrorOf.h"
#include "support/TempDir.h"

namespace rl {
namespace {

// A component of this test only: a reference to follow and a number to override.
class InstanceProbe : public Component {
public:
    // Filled from the "ref" to "Cap" in kBarrel, a path that starts at the barrel itself. An
    // override of null is refused as a missing reference.
    Ref<GameObject> target;
    // The barrel sets 4 and the overrides set 1, 6 or 7.5, so a probe still at 0 was never given
    // its field.
    float radius = 0;
};

}  // namespace

// The quoted names are the keys that "fields" and "overrides" use in the JSON below; a key with no
// match here, such as "radiuss", is refused as an unknown field.
RL_REGISTER_COMPONENT(InstanceProbe) { t.Field("target", &InstanceProbe::target).Field("radius", &InstanceProbe::radius); }
// The comma expression runs the registration while globals are initialised, so the type is known
// before the tests load a barrel. The bool only gives that call a place to stand.
const bool instanceProbeRegistered = (RegisterType_InstanceProbe(TypeRegistry::Get()), true);

namespace {

// A barrel whose probe points at its own child, and a rack that places two of them.
constexpr const char* kBarrel = R"({"name": "Barrel", "position": [0, 0, 9],
    "components": [{"type": "InstanceProbe", "fields": {"target": {"ref": "Cap"}, "radius": 4}}],
    "children": [{"name": "Cap", "position": [0, 1, 0],
                  "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}]})";
// B1 changes nothing but its place. B2 sets its own probe to 6 and reaches its child by name:
// under "Cap", a position and a component's fields sit side by side.
constexpr const char* kRack = R"({"name": "Rack", "children": [
    {"template": "templates/Barrel", "name": "B1", "position": [1, 0, 0]},
    {"template": "templates/Barrel", "name": "B2", "position": [2, 0, 0],
     "overrides": {"InstanceProbe": {"radius": 6}, "Cap": {"position": [0, 3, 0], "BoxCollider": {"size": [2, 2, 2]}}}}]})";

using rl::test::ErrorOf;

// The path starts below root and leaves out root's own name. Null when nothing lies at the path.
InstanceProbe* ProbeAt(GameObject* root, const std::string& path) {
    Transform* t = root->transform().Find(path);
    return t ? t->gameObject().GetComponent<InstanceProbe>() : nullptr;
}

// Both instances come from one barrel, so an override that leaked into the shared template would
// show up on Plain.
TEST(Instances, OverridesReplaceOnlyTheFieldsTheyName) {
    test::TempDir dir;
    dir.Write("templates/Barrel.json", kBarrel);
    dir.Write("levels/L.json", R"({"name": "L", "children": [{"name": "Props", "children": [
        {"template": "templates/Barrel", "name": "Plain"},
        {"template": "templates/Barrel", "name": "Big", "position": [5, 0, 0], "overrides": {"InstanceProbe": {"radius": 7.5}}}]}]})");
    Resources res(dir.path());
    Scene scene;
    // Template names leave out the ".json" that the written files carry. The returned object is L
    // itself, so the lookups start at "Props".
    GameObject* level = res.Instantiate(scene, *res.LoadTemplate("levels/L"));
    InstanceProbe* plain = ProbeAt(level, "Props/Plain");
    InstanceProbe* big = ProbeAt(level, "Props/Big");
    // Both pointers are dereferenced from here on, so a failed lookup has to end the test.
    ASSERT_TRUE(plain && big);
    EXPECT_FLOAT_EQ(plain->radius, 4);
    EXPECT_FLOAT_EQ(big->radius, 7.5f);
    // Without a position the instance stands where its template's root does.
    EXPECT_FLOAT_EQ(plain->gameObject().transform().position().z, 9);
    // A position given by the instance replaces the template's as a whole and is not added to it:
    // [5, 0, 0] puts z at 0, not at the barrel's 9.
    EXPECT_FLOAT_EQ(big->gameObject().transform().position().x, 5);
    EXPECT_FLOAT_EQ(big->gameObject().transform().position().z, 0);
    // References inside an instance start from the instance, not from the level.
    EXPECT_EQ(big->target.Get(), &level->transform().Find("Props/Big/Cap")->gameObject());
    // The same "Cap" text in one template must lead to a different object for each instance.
    EXPECT_EQ(plain->target.Get(), &level->transform().Find("Props/Plain/Cap")->gameObject());
}

// Yard places racks and each rack places barrels, so a value can be set at three levels: in the
// barrel, by the rack, and by the yard. The outermost one that names a field wins.
TEST(Instances, NestToAnyDepthWithChildOverrides) {
    test::TempDir dir;
    dir.Write("templates/Barrel.json", kBarrel);
    dir.Write("templates/Rack.json", kRack);
    // R2 addresses the barrel as "B1", the name the rack gave the instance, not as "Barrel".
    dir.Write("templates/Yard.json", R"({"name": "Yard", "children": [
        {"template": "templates/Rack", "name": "R1"},
        {"template": "templates/Rack", "name": "R2", "position": [0, 0, 10],
         "overrides": {"B1": {"InstanceProbe": {"radius": 1}}}}]})");
    Resources res(dir.path());
    Scene scene;
    GameObject* yard = res.Instantiate(scene, *res.LoadTemplate("templates/Yard"));
    // R1 has no overrides, so it shows the rack as written: 4 from the barrel for B1, 6 from the
    // rack's override for B2.
    EXPECT_FLOAT_EQ(ProbeAt(yard, "R1/B1")->radius, 4);
    EXPECT_FLOAT_EQ(ProbeAt(yard, "R1/B2")->radius, 6);
    EXPECT_FLOAT_EQ(ProbeAt(yard, "R2/B1")->radius, 1);  // the outer override reaches two levels in
    EXPECT_FLOAT_EQ(ProbeAt(yard, "R2/B2")->radius, 6);  // the inner one survives the outer placement
    Transform* cap = yard->transform().Find("R2/B2/Cap");
    ASSERT_NE(cap, nullptr);
    // These are world positions. The rack's override lifts Cap to y 3. For z, R2 adds 10, while
    // B2's [2, 0, 0] has replaced the barrel's 9 and Cap adds 0, which makes 10.
    EXPECT_FLOAT_EQ(cap->position().y, 3);
    EXPECT_FLOAT_EQ(cap->position().z, 10);
    // The reference still finds its own Cap after two placements, not the one in B1 or in R1.
    EXPECT_EQ(ProbeAt(yard, "R2/B2")->target.Get(), &cap->gameObject());
    auto* box = cap->gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // 2 comes from the rack's override; the barrel's own size is 1.
    EXPECT_FLOAT_EQ(box->size.x, 2);
}

TEST(Instances, CyclesAreRefused) {
    // The texts a and b become templates/A.json and templates/B.json; expect needs to be only a
    // part of the message.
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        const char* expect;
    };
    // In the first case B is filler. In the second the chain runs A, B, A, and the message names
    // B.json and "B/Deep/Y", because the placement that closes the loop is written there.
    const Case cases[] = {
        {"itself", R"({"name": "A", "children": [{"template": "templates/A"}]})", R"({"name": "B"})",
         "template \"templates/A\" places itself (templates/A > templates/A)"},
        {"through another", R"({"name": "A", "children": [{"template": "templates/B", "name": "X"}]})",
         R"({"name": "B", "children": [{"name": "Deep", "children": [{"template": "templates/A", "name": "Y"}]}]})",
         "templates/B.json: object \"B/Deep/Y\": template \"templates/A\" places itself (templates/A > templates/B > templates/A)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("templates/A.json", c.a);
        dir.Write("templates/B.json", c.b);
        Resources res(dir.path());
        const std::string err = ErrorOf(res, "templates/A");
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        // A refused cycle leaves nothing cached: B alone is still judged on its own.
        EXPECT_EQ(ErrorOf(res, "templates/A"), err);
    }
}

TEST(Instances, ErrorsNameTheInstancePath) {
    struct Case {
        const char* name;
        // Owns its text, because place returns a temporary string that a plain pointer would
        // outlive.
        std::string level;
        const char* expect;
    };
    // Wraps one placement as the only child of Barrels, which is why the expected paths start with
    // "Level/Barrels/".
    auto place = [](const std::string& instance) {
        return R"({"name": "Level", "children": [{"name": "Barrels", "children": [)" + instance + "]}]}";
    };
    // An instance appears in a path as its name followed by its template in brackets. The last
    // case gives no name, so the template path stands in for it: "templates/Barrel
    // (templates/Barrel)". A missing template or an unknown key is reported with the bare name,
    // without the brackets.
    const Case cases[] = {
        {"unknown field", place(R"({"template": "templates/Barrel", "name": "B2", "overrides": {"InstanceProbe": {"radiuss": 1}}})"),
         "resources/levels/L.json: Level/Barrels/B2 (templates/Barrel) > InstanceProbe.radiuss: unknown field \"radiuss\""},
        {"wrong value type", place(R"({"template": "templates/Barrel", "name": "B2", "overrides": {"InstanceProbe": {"radius": "big"}}})"),
         "resources/levels/L.json: object \"Level/Barrels/B2 (templates/Barrel)\", InstanceProbe.radius: expected a number"},
        {"a child's component", place(R"({"template": "templates/Barrel", "name": "B2", "overrides": {"Cap": {"BoxCollider": {"size": 3}}}})"),
         "object \"Level/Barrels/B2 (templates/Barrel)/Cap\", BoxCollider.size"},
        // A field the template leaves out, added by the override, is decoded as its own field.
        {"a field the template leaves out", place(R"({"template": "templates/Barrel", "name": "B2", "overrides": {"Cap": {"BoxCollider": {"isTrigger": 1}}}})"),
         "object \"Level/Barrels/B2 (templates/Barrel)/Cap\", BoxCollider.isTrigger: expected true or false"},
        // Reported once every component is decoded, still naming the object where it was found.
        {"a reference emptied", place(R"({"template": "templates/Barrel", "name": "B2", "overrides": {"InstanceProbe": {"target": null}}})"),
         "object \"Level/Barrels/B2 (templates/Barrel)\", InstanceProbe.target: missing reference"},
        {"no such part", place(R"({"template": "templates/Barrel", "name": "B2", "overrides": {"Lid": {}}})"),
         "Level/Barrels/B2 (templates/Barrel) > Lid: names no component of this object and no child of it"},
        {"missing template", place(R"({"template": "templates/Keg", "name": "K"})"),
         "resources/levels/L.json: object \"Level/Barrels/K\": no resource \"templates/Keg\""},
        {"unknown key", place(R"({"template": "templates/Barrel", "name": "B2", "tag": "Enemy"})"),
         "object \"Level/Barrels/B2\": unknown key \"tag\" in a template instance"},
        {"position in the overrides of the root", place(R"({"template": "templates/Barrel", "overrides": {"position": [0, 0, 0]}})"),
         "Level/Barrels/templates/Barrel (templates/Barrel) > position: expected an object of overrides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("templates/Barrel.json", kBarrel);
        dir.Write("levels/L.json", c.level);
        Resources res(dir.path());
        const std::string err = ErrorOf(res, "levels/L");
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        // Each message must also fit on one line, whatever part of the placement is at fault.
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
}

// The opposite of the cases above: the level's placement is sound and the mistake is in the
// barrel, so the message must lead to the barrel's file.
TEST(Instances, AFaultInsideThePlacedTemplateNamesItsOwnFile) {
    test::TempDir dir;
    dir.Write("templates/Barrel.json", R"({"name": "Barrel", "components": [{"type": "InstanceProbe", "fields": {"target": {"ref": "Nope"}}}]})");
    dir.Write("levels/L.json", R"({"name": "L", "children": [{"template": "templates/Barrel", "name": "B"}]})");
    Resources res(dir.path());
    const std::string err = ErrorOf(res, "levels/L");
    // rfind with position 0 can match only at the very start, so this checks a prefix; find would
    // also accept the file name further along.
    EXPECT_EQ(err.rfind("resources/templates/Barrel.json: ", 0), 0u) << err;
    EXPECT_NE(err.find("no object at \"Nope\""), std::string::npos) << err;
}

}  // namespace
}  // namespace rl
