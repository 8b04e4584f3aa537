// Every theme's scenery: placed beyond the play area on dry ground, the same every time from its
// own seed and never from the game's random numbers, and a bad dressing block refused by field.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "content/ModelView.h"
#include "content/ThemeDressing.h"
#include "content/ThemeStage.h"
#include "platform/random/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Light.h"
#include "platform/render/Terrain.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "render/BundledThemes.h"

namespace rl::test {
namespace {

// Reads the theme's file straight from the source tree, so the tests can compare what ThemeStage
// did with the values written there.
Json ThemeJson(const std::string& theme) {
    std::string file = std::string(RIDGELINE_SOURCE_RESOURCES) + "/themes/" + theme + ".json";
    return Resources::ParseJson(Resources::ReadText(file, file), file);
}

// The game scene's environment (as resources/scenes/main.json places it), the game's generator
// among its services.
struct ThemedScene {
    // Seeded with 7 so that a second Random{7} can stand beside it and show whether anything was
    // drawn from it.
    Random random{7};
    Resources resources{RIDGELINE_SOURCE_RESOURCES};
    // Declared after the generator and resources its services point to, so it is destroyed before
    // them.
    std::unique_ptr<Scene> scene;
    Terrain* terrain = nullptr;
    ThemedScene() {
        Services s;
        s.random = &random;
        s.resources = &resources;
        scene = std::make_unique<Scene>(s, "themed");
        scene->CreateObject("Sun")->AddComponent<Light>();
        GameObject* env = scene->CreateObject("Environment");
        env->transform().SetPosition({0, -0.03f, 20});
        terrain = env->AddComponent<Terrain>();
    }
    // Collects the children of the scenery's root object, in their order below it; with no root
    // the list is empty.
    std::vector<GameObject*> Props() {
        std::vector<GameObject*> out;
        GameObject* root = scene->FindByName(ThemeDressing::kRootName);
        if (!root) return out;
        for (int i = 0; i < root->transform().childCount(); ++i) out.push_back(&root->transform().GetChild(i)->gameObject());
        return out;
    }
};

class ThemeDressingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ThemeDressingTest, PropsStandOutsideThePlayAreaOnDryGround) {
    ThemedScene s;
    Random untouched{7};
    ThemeStage::Apply(*s.scene, s.resources, GetParam());
    // Parses the same block a second time to learn the counts and the ring that the placed props
    // must match.
    ThemeDressing::Layout layout = ThemeDressing::Parse(ThemeJson(GetParam())["Dressing"], GetParam());
    std::vector<GameObject*> props = s.Props();
    // The lower bound below is strict and rounds down: 30 wanted props give 30 * 3 / 4 = 22, so at
    // least 23 must stand.
    int wanted = 0;
    for (const auto& k : layout.kinds) wanted += k.count;
    // A few may find no dry spot (the docks' water), most do.
    EXPECT_GT(static_cast<int>(props.size()), wanted * 3 / 4) << GetParam();
    EXPECT_LE(static_cast<int>(props.size()), wanted);
    // The play area is given in world coordinates, but the ring's distance and HeightAt count from
    // the terrain's centre, which lies at z = 20. Without the subtraction they would measure the
    // wrong spot.
    Vec3 centre = s.terrain->transform().position();
    for (GameObject* p : props) {
        Vec3 at = p->transform().position();
        EXPECT_FALSE(at.x > ThemeDressing::kPlayMinX && at.x < ThemeDressing::kPlayMaxX && at.z > ThemeDressing::kPlayMinZ &&
                     at.z < ThemeDressing::kPlayMaxZ)
            << p->name << " at " << at.x << "," << at.z << " stands in the play area";
        float r = std::hypot(at.x - centre.x, at.z - centre.z);
        EXPECT_GE(r, layout.inner - 0.01f);
        EXPECT_LE(r, layout.outer + 0.01f);
        // Ground height is relative to the terrain, so a prop's world height adds the terrain's
        // own: 0.5 of ground gives 0.5 - 0.03 = 0.47.
        float ground = s.terrain->HeightAt(at.x - centre.x, at.z - centre.z);
        EXPECT_GE(ground, -0.3f) << p->name << " stands in water";
        EXPECT_NEAR(at.y, centre.y + ground, 1e-3f) << p->name << " stands on the ground";
        ASSERT_NE(p->GetComponent<ModelView>(), nullptr);
        EXPECT_EQ(p->GetComponent<ModelView>()->model, p->name);
    }
    // The game's generator gave nothing away.
    EXPECT_EQ(s.random.NextU64(), untouched.NextU64());
}

TEST_P(ThemeDressingTest, TheSameEveryTimeAndOnceOnly) {
    ThemedScene a, b;
    ThemeStage::Apply(*a.scene, a.resources, GetParam());
    ThemeStage::Apply(*b.scene, b.resources, GetParam());
    ThemeStage::Apply(*b.scene, b.resources, GetParam());  // a second application replaces the first
    std::vector<GameObject*> pa = a.Props(), pb = b.Props();
    // The loop indexes both lists by i, so a difference in length has to end the test here.
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i]->name, pb[i]->name);
        Vec3 d = pa[i]->transform().position() - pb[i]->transform().position();
        // Exact equality, with no tolerance: the same seed has to repeat the same arithmetic.
        EXPECT_EQ(d.SqrLength(), 0.0f);
    }
    int roots = 0;
    // A removed root may still be listed, so the count takes living ones. Two would mean the
    // second Apply added its scenery beside the first.
    for (const auto& r : b.scene->roots()) roots += r->IsAlive() && r->name == ThemeDressing::kRootName;
    EXPECT_EQ(roots, 1);
}

// Runs the two parameterised tests once per bundled theme, with the theme's name as the suffix of
// the test's name; GoogleTest accepts just letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Bundled, ThemeDressingTest, ::testing::ValuesIn(BundledThemes()),
                         [](const auto& info) { return info.param; });

TEST(ThemeDressingPlanTest, TheSeedAloneDecides) {
    ThemeDressing::Layout layout;
    layout.kinds.push_back({"prop-tree", 30, 0.8f, 1.2f, {}});
    // With null as the second argument no prop may be dropped for want of a place: the full 30 are
    // expected back.
    auto first = ThemeDressing::Plan(layout, nullptr), again = ThemeDressing::Plan(layout, nullptr);
    layout.seed = 2;
    auto other = ThemeDressing::Plan(layout, nullptr);
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(other.size(), 30u);
    int same = 0, moved = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        same += (first[i].position - again[i].position).SqrLength() == 0 && first[i].yaw == again[i].yaw;
        // Counts props more than one unit from their old place. Asking for over 25 of the 30
        // leaves room for a few that land near it by chance.
        moved += (first[i].position - other[i].position).SqrLength() > 1;
        EXPECT_GE(first[i].scale, 0.8f);
        EXPECT_LE(first[i].scale, 1.2f);
    }
    EXPECT_EQ(same, 30);
    EXPECT_GT(moved, 25);
}

TEST(ThemeDressingPlanTest, BadBlocksAreRefusedByField) {
    struct Case {
        const char* block;
        const char* where;
    } cases[] = {
        {R"({"props": [{"model": "no-such", "count": 3}]})", "props[0].model"},
        {R"({"props": [{"model": "prop-tree", "count": 100000}]})", "props[0].count"},
        {R"({"props": [{"model": "prop-tree", "count": 2, "scale": [2, 1]}]})", "props[0].scale"},
        {R"({"props": [{"model": "prop-tree", "count": 2, "size": 3}]})", "props[0].size"},
        {R"({"inner": 90, "outer": 40})", "outer"},
        {R"({"seed": 1.5})", "seed"},
        {R"({"props": {"model": "prop-tree"}})", "props"},
        {R"({"spread": 3})", "spread"},
    };
    // Each block must raise a LoadError that names both the file and the offending field. Getting
    // past Parse means the block was accepted, and an exception of another type escapes the catch
    // and fails the test. With inner 90 and outer 40 it is outer that gets the blame.
    for (const Case& c : cases) {
        try {
            ThemeDressing::Parse(Json::parse(c.block), "themes/x.json");
            ADD_FAILURE() << c.block << " was taken";
        } catch (const LoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("themes/x.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.where), std::string::npos) << c.block << ": " << what;
        }
    }
}

// The theme's paints reach the vehicles and cover already in the scene and those that come later
// (cars of a later wave); the barrel keeps its own red.
TEST(ThemePaletteTest, PaintReachesModelsWokenBeforeAndAfter) {
    ThemedScene s;
    s.scene->CreateObject("Theme")->AddComponent<ThemeStage>();
    // Fills in model and paint before waking the object, so the view has both when it wakes. The
    // scene owns the view, so the returned pointer is good while that object lives.
    auto view = [&](const char* model, ModelView::Paint paint) {
        GameObject* obj = s.scene->CreateObject(model);
        auto* v = obj->AddComponent<ModelView>();
        v->model = model;
        v->paint = paint;
        s.scene->WakeSubtree(*obj);
        return v;
    };
    ModelView* before = view("car-body", ModelView::Paint::Vehicle);
    EXPECT_EQ(before->material()->color, ThemeStage::kVehiclePaint);
    ThemeStage::Apply(*s.scene, s.resources, "desert");
    Json palette = ThemeJson("desert")["Palette"];
    Color sand{palette["vehicle"][0].get<float>(), palette["vehicle"][1].get<float>(), palette["vehicle"][2].get<float>(), 1};
    Color prop{palette["prop"][0].get<float>(), palette["prop"][1].get<float>(), palette["prop"][2].get<float>(), 1};
    // If the desert's vehicle paint equalled the default, the check on the earlier car would pass
    // without any repainting.
    ASSERT_NE(sand, ThemeStage::kVehiclePaint);
    ModelView* after = view("car-body", ModelView::Paint::Vehicle);
    ModelView* crate = view("prop-crate", ModelView::Paint::Prop);
    ModelView* barrel = view("prop-barrel", ModelView::Paint::None);
    // This car woke before Apply, so its colour must have changed since the check above; the next
    // one woke afterwards and must pick the theme's paint up on waking.
    EXPECT_EQ(before->material()->color, sand);
    EXPECT_EQ(after->material()->color, sand);
    EXPECT_EQ(crate->material()->color, prop);
    // Paint::None leaves the material white even with a theme applied.
    EXPECT_EQ(barrel->material()->color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace rl::test
