// The marks of a fight around the crosshair: the hit marker when a shot of the player's lands,
// and the arc that points to where a shot at the player came from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "enemies/EnemyController.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/RunFixture.h"
#include "ui/DamageDirection.h"
#include "ui/HitMarker.h"

using namespace rl;
using namespace rl::test;

namespace {

constexpr float kPi = 3.14159265f;

float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 2 * kPi);
    return d > kPi ? 2 * kPi - d : d;
}

std::string ReadScript(const char* name) {
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/scripts/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(DamageDirection, TheAngleIsTheShootersSideSeenFromTheCamera) {
    struct Case {
        Vec3 forward, from;
        float angle;  // radians clockwise from ahead
        const char* what;
    };
    const Vec3 eye{0, 1.5f, 0};
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 20}, 0, "ahead"},
        {{0, 0, 1}, {20, 3, 0}, kPi / 2, "right"},
        {{0, 0, 1}, {-20, 0, 0}, -kPi / 2, "left"},
        {{0, 0, 1}, {0, 0, -20}, kPi, "behind"},
        {{0, 0, 1}, {10, 0, 10}, kPi / 4, "ahead and right"},
        {{1, 0, 0}, {20, 0, 0}, 0, "ahead of a camera turned right"},
        {{1, 0, 0}, {0, 0, 20}, -kPi / 2, "left of a camera turned right"},
        {{0, -0.6f, 0.8f}, {20, 0, 0}, kPi / 2, "right, camera looking down"},
    };
    for (const Case& c : cases)
        EXPECT_LT(AngleGap(DamageDirection::ScreenAngle(eye, c.forward, c.from), c.angle), 1e-4f) << c.what;
}

TEST(DamageDirection, TheArcLiesOnTheShootersSideOfTheCrosshair) {
    DamageDirection d;
    const int w = 1280, h = 720;
    const float cx = w * 0.5f, cy = h * 0.5f;
    struct Case {
        float angle;
        float dx, dy;  // the side, as a unit step from the centre
    };
    for (Case c : {Case{0, 0, 1}, Case{kPi / 2, 1, 0}, Case{kPi, 0, -1}, Case{-kPi / 2, -1, 0}}) {
        auto rects = d.ArcRects(c.angle, w, h, 1);
        ASSERT_EQ(rects.size(), static_cast<size_t>(d.dots));
        for (const Rect& r : rects) {
            Vec2 p = r.Center();
            float along = (p.x - cx) * c.dx + (p.y - cy) * c.dy;
            // Every disc is on the circle, well out on the shooter's side (48 degrees of arc).
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), d.radius, 0.01f);
            EXPECT_GT(along, d.radius * 0.9f) << "angle " << c.angle;
        }
        Vec2 mid = rects[rects.size() / 2].Center();
        EXPECT_NEAR(mid.x, cx + c.dx * d.radius, 0.01f);
        EXPECT_NEAR(mid.y, cy + c.dy * d.radius, 0.01f);
    }
    // The arc grows with the layout's scale.
    EXPECT_NEAR(d.ArcRects(0, 2560, 1440, 2)[d.dots / 2].Center().y - 720, 2 * d.radius, 0.01f);
}

TEST(DamageDirection, AHitInTheLevelPointsAtAShootingEnemyAndFades) {
    RunFixture run;
    // Level 2, standing up to fire from frame 400: the soldiers' shots reach him.
    run.options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level2.json";
    run.Start("150 click PlayButton\n400 down 100 600\n");
    auto* dir = [&] {
        run.runner->RunTo(2);
        return run.runner->scene()->FindObjectOfType<DamageDirection>();
    }();
    ASSERT_TRUE(dir);
    long long frame = 2;
    while (dir->marks().empty() && frame < 1500) run.runner->RunTo(++frame);
    ASSERT_FALSE(dir->marks().empty()) << "no shot reached the player in 25 seconds";
    Scene& scene = *run.runner->scene();
    const Transform& eye = Camera::Main(scene)->transform();
    const float mark = DamageDirection::ScreenAngle(eye.position(), eye.forward(), dir->marks().back().from);
    float nearest = 10;
    std::vector<EnemyController*> enemies;
    scene.FindObjectsOfType(enemies);
    for (EnemyController* e : enemies)
        nearest = std::min(nearest, AngleGap(mark, DamageDirection::ScreenAngle(eye.position(), eye.forward(), e->transform().position())));
    EXPECT_LT(nearest, 0.35f) << "the arc points at no enemy";
    // Drawn on the overlay now, and gone after its time.
    int discs = 0;
    for (const Overlay::Item& it : scene.System<Overlay>().items()) discs += it.sprite == "circle";
    EXPECT_GE(discs, dir->dots);
    // A mark goes when its time is up.
    run.runner->RunTo(frame + static_cast<long long>(dir->showSeconds * 60) + 2);
    for (auto& m : dir->marks()) EXPECT_GT(m.left, 0);
}

TEST(HitMarker, ShowsAtTheCrosshairWhenAShotLandsAndNotWhenItMisses) {
    RunFixture run;
    run.Start(ReadScript("level1-win.txt"));
    run.runner->RunTo(700);
    // Frames of shots that struck something with hit points, and of shots that struck nothing.
    std::vector<long long> hits, misses;
    for (auto& j : run.Trace()) {
        if (j["event"] == "hit") hits.push_back(j["frame"].get<long long>());
        if (j["event"] == "shot" && j["hit"].is_null()) misses.push_back(j["frame"].get<long long>());
    }
    ASSERT_FALSE(hits.empty());
    ASSERT_FALSE(misses.empty());

    RunFixture again;
    again.Start(ReadScript("level1-win.txt"));
    auto marker = [&] { return again.runner->scene()->FindObjectOfType<HitMarker>(); };
    const long long fade = 30;  // frames: more than the mark's 0.44 seconds
    auto recentHit = [&](long long f) {
        for (long long h : hits)
            if (h <= f && f - h < fade) return true;
        return false;
    };
    for (long long f : hits) {
        again.runner->RunTo(f);
        EXPECT_FLOAT_EQ(marker()->alpha(), 1.0f) << "frame " << f;
    }
    RunFixture third;
    third.Start(ReadScript("level1-win.txt"));
    for (long long f : misses) {
        if (recentHit(f)) continue;
        third.runner->RunTo(f);
        EXPECT_EQ(third.runner->scene()->FindObjectOfType<HitMarker>()->alpha(), 0.0f) << "a miss at frame " << f;
    }
    // Centred on the crosshair at any size.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1080, 1920}}) {
        Rect r = HitMarker::Place(w, h, 0.5f, 40);
        EXPECT_FLOAT_EQ(r.Center().x, w / 2);
        EXPECT_FLOAT_EQ(r.Center().y, h / 2);
        EXPECT_FLOAT_EQ(r.width, 20);
    }
}

// A hit is noted on the scene's first shown marker or arc in tree order, whatever order the
// components were added in; hidden ones, and ones under a hidden parent, are passed over.
template <class Mark, class Noted, class NoteFn>
void CheckNotedOnFirstShown(Noted noted, NoteFn note) {
    struct Case {
        const char* what;
        std::vector<const char*> hidden;  // objects switched off
        const char* expect;               // the object noted, "" for none
    };
    const Case cases[] = {
        {"the first in tree order, though added last", {}, "First"},
        {"a hidden one is passed over", {"First"}, "Child"},
        {"under a hidden parent", {"First", "Parent"}, "Last"},
        {"none shown", {"First", "Parent", "Last"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        // Tree order First, Parent/Child, Last; the components are added in the opposite order.
        GameObject* first = scene.CreateObject("First");
        GameObject* parent = scene.CreateObject("Parent");
        GameObject* child = scene.CreateObject("Child", parent);
        GameObject* last = scene.CreateObject("Last");
        std::vector<std::pair<GameObject*, Mark*>> marks;
        for (GameObject* o : {last, child, first}) marks.emplace_back(o, o->AddComponent<Mark>());
        for (const char* name : c.hidden) scene.FindByName(name)->SetActive(false);
        note(scene);
        for (auto& [obj, mark] : marks) EXPECT_EQ(noted(*mark), obj->name == c.expect) << obj->name;
    }
}

TEST(HitMarker, AHitShowsTheFirstShownMarkerInTreeOrder) {
    CheckNotedOnFirstShown<HitMarker>([](const HitMarker& m) { return m.alpha() > 0; },
                                      [](Scene& s) { HitMarker::Note(s, false); });
}

TEST(DamageDirection, AHitMarksTheFirstShownArcInTreeOrder) {
    CheckNotedOnFirstShown<DamageDirection>([](const DamageDirection& d) { return !d.marks().empty(); },
                                            [](Scene& s) { DamageDirection::Note(s, {1, 0, 0}); });
}
