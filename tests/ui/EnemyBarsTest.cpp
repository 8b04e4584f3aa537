// The soldiers' floating bars: sized by distance within readable bounds, over the head of the
// soldier they belong to, filled as his hit points, and switched to the overlay from the world.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "health/EnemyHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/RunFixture.h"
#include "ui/EnemyBars.h"

using namespace rl;
using namespace rl::test;

namespace {

// The recorded win of level 1 run to just after its first hit on a soldier (frame 258); the
// soldier whose bar shows, or nullptr.
EnemyHealth* AfterTheFirstHit(RunFixture& run) {
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/scripts/level1-win.txt");
    std::stringstream script;
    script << in.rdbuf();
    run.Start(script.str());
    run.runner->RunTo(259);
    EnemyHealth* hurt = nullptr;
    for (Component* c : run.runner->scene()->ComponentsOfType<EnemyHealth>()) {
        auto* e = static_cast<EnemyHealth*>(c);
        if (e->isActiveAndEnabled() && e->enemyHealthBar->activeInHierarchy()) hurt = e;
    }
    return hurt;
}

// The overlay holds a bar frame at `r`.
bool BarDrawn(Scene& scene, const Rect& r) {
    for (const Overlay::Item& it : scene.System<Overlay>().items())
        if (it.sprite == "white" && std::fabs(it.rect.x - r.x) < 0.5f && std::fabs(it.rect.y - r.y) < 0.5f) return true;
    return false;
}

}  // namespace

TEST(EnemyBars, ABarShrinksWithDistanceWithinReadableBounds) {
    Scene scene;
    auto* cam = scene.CreateObject("Eye")->AddComponent<Camera>();  // at the origin, looking along +z
    cam->fieldOfView = 60;
    EnemyBars bars;
    const int w = 1280, h = 720;
    // Pixels per metre at depth d: 360 / tan(30 degrees) / d.
    const float perMetreAt1 = 360.0f / std::tan(3.14159265f / 6);
    struct Case {
        Vec3 at;
        float width;  // expected, 0: not drawn
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 5}, bars.barMetres * perMetreAt1 / 5, "near"},
        {{0, 0, 10}, bars.barMetres * perMetreAt1 / 10, "twice as far, half as wide"},
        {{1, 0.5f, 10}, bars.barMetres * perMetreAt1 / 10, "off the axis, same depth"},
        {{0, 0, 60}, bars.minPixels, "far: kept readable"},
        {{0, 0, 1.5f}, bars.maxPixels, "very near: kept small"},
        {{0, 0, -5}, 0, "behind the camera"},
        {{40, 0, 5}, 0, "off the screen"},
    };
    for (const Case& c : cases) {
        auto r = bars.BarRect(*cam, c.at, w, h, 1);
        if (c.width == 0) {
            EXPECT_FALSE(r) << c.what;
            continue;
        }
        ASSERT_TRUE(r) << c.what;
        EXPECT_NEAR(r->width, c.width, 0.01f) << c.what;
        EXPECT_NEAR(r->height, std::max(3.0f, c.width * bars.barAspect), 0.01f) << c.what;
        auto p = cam->WorldToScreenPoint(c.at, w, h);
        EXPECT_NEAR(r->Center().x, p->x, 0.01f) << c.what;
        EXPECT_NEAR(r->Center().y, p->y, 0.01f) << c.what;
    }
    // The bounds follow the layout's scale.
    EXPECT_NEAR(bars.BarRect(*cam, {0, 0, 60}, 2560, 1440, 2)->width, 2 * bars.minPixels, 0.01f);
}

TEST(EnemyBars, TheRingsDotsGoClockwiseFromTheTop) {
    EnemyBars bars;
    auto dots = bars.RingDots({100, 100, 40, 40});
    ASSERT_EQ(dots.size(), static_cast<size_t>(bars.ringDots));
    EXPECT_NEAR(dots[0].Center().x, 120, 0.01f);
    EXPECT_NEAR(dots[0].Center().y, 140, 0.01f);
    EXPECT_NEAR(dots[bars.ringDots / 4].Center().x, 140, 0.01f) << "a quarter on: the right";
    EXPECT_NEAR(dots[bars.ringDots / 2].Center().y, 100, 0.01f) << "half way: the bottom";
}

TEST(EnemyBars, AHurtSoldiersBarFloatsOverHisHeadFilledAsHisHitPoints) {
    RunFixture run;
    EnemyHealth* hurt = AfterTheFirstHit(run);
    ASSERT_TRUE(hurt) << "no soldier shows his bar after the first hit";
    Scene& scene = *run.runner->scene();
    EXPECT_FALSE(hurt->enemyHealthBar->GetComponent<MeshRenderer>()->enabled()) << "the flat world bar still draws";

    Camera& cam = *Camera::Main(scene);
    auto* bars = scene.FindObjectOfType<EnemyBars>();
    ASSERT_TRUE(bars);
    auto r = bars->BarRect(cam, hurt->enemyHealthBar->transform().position(), 1280, 720, 1);
    ASSERT_TRUE(r);
    GameObject* head = nullptr;
    for (auto& ch : hurt->gameObject().children())
        if (ch->name == "Head") head = ch.get();
    ASSERT_TRUE(head);
    auto headOnScreen = cam.WorldToScreenPoint(head->transform().position(), 1280, 720);
    ASSERT_TRUE(headOnScreen);
    EXPECT_GT(r->y, headOnScreen->y) << "the bar is not above the head";
    EXPECT_LT(r->y - headOnScreen->y, 4 * r->width) << "the bar floats far from the head";
    EXPECT_NEAR(r->Center().x, headOnScreen->x, r->width * 0.5f);

    // Drawn: the frame at that rectangle and the fill inside it, as long as the hit points left.
    const Overlay::Item* frame = nullptr;
    const Overlay::Item* fill = nullptr;
    const auto& items = scene.System<Overlay>().items();
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].sprite == "white" && std::fabs(items[i].rect.x - r->x) < 0.01f && std::fabs(items[i].rect.y - r->y) < 0.01f) {
            frame = &items[i];
            fill = &items[i + 1];
        }
    ASSERT_TRUE(frame && fill);
    const float inner = frame->rect.width - 2 * (fill->rect.x - frame->rect.x);
    EXPECT_NEAR(fill->rect.width / inner, hurt->health() / hurt->totalHealth, 0.01f);
    EXPECT_GT(fill->rect.width, 0);
    EXPECT_LT(fill->rect.width, inner);
}

TEST(EnemyBars, AWallBetweenTheCameraAndTheBarHidesIt) {
    RunFixture run;
    EnemyHealth* hurt = AfterTheFirstHit(run);
    ASSERT_TRUE(hurt);
    Scene& scene = *run.runner->scene();
    Camera& cam = *Camera::Main(scene);
    auto* bars = scene.FindObjectOfType<EnemyBars>();
    const Vec3 bar = hurt->enemyHealthBar->transform().position();
    auto r = bars->BarRect(cam, bar, 1280, 720, 1);
    ASSERT_TRUE(r);
    ASSERT_TRUE(BarDrawn(scene, *r)) << "in plain view it is drawn";
    // A wall square across the line of sight, two thirds of the way to the bar.
    const Vec3 eye = cam.transform().position();
    GameObject* wall = scene.CreateObject("Wall");
    wall->transform().SetPosition(eye + (bar - eye) * 0.66f);
    wall->transform().SetRotation(cam.transform().rotation());
    wall->AddComponent<BoxCollider>()->SetSize({3, 3, 0.2f});
    scene.WakeSubtree(*wall);
    run.runner->RunTo(263);
    r = bars->BarRect(cam, hurt->enemyHealthBar->transform().position(), 1280, 720, 1);
    ASSERT_TRUE(r);
    EXPECT_FALSE(BarDrawn(scene, *r)) << "seen through a wall";
}

