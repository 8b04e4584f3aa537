// The vehicles and props as drawn: outlines unlike the boxes they stand in for, the car's damage
// showing stage by stage, its gun swinging round to the player, the rotors turning, and the cover
// models following the sizes and colours levels give the plain shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/ModelView.h"
#include "content/PropModels.h"
#include "content/VehicleModels.h"
#include "enemies/CarWithGun.h"
#include "fighting/BareFight.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SkinnedParts.h"
#include "platform/resources/LoadError.h"
#include "render/RenderFixture.h"

namespace rl::test {
namespace {

using Mask = std::vector<bool>;

int Count(const Mask& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }

// Share of the pixels covered by either mask that only one of them covers.
double Apart(const Mask& a, const Mask& b) {
    int only = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        only += a[i] != b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<double>(only) / either : 0.0;
}

int PixelsChanged(const Frame& a, const Frame& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Pixel p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
        }
    return n;
}

// The kit's templates in a bare fight scene (a stand-in battle, silent sounds), drawn against black.
class KitLookTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fight.scene.reset();
        Services s = services;
        s.trace = &fight.trace;
        s.random = &fight.random;
        s.resources = &fight.resources;
        scene = std::make_unique<Scene>(s, "kit");
        Battle::Register(*scene, fight.battle);
        fight.scene = std::move(scene);
        fight.Sounds();
        scene = std::move(fight.scene);
        GameObject* cam = scene->CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->clearColor = {0, 0, 0, 1};
        GameObject* sun = scene->CreateObject("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->fogDensity = 0;
        scene->WakeSubtree(*cam);
        scene->WakeSubtree(*sun);
    }

    GameObject* Spawn(const std::string& name) {
        return fight.resources.Instantiate(*scene, *fight.resources.LoadTemplate("templates/" + name));
    }
    // The camera looking at `centre` from `distance` away, up and to the front right.
    void View(Vec3 centre, float distance) {
        Vec3 dir = Vec3{0.55f, 0.45f, 0.7f}.Normalized();
        camera->transform().SetPosition(centre + dir * distance);
        camera->transform().SetRotation(Quat::LookRotation((dir * -1.0f).Normalized()));
    }
    Mask Covered() {
        Frame f = Draw();
        Mask m(static_cast<size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) m[static_cast<size_t>(y * kWidth + x)] = f.At(x, y).Brightness() > 6;
        return m;
    }
    // The outline of a plain box of `size` at `centre`, alone in the view.
    Mask BoxOutline(Vec3 centre, Vec3 size, GameObject* hide) {
        hide->SetActive(false);
        GameObject* box = scene->CreateObject("Box");
        box->transform().SetPosition(centre);
        auto* r = box->AddComponent<MeshRenderer>();
        r->size = size;
        scene->WakeSubtree(*box);
        Mask m = Covered();
        scene->DestroyImmediate(box);
        hide->SetActive(true);
        return m;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += BareFight::kFrame) scene->Tick(BareFight::kFrame);
    }

    BareFight fight;
    Camera* camera = nullptr;
};

// Bounds of a model's mesh in its own frame.
std::pair<Vec3, Vec3> Bounds(std::string_view model) {
    const MeshData* mesh = ModelLibrary::Find(model)->Find(ModelView::kPart);
    float inf = std::numeric_limits<float>::max();
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const MeshVertex& v : mesh->vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    return {lo, hi};
}

TEST(KitModelsTest, EveryModelIsLowPolyAndFlatShaded) {
    std::vector<std::string_view> names(VehicleModels::kNames.begin(), VehicleModels::kNames.end());
    names.insert(names.end(), PropModels::kCover.begin(), PropModels::kCover.end());
    names.insert(names.end(), PropModels::kDressing.begin(), PropModels::kDressing.end());
    for (std::string_view name : names) {
        const Model* model = ModelLibrary::Find(name);
        ASSERT_NE(model, nullptr) << name;
        const MeshData* mesh = model->Find(ModelView::kPart);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GE(mesh->triangleCount(), 10u) << name;
        EXPECT_LE(mesh->triangleCount(), 1500u) << name;
        // Flat shading: the three corners of every facet share its normal.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            Vec3 n = mesh->vertices[mesh->indices[i]].normal;
            for (size_t k = 1; k < 3; ++k) ASSERT_GT(Dot(n, mesh->vertices[mesh->indices[i + k]].normal), 0.999f) << name;
        }
    }
}

// The cover models stay inside the boxes their colliders take.
TEST(KitModelsTest, CoverModelsFitTheirColliders) {
    struct Case {
        std::string_view model;
        Vec3 lo, hi;
    } cases[] = {{"prop-barrel", {-0.4f, -0.6f, -0.4f}, {0.4f, 0.66f, 0.4f}},
                 {"prop-crate", {-0.8f, -0.6f, -0.8f}, {0.8f, 0.6f, 0.8f}},
                 {"prop-sandbags", {-1.5f, -0.55f, -0.4f}, {1.5f, 0.55f, 0.4f}},
                 {"prop-wall", {-0.3f, -1, -2}, {0.3f, 1, 2}},
                 {"prop-rock", {-1, -0.5f, -0.4f}, {1, 0.5f, 0.4f}},
                 {"car-body", {-1.1f, 0, -2.1f}, {1.1f, 1.85f, 2.2f}}};
    const float slack = 0.01f;
    for (const Case& c : cases) {
        auto [lo, hi] = Bounds(c.model);
        EXPECT_GE(lo.x, c.lo.x - slack) << c.model;
        EXPECT_GE(lo.y, c.lo.y - slack) << c.model;
        EXPECT_GE(lo.z, c.lo.z - slack) << c.model;
        EXPECT_LE(hi.x, c.hi.x + slack) << c.model;
        EXPECT_LE(hi.y, c.hi.y + slack) << c.model;
        EXPECT_LE(hi.z, c.hi.z + slack) << c.model;
    }
}

// Each gun's flash shows at the tip of its drawn barrel.
TEST(KitBehaviourTest, MuzzleFlashesSitAtTheBarrelTips) {
    BareFight fight;
    struct Case {
        const char* tmpl;
        const char* gunModel;  // the object drawing the gun
        const char* flash;     // the object whose flash shows
        const char* model;
    } cases[] = {{"PlayerJeep", "Gun/Model", "Gun/Muzzle", "jeep-gun"},
                 {"ArmedCar", "Mesh/TurretLook", "Turret/Gun/FireRoot", "car-turret"}};
    for (const Case& c : cases) {
        GameObject* root = fight.resources.Instantiate(*fight.scene, *fight.resources.LoadTemplate(std::string("templates/") + c.tmpl));
        auto [lo, hi] = Bounds(c.model);
        Transform& gun = *root->transform().Find(c.gunModel);
        // The barrel's tip: the front of the model, on its axis at the flash's height.
        Vec3 flash = gun.InverseTransformPoint(root->transform().Find(c.flash)->position());
        EXPECT_NEAR(flash.z, hi.z, 0.1f) << c.tmpl;
        EXPECT_NEAR(flash.x, 0, 0.01f) << c.tmpl;
        EXPECT_GT(flash.y, lo.y) << c.tmpl;
        EXPECT_LT(flash.y, hi.y) << c.tmpl;
        fight.scene->DestroyImmediate(root);
    }
}

TEST_F(KitLookTest, VehiclesAndTheBarrelAreNotBoxes) {
    fight.battle.player = {0, 0, 40};  // straight ahead: the car faces +z
    struct Case {
        std::string tmpl, object;  // the template, and the object whose box it is compared with
        Vec3 boxCentre, boxSize;   // in that object's frame
        float distance;
    };
    auto [clo, chi] = Bounds("copter-body");
    const Case cases[] = {
        {"ArmedCar", "Body", {0, 0.85f, 0}, {2.2f, 1.7f, 4.2f}, 9},
        {"Barrel", "", {0, 0.6f, 0}, {0.8f, 1.2f, 0.8f}, 3},
        {"Copter", "Copter", (clo + chi) * 0.5f, chi - clo, 11},
    };
    for (const Case& c : cases) {
        GameObject* root = Spawn(c.tmpl);
        GameObject* at = c.object.empty() ? root : &root->transform().Find(c.object)->gameObject();
        Vec3 centre = at->transform().position() + c.boxCentre;
        View(centre, c.distance);
        Mask drawn = Covered();
        Mask box = BoxOutline(centre, c.boxSize, root);
        EXPECT_GT(Count(drawn), kWidth * kHeight / 20) << c.tmpl << " is drawn";
        EXPECT_GT(Apart(drawn, box), 0.2) << c.tmpl << " has the outline of its box";
        scene->DestroyImmediate(root);
    }
}

TEST_F(KitLookTest, TheCarShowsEachStageOfDamage) {
    fight.battle.player = {0, 0, 40};
    GameObject* car = Spawn("ArmedCar");
    GameObject& body = car->transform().Find("Body")->gameObject();
    View({0, 1, 0}, 9);
    Run(0.5f);
    std::vector<Frame> stages{Draw()};
    // From 150 hit points: below 90 it smokes, below 45 it burns, at 0 it is a wreck.
    for (float damage : {70.0f, 40.0f, 50.0f}) {
        Hit(body, damage);
        Run(0.6f);
        stages.push_back(Draw());
    }
    ASSERT_EQ(fight.battle.DeathsOf(car->name), 1) << "the last hit kills the car";
    const char* names[] = {"intact", "damaged", "burning", "wrecked"};
    for (size_t i = 0; i < stages.size(); ++i)
        for (size_t j = i + 1; j < stages.size(); ++j)
            EXPECT_GT(PixelsChanged(stages[i], stages[j]), 400) << names[i] << " and " << names[j] << " look alike";
}

// Without a window: the fight scene alone.
TEST(KitBehaviourTest, TheCarsGunSwingsToThePlayerAtAGunnersPace) {
    BareFight fight;
    fight.battle.player = {0, 0, 30};
    GameObject* car = fight.resources.Instantiate(*fight.scene, *fight.resources.LoadTemplate("templates/ArmedCar"));
    auto* controller = car->GetComponent<CarWithGun>();
    ASSERT_TRUE(controller->gunLook);
    Transform& gun = *controller->gunLook.Get();
    fight.scene->Tick(BareFight::kFrame);
    auto yaw = [](const Transform& t) { Vec3 f = t.forward(); return std::atan2(f.x, f.z) * 57.29578f; };
    EXPECT_NEAR(yaw(gun), 0, 1);
    // The player moves a quarter turn round; the car itself turns only when it next fires.
    fight.battle.player = {30, 0, -0.6f};
    for (int i = 0; i < 6; ++i) fight.scene->Tick(BareFight::kFrame);
    float speed = CarWithGun::kGunLookTurnSpeed * 0.1f;
    EXPECT_NEAR(yaw(gun), speed, 2.0f) << "turning at its pace";
    EXPECT_NEAR(yaw(car->transform()), 0, 0.5f);
    for (int i = 0; i < 60; ++i) fight.scene->Tick(BareFight::kFrame);
    EXPECT_NEAR(yaw(gun), 90, 1.5f) << "on the player";
}

TEST(KitBehaviourTest, BothRotorsTurn) {
    BareFight fight;
    GameObject* rig = fight.resources.Instantiate(*fight.scene, *fight.resources.LoadTemplate("templates/Copter"));
    Transform& main = *rig->transform().Find("Copter/Rotor");
    Transform& tail = *rig->transform().Find("Copter/TailRotor");
    Quat main0 = main.localRotation(), tail0 = tail.localRotation();
    fight.scene->Tick(BareFight::kFrame);
    fight.scene->Tick(BareFight::kFrame);
    EXPECT_GT(Quat::AngleBetween(main0, main.localRotation()), 5);
    EXPECT_GT(Quat::AngleBetween(tail0, tail.localRotation()), 5);
    // The tail rotor turns about the boom's side axis: its own x stays put.
    EXPECT_GT(Dot(tail.localRotation() * Vec3::Right(), Vec3::Right()), 0.999f);
}

// Levels resize and recolour the cover's plain shapes; the models follow, the colliders stay.
TEST(KitBehaviourTest, CoverModelsTakeTheShapesSizeAndColour) {
    BareFight fight;
    auto tmpl = fight.resources.LoadTemplateText(R"({"name": "Cover", "children": [
        {"template": "templates/Crate", "name": "Long",
         "overrides": {"BoxCollider": {"size": [0.8, 1.1, 3]}, "MeshRenderer": {"size": [0.8, 1.1, 3], "color": [0.29, 0.21, 0.12, 1]}}},
        {"template": "templates/Sandbags", "name": "Plain"}]})",
                                                  "cover.json");
    GameObject* cover = fight.resources.Instantiate(*fight.scene, *tmpl);
    struct Case {
        const char* name;
        Vec3 scale, collider;
        float tintRed;
    } cases[] = {{"Long", {0.5f, 1.1f / 1.2f, 3 / 1.6f}, {0.8f, 1.1f, 3}, 0.5f}, {"Plain", {1, 1, 1}, {3, 1.1f, 0.8f}, 1}};
    for (const Case& c : cases) {
        GameObject& obj = cover->transform().Find(c.name)->gameObject();
        EXPECT_FALSE(obj.GetComponent<MeshRenderer>()->enabled()) << c.name << ": the plain shape is hidden";
        Transform* look = obj.transform().Find("Look");
        ASSERT_NE(look, nullptr) << c.name;
        Vec3 s = look->localScale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-4f) << c.name;
        EXPECT_NEAR(s.y, c.scale.y, 1e-4f) << c.name;
        EXPECT_NEAR(s.z, c.scale.z, 1e-4f) << c.name;
        Vec3 box = obj.GetComponent<BoxCollider>()->size;
        EXPECT_NEAR(box.x, c.collider.x, 1e-5f) << c.name;
        EXPECT_NEAR(box.z, c.collider.z, 1e-5f) << c.name;
        const SkinnedParts* drawn = look->gameObject().GetComponent<SkinnedParts>();
        ASSERT_NE(drawn, nullptr) << c.name;
        EXPECT_EQ(drawn->model, obj.GetComponent<ModelView>()->model);
        // The theme's prop paint is white without a theme: the tint is the colour ratio alone.
        EXPECT_NEAR(drawn->material().color.r, c.tintRed, 1e-3f) << c.name;
    }
}

TEST(KitBehaviourTest, AViewOfAnUnknownModelIsRefused) {
    BareFight fight;
    try {
        fight.resources.LoadTemplateText(R"({"name": "P", "components": [{"type": "ModelView", "fields": {"model": "prop-teapot"}}]})", "p.json");
        ADD_FAILURE() << "taken";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("ModelView.model"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("prop-teapot"), std::string::npos) << e.what();
    }
}

// Code that flashes the plain shape (a barrel hit) shows on the model that stands in for it.
TEST(KitBehaviourTest, TheBarrelsModelFlashesWithItsShape) {
    BareFight fight;
    GameObject* barrel = fight.resources.Instantiate(*fight.scene, *fight.resources.LoadTemplate("templates/Barrel"));
    const SkinnedParts* drawn = barrel->transform().Find("Look")->gameObject().GetComponent<SkinnedParts>();
    fight.scene->Tick(BareFight::kFrame);
    Color before = drawn->material().color;
    Hit(*barrel, 10);
    fight.scene->Tick(BareFight::kFrame);
    EXPECT_EQ(drawn->material().color, (Color{0, 0, 0, 1}));
    for (int i = 0; i < 60; ++i) fight.scene->Tick(BareFight::kFrame);
    // Back within the 8-bit step the flash restores its colour to (larger on a dark channel).
    EXPECT_NEAR(drawn->material().color.r, before.r, 0.02f);
    EXPECT_NEAR(drawn->material().color.g, before.g, 0.02f);
}

// Only a view standing in for a renderer follows it frame by frame; a plain view (a vehicle's
// body) keeps its paint and drops out of the late pass after its first frame.
TEST(KitBehaviourTest, OnlyAViewStandingInForARendererIsCalledEveryFrame) {
    struct Counted : ModelView {
        int calls = 0;
        void LateUpdate(float dt) override {
            ++calls;
            ModelView::LateUpdate(dt);
        }
    };
    BareFight fight;
    struct Case {
        const char* name;
        bool fitted;
        int calls;  // over five frames
    };
    for (Case c : {Case{"plain", false, 1}, Case{"fitted", true, 5}}) {
        SCOPED_TRACE(c.name);
        GameObject* obj = fight.scene->CreateObject(c.name);
        if (c.fitted) obj->AddComponent<MeshRenderer>()->material().color = {0.5f, 0.5f, 0.5f, 1};
        auto* view = obj->AddComponent<Counted>();
        view->model = "car-body";
        view->tint = {0.8f, 0.6f, 0.4f, 1};
        view->fitRenderer = c.fitted;
        fight.scene->WakeSubtree(*obj);
        for (int i = 0; i < 5; ++i) fight.scene->Tick(BareFight::kFrame);
        EXPECT_EQ(view->calls, c.calls);
        EXPECT_NEAR(view->material()->color.r, c.fitted ? 0.4f : 0.8f, 1e-4f);
        if (!c.fitted) continue;
        obj->GetComponent<MeshRenderer>()->material().color = {0, 0, 0, 1};
        fight.scene->Tick(BareFight::kFrame);
        EXPECT_EQ(view->material()->color.r, 0.0f);
    }
}

}  // namespace
}  // namespace rl::test
