// What loading refuses beyond single values: places and scales outside the world, keys said
// twice, references left empty, and templates checked against a broken one that refers back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "resources/LoadErrorOf.h"
#include "support/TempDir.h"

namespace rl {
namespace {

// A component of this test only, with each kind of reference field.
struct ProbeRecord {
    Ref<Transform> point;
    Ref<Transform> spare;
    // Optional applies to the field named just before it, so spare may be left out while point
    // must be given.
    static void Describe(RecordFields<ProbeRecord>& f) { f.Field("point", &ProbeRecord::point).Field("spare", &ProbeRecord::spare).Optional(); }
};

// Here target and the entries of points must name something, while helper and effect may stay
// empty. The records nest a reference one level deeper, to show that the check goes into a
// record's own fields.
class RefProbe : public Component {
public:
    Ref<GameObject> target;
    Ref<Transform> helper;
    TemplateRef effect;
    std::vector<Ref<Transform>> points;
    std::vector<ProbeRecord> records;
    // Turns on the type's own rule below, so one case can reach it while the others meet the
    // general check.
    bool explained = false;
};

}  // namespace

// Supplies the body of RegisterType_RefProbe, called just below. Order matters in the chain: each
// Optional loosens the Field right before it, so helper and effect are optional and target is not.
RL_REGISTER_COMPONENT(RefProbe) {
    t.Field("target", &RefProbe::target)
        .Field("helper", &RefProbe::helper)
        .Optional()
        .Field("effect", &RefProbe::effect)
        .Optional()
        .Field("points", &RefProbe::points)
        .Field("records", &RefProbe::records)
        .Field("explained", &RefProbe::explained);
    // A rule of the type's own speaks before the general one.
    t.Rule([](RefProbe& p, LoadContext& ctx) {
        // With explained left false, an empty target gets past this rule and meets the general
        // missing-reference message instead.
        if (p.explained && !p.target) ctx.Fail("a probe needs a target to look at");
    });
}
// The comma expression calls the registration and yields true, so initialising this constant adds
// RefProbe to the registry at start-up, before the tests load anything.
const bool refProbeRegistered = (RegisterType_RefProbe(TypeRegistry::Get()), true);

namespace {

using rl::test::ErrorOf;

struct Case {
    const char* name;
    std::string text;
    const char* expect;  // empty: loads
};

// Writes each case as templates/A.json in a directory of its own and loads it through a new
// Resources, so nothing cached by one case reaches the next. ErrorOf gives an empty string when
// the load succeeds, and the trace names the case in a failure.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("templates/A.json", c.text);
        Resources res(dir.path());
        const std::string err = ErrorOf(res, "templates/A");
        if (std::string(c.expect).empty()) {
            EXPECT_EQ(err, "");
            continue;
        }
        // Searching with rfind from position 0 asks whether the message starts with this text. The
        // path is reported as below resources/, not by the temporary directory, and the message
        // has to fit on one line.
        EXPECT_EQ(err.rfind("resources/templates/A.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
}

// A parent at `parentPos` scaled by `parentScale`, and a child at `childPos` below it.
std::string Nested(const std::string& parentPos, const std::string& parentScale, const std::string& childPos,
                   const std::string& childScale = "[1, 1, 1]") {
    // P sits under A and C under P, so errors about the child speak of A/P/C. A itself is given no
    // position or scale, which leaves the sums and products to P and C.
    return R"({"name": "A", "children": [{"name": "P", "position": )" + parentPos + R"(, "scale": )" + parentScale +
           R"(, "children": [{"name": "C", "position": )" + childPos + R"(, "scale": )" + childScale + "}]}]}";
}

// The limits themselves are allowed: 100000 and 1000 load, 100000.5 and 1000.5 do not. In the
// nested cases the parent's values carry over: 90000 + 20000 = 110000 and 1000 * 200 = 200000 are
// too far out, and 100 * 20 = 2000 is too large a scale. The last case stays within: 50000 + 10 *
// 4000 = 90000, and 10 * 100 = 1000 is right on the scale limit.
TEST(WorldBounds, PlacesAndScalesOutsideTheWorldAreRefused) {
    ExpectCases({
        {"a crate at x = 1e37", R"({"name": "A", "children": [{"name": "Crate", "position": [1e37, 0, 0]}]})",
         "object \"A/Crate\", position: each of x, y, z must be within +-100000"},
        {"just beyond the edge", R"({"name": "A", "position": [0, -100000.5, 0]})", "position: each of x, y, z must be within"},
        {"on the edge", R"({"name": "A", "position": [100000, -100000, 100000]})", ""},
        {"an Euler angle far beyond a turn", R"({"name": "A", "rotation": [0, 1e30, 0]})", "rotation: each of x, y, z"},
        {"scale 0", R"({"name": "A", "scale": [1, 0, 1]})", "\"scale\" must be above 0 and at most 1000"},
        {"negative scale", R"({"name": "A", "scale": [-1, 1, 1]})", "\"scale\" must be above 0"},
        {"scale beyond 1000", R"({"name": "A", "scale": [1000.5, 1, 1]})", "\"scale\" must be above 0 and at most 1000"},
        {"scale of 1000", R"({"name": "A", "scale": [1000, 1000, 1000]})", ""},
        {"a component's vector", R"({"name": "A", "components": [{"type": "BoxCollider", "fields": {"center": [0, 2e5, 0]}}]})",
         "BoxCollider.center: each of x, y, z must be within"},
        // Each value within range, the sums and products beyond it.
        {"positions that add up", Nested("[90000, 0, 0]", "[1, 1, 1]", "[20000, 0, 0]"),
         "object \"A/P/C\": its world position lies beyond +-100000"},
        {"a scaled parent carries its child away", Nested("[0, 0, 0]", "[1000, 1, 1]", "[200, 0, 0]"),
         "object \"A/P/C\": its world position lies beyond"},
        {"scales that multiply", Nested("[0, 0, 0]", "[100, 100, 100]", "[0, 0, 0]", "[20, 1, 1]"),
         "object \"A/P/C\": its world scale exceeds 1000"},
        {"nested within range", Nested("[50000, 0, 0]", "[10, 10, 10]", "[4000, 0, 0]", "[100, 1, 1]"), ""},
    });
}

// The sum 60000 + 60000 = 120000 is out of bounds though each value alone is allowed. With the
// root at the origin instead, the child would stand at 60000 and pass.
TEST(WorldBounds, ATemplateRootIsPlacedAtItsOwnPosition) {
    // The world check of validation places the root where its file puts it.
    ExpectCases({{"root and child add up", R"({"name": "A", "position": [60000, 0, 0], "children": [{"name": "C", "position": [60000, 0, 0]}]})",
                  "object \"A/C\": its world position lies beyond"}});
}

// The rule holds within a single object, nested ones included: siblings, or a parent and its
// child, may use the same key, as the last two cases show.
TEST(DuplicateKeys, AreRefusedNamingTheKey) {
    ExpectCases({
        {"name twice", R"({"name": "A", "name": "B"})", "key \"name\" appears twice in one object"},
        // With the last one winning, the first list's unknown type would never be seen.
        {"components twice hiding an unknown type",
         R"({"name": "A", "components": [{"type": "Teleporter"}], "components": []})", "key \"components\" appears twice"},
        {"a field twice", R"({"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "size": [2, 2, 2]}}]})",
         "key \"size\" appears twice"},
        {"a key twice deep inside", R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C", "tag": "x", "tag": "y"}]}]})",
         "key \"tag\" appears twice"},
        {"the same key in sibling objects", R"({"name": "A", "children": [{"name": "B"}, {"name": "C"}]})", ""},
        {"the same key in parent and child", R"({"name": "A", "children": [{"name": "A"}]})", ""},
    });
}

// The child T is there for the references in the fields to find.
std::string Probe(const std::string& fields) {
    return R"({"name": "A", "children": [{"name": "T"}], "components": [{"type": "RefProbe", "fields": )" + fields + "}]}";
}

// Leaving a required reference out and setting it to null are refused alike. An empty list is
// fine, but a null inside one is refused, with its index in the message. The last case breaks both
// the type's rule and the general one, and expects the rule's words.
TEST(RequiredReferences, AreRefusedWhenLeftOutUnlessOptional) {
    ExpectCases({
        {"everything given", Probe(R"({"target": {"ref": "T"}, "points": [{"ref": "T"}], "records": [{"point": {"ref": "T"}}]})"), ""},
        {"left out", Probe(R"({})"), "object \"A\", RefProbe.target: missing reference (this field must name something)"},
        {"null", Probe(R"({"target": null})"), "RefProbe.target: missing reference"},
        {"optional ones left out or null", Probe(R"({"target": {"ref": "T"}, "helper": null})"), ""},
        {"a null in a list", Probe(R"({"target": {"ref": "T"}, "points": [{"ref": "T"}, null]})"),
         "RefProbe.points[1]: missing reference (a list of references holds no null)"},
        {"an empty list", Probe(R"({"target": {"ref": "T"}, "points": []})"), ""},
        {"a record's reference left out", Probe(R"({"target": {"ref": "T"}, "records": [{"point": {"ref": "T"}}, {"spare": {"ref": "T"}}]})"),
         "RefProbe.records[1].point: missing reference"},
        {"the type's own rule explains first", Probe(R"({"explained": true})"), "RefProbe: a probe needs a target to look at"},
    });
}

// A refers to B and B to A; A is broken. Whichever is loaded first, neither passes, and a
// broken A does not leave B cached as sound.
TEST(TemplateCache, NothingCheckedAgainstABrokenTemplatePasses) {
    // Speed 0 is what breaks A; B has a valid speed and is refused because its bulleHole leads
    // back to A.
    const std::string a = R"({"name": "A", "components": [{"type": "ProjectileEnemy", "fields": {"speed": 0, "bulleHole": {"template": "templates/B"}}}]})";
    const std::string b = R"({"name": "B", "components": [{"type": "ProjectileEnemy", "fields": {"speed": 1, "bulleHole": {"template": "templates/A"}}}]})";
    for (const auto& order : std::vector<std::vector<std::string>>{{"templates/A", "templates/B"}, {"templates/B", "templates/A"}}) {
        SCOPED_TRACE(order[0] + " first");
        test::TempDir dir;
        dir.Write("templates/A.json", a);
        dir.Write("templates/B.json", b);
        // One Resources serves both rounds, so whatever the first round cached is still there in
        // the second.
        Resources res(dir.path());
        for (int round = 0; round < 2; ++round)
            for (const std::string& path : order) {
                const std::string err = ErrorOf(res, path);
                // The same error is expected for both paths, so loading B has to report what is
                // wrong in the template it refers to.
                EXPECT_NE(err.find("ProjectileEnemy.speed: must be above 0"), std::string::npos) << path << ": " << err;
            }
    }
    // Sound templates that refer to each other still load, and stay cached.
    test::TempDir dir;
    // Speed 2 makes A sound while B keeps its text from above, so the circle of references alone
    // must not be a reason to refuse.
    dir.Write("templates/A.json", R"({"name": "A", "components": [{"type": "ProjectileEnemy", "fields": {"speed": 2, "bulleHole": {"template": "templates/B"}}}]})");
    dir.Write("templates/B.json", b);
    Resources res(dir.path());
    auto first = res.LoadTemplate("templates/A");
    // Equal results from two loads mean the template came from the cache. A is asked for again
    // after B, so loading B must not have replaced it.
    EXPECT_EQ(res.LoadTemplate("templates/B"), res.LoadTemplate("templates/B"));
    EXPECT_EQ(res.LoadTemplate("templates/A"), first);
}

}  // namespace
}  // namespace rl
