// The world's light: shadows from every caster, kept between frames, fog that melts into the sky, the tone curve, emission in the dark, flashes that light their surroundings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sky.h"
#include "platform/resources/Resources.h"
#include "render/RenderFixture.h"

namespace rl::test {
namespace {

class LightingTest : public RenderTest {
protected:
    // A camera at `at` looking down by `pitch` under a sun travelling down and towards +x.
    void SetUpWorld(Vec3 at, float pitch, float fog = 0) {
        GameObject* cam = scene->CreateObject("Camera");
        cam->transform().SetPosition(at);
        cam->transform().SetEulerAngles({pitch, 0, 0});
        camera = cam->AddComponent<Camera>();
        GameObject* sunObj = scene->CreateObject("Sun");
        sunObj->transform().SetEulerAngles({55, 90, 0});
        sun = sunObj->AddComponent<Light>();
        sun->fogDensity = fog;
    }
    MeshRenderer* Box(Vec3 at, Vec3 size, Color color, bool shadow) {
        GameObject* o = scene->CreateObject("Box");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->size = size;
        r->color = color;
        r->castShadow = shadow;
        r->material().surfaceDetail = false;
        return r;
    }
    Vec2 Screen(Vec3 p) {
        auto s = camera->WorldToScreenPoint(p, kWidth, kHeight);
        EXPECT_TRUE(s.has_value());
        return s ? Vec2{s->x, s->y} : Vec2{};
    }
    double Lum(const Frame& f, Vec3 p) {
        Vec2 s = Screen(p);
        int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        return f.MeanBrightness(x - 2, y - 2, x + 3, y + 3);
    }
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

// A raised plank casts its shadow on the floor down-light of it, and a box under the plank is
// shaded on its top: shadows fall on other objects, not only on the ground.
TEST_F(LightingTest, ShapesShadowTheFloorAndEachOther) {
    SetUpWorld({0, 7, -5}, 50);
    Box({0, -0.5f, 2}, {20, 1, 20}, {0.6f, 0.6f, 0.6f, 1}, false);
    Frame lit = Draw();
    MeshRenderer* plank = Box({0, 2.5f, 2}, {1, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}, true);
    Frame shaded = Draw();
    // Light falls at 55 degrees: from 2.5 m up the shadow lies about 1.75 m along +x.
    Vec3 under{1.75f, 0, 2}, aside{-1.75f, 0, 2};
    EXPECT_LT(Lum(shaded, under), Lum(lit, under) * 0.75);
    EXPECT_NEAR(Lum(shaded, aside), Lum(lit, aside), 4);
    // Not cast when the object is told not to.
    plank->castShadow = false;
    EXPECT_NEAR(Lum(Draw(), under), Lum(lit, under), 4);
    plank->castShadow = true;
    Box({1.75f, 0.25f, 2}, {1, 0.5f, 1}, {0.6f, 0.6f, 0.6f, 1}, false);
    Box({-1.75f, 0.25f, 2}, {1, 0.5f, 1}, {0.6f, 0.6f, 0.6f, 1}, false);
    Frame both = Draw();
    EXPECT_LT(Lum(both, {1.75f, 0.5f, 2}), Lum(both, {-1.75f, 0.5f, 2}) * 0.75);
}

// Far away in thick fog a box takes exactly the sky's colour behind it, so the world never shows an edge.
TEST_F(LightingTest, FogFadesFarShapesIntoTheSkyBehindThem) {
    SetUpWorld({0, 1, 0}, 0, 0.05f);
    GameObject* env = scene->CreateObject("Environment");
    Sky* sky = env->AddComponent<Sky>();
    sky->horizonColor = {0.8f, 0.5f, 0.3f, 1};  // far from the light's own fog colour
    sky->zenithColor = {0.2f, 0.3f, 0.7f, 1};
    Box({0, 1, 200}, {60, 10, 1}, {0.1f, 0.9f, 0.1f, 1}, false);
    Frame f = Draw();
    Vec2 wall = Screen({0, 5.5f, 199.5f});  // just below its top edge and just above it
    Vec2 above = Screen({0, 6.5f, 199.5f});
    Pixel w = f.At(static_cast<int>(wall.x), static_cast<int>(wall.y));
    Pixel s = f.At(static_cast<int>(above.x), static_cast<int>(above.y));
    EXPECT_NEAR(w.r, s.r, 6);
    EXPECT_NEAR(w.g, s.g, 6);
    EXPECT_NEAR(w.b, s.b, 6);
    EXPECT_GT(w.r, w.b + 40) << "the fog should be the sky's warm horizon, not the light's default fog colour";
}

// A strongly lit bright surface keeps its hue instead of washing out to white.
TEST_F(LightingTest, BrightLightKeepsItsHue) {
    SetUpWorld({0, 0, 0}, 0);
    sun->intensity = 2.5f;
    sun->transform().SetEulerAngles({0, 0, 0});  // straight at the box's face
    Box({0, 0, 4}, {2, 2, 1}, {0.9f, 0.8f, 0.6f, 1}, false);
    Frame f = Draw();
    Pixel p = f.At(kWidth / 2, kHeight / 2);
    EXPECT_LT(p.b, 215) << "not washed out";
    EXPECT_GT(p.r, p.b + 40) << "a warm colour stays warm";
    EXPECT_GT(p.g, p.b + 20);
}

// A flash with a light brightens the floor around it while its particles live.
TEST_F(LightingTest, AFlashLightsTheFloorNearIt) {
    SetUpWorld({0, 6, -4}, 50);
    sun->intensity = 0.2f;
    Box({0, -0.5f, 2}, {20, 1, 20}, {0.5f, 0.5f, 0.5f, 1}, false);
    Frame before = Draw();
    double dark = Lum(before, {0, 0, 2}), farDark = Lum(before, {6, 0, 2});
    GameObject* fx = scene->CreateObject("Flash");
    fx->transform().SetPosition({0, 0.6f, 2});
    auto* e = fx->AddComponent<ParticleEmitter>();
    e->playOnAwake = false;
    e->lightRange = 4;
    e->color = {1, 0.7f, 0.3f, 1};
    e->lifetime = 0.5f;
    scene->WakeSubtree(*fx);
    e->Play();
    Frame during = Draw();
    EXPECT_GT(Lum(during, {0, 0, 2}), dark + 60);
    EXPECT_NEAR(Lum(during, {6, 0, 2}), farDark, 2) << "beyond its range the flash lights nothing";
    for (int i = 0; i < 60; ++i) scene->Tick(1.0f / 60);  // the particles are gone
    EXPECT_NEAR(Lum(Draw(), {0, 0, 2}), dark, 3);
}

// The shadow map is kept while nothing moves, follows a caster that moves within two frames, and
// loses a caster that stops casting at once.
TEST_F(LightingTest, TheShadowMapFollowsItsCasters) {
    SetUpWorld({0, 7, -5}, 50);
    Box({0, -0.5f, 4}, {30, 1, 30}, {0.6f, 0.6f, 0.6f, 1}, false);
    Frame lit = Draw();
    MeshRenderer* plank = Box({0, 2.5f, 2}, {1, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}, true);
    Vec3 first{1.75f, 0, 2}, second{1.75f, 0, 5};
    Frame f = Draw();
    EXPECT_EQ(renderer.stats().shadowMapDraws, 1);
    EXPECT_LT(Lum(f, first), Lum(lit, first) * 0.75);
    Draw();
    EXPECT_EQ(renderer.stats().shadowMapDraws, 0) << "a still scene keeps its map";
    plank->transform().SetPosition({0, 2.5f, 5});
    Draw();
    f = Draw();
    EXPECT_LT(Lum(f, second), Lum(lit, second) * 0.75) << "the shadow moved with its caster";
    EXPECT_NEAR(Lum(f, first), Lum(lit, first), 4) << "and left its old place";
    plank->castShadow = false;
    EXPECT_NEAR(Lum(Draw(), second), Lum(lit, second), 4);
}

// Without any light a glowing surface still shows in its emission colour (the hit flash of a
// soldier at night), and goes dark again when the glow is switched off.
TEST_F(LightingTest, EmissionShowsInTheDark) {
    SetUpWorld({0, 0, 0}, 0);
    sun->intensity = 0;
    sun->ambient = {0, 0, 0, 1};
    MeshRenderer* glowing = Box({-1.2f, 0, 5}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, false);
    Box({1.2f, 0, 5}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, false);
    glowing->material().emissionColor = {1, 0.3f, 0.1f, 1};
    glowing->material().EnableKeyword("_EMISSION");
    Frame f = Draw();
    Vec2 g = Screen({-1.2f, 0, 4.5f}), d = Screen({1.2f, 0, 4.5f});
    Pixel glow = f.At(static_cast<int>(g.x), static_cast<int>(g.y));
    EXPECT_GT(glow.r, 150);
    EXPECT_GT(glow.r, glow.b + 80) << "in its own colour";
    EXPECT_LT(f.At(static_cast<int>(d.x), static_cast<int>(d.y)).Brightness(), 15) << "the plain box stays dark";
    glowing->material().DisableKeyword("_EMISSION");
    f = Draw();
    EXPECT_LT(f.At(static_cast<int>(g.x), static_cast<int>(g.y)).Brightness(), 15);
}

// Fog turns far ground into the horizon's colour: the farther, the nearer to it.
TEST_F(LightingTest, FogTurnsFarGroundTowardsTheHorizon) {
    SetUpWorld({0, 2, 0}, 4, 0.02f);
    GameObject* env = scene->CreateObject("Environment");
    Sky* sky = env->AddComponent<Sky>();
    sky->horizonColor = {0.9f, 0.55f, 0.3f, 1};
    sky->zenithColor = {0.2f, 0.3f, 0.7f, 1};
    Box({0, -0.5f, 100}, {60, 1, 200}, {0.1f, 0.5f, 0.15f, 1}, false);
    Frame f = Draw();
    auto distanceFromHorizon = [&](Vec3 p) {
        Vec2 s = Screen(p);
        Pixel px = f.At(static_cast<int>(s.x), static_cast<int>(s.y));
        return std::abs(px.r - 0.9 * 255) + std::abs(px.g - 0.55 * 255) + std::abs(px.b - 0.3 * 255);
    };
    double nearGround = distanceFromHorizon({0, 0, 8}), mid = distanceFromHorizon({0, 0, 40}), far = distanceFromHorizon({0, 0, 150});
    EXPECT_GT(nearGround, mid + 30);
    EXPECT_GT(mid, far + 30);
    EXPECT_LT(far, 40) << "far ground is almost the horizon's colour";
}

// The bundled barrel explosion: its fireball lights the ground around it in warm light, smoke
// rises above it, and two seconds on the effect is gone and the ground dark again.
TEST_F(LightingTest, TheBarrelExplosionLightsTheGroundAndClearsAway) {
    SetUpWorld({0, 5, -6}, 30);
    sun->intensity = 0.15f;
    sun->ambient = {0.12f, 0.12f, 0.14f, 1};
    Box({0, -0.5f, 4}, {30, 1, 30}, {0.5f, 0.5f, 0.5f, 1}, false);
    Vec3 beside{2.5f, 0, 3};  // ground beside the blast, clear of its particles
    Frame before = Draw();
    Resources resources(RIDGELINE_SOURCE_RESOURCES);
    resources.Instantiate(*scene, *resources.LoadTemplate("templates/ExplosionBarrel"), nullptr, Vec3{0, 0.5f, 3}, Quat::Identity());
    scene->Tick(1.0f / 60);
    Frame blast = Draw();
    Vec2 at = Screen(beside);
    Pixel lit = blast.At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(Lum(blast, beside), Lum(before, beside) + 60) << "the fireball lights the ground";
    EXPECT_GT(lit.r, lit.b + 30) << "in its warm colour";
    for (int i = 0; i < 40; ++i) scene->Tick(1.0f / 60);
    EXPECT_GT(Lum(Draw(), {0, 1.4f, 3}), Lum(before, {0, 1.4f, 3}) + 20) << "smoke has risen over the blast";
    for (int i = 0; i < 150; ++i) scene->Tick(1.0f / 60);
    EXPECT_NEAR(Lum(Draw(), beside), Lum(before, beside), 3) << "two seconds on, the effect is gone";
}

}  // namespace
}  // namespace rl::test
