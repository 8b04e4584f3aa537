// Render components without a GPU: materials, data fields, particles, tracers, decals, text layout, fills, cameras and soldier poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SkinnedParts.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiBatch.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "anim/SoldierRig.h"
#include "support/TempDir.h"

namespace rl::test {
namespace {

// Each test here builds a small scene in memory, sets component fields, and steps time with fixed
// ticks, so ages and distances can be worked out by hand and no GL context is needed. Most tests
// follow one order: create the object, set its fields, wake its subtree, then tick and read the
// component's state back. The data tests take another path, writing a JSON template to a temporary
// directory and loading it, so parsing and range checks run as well. Text, fill and pose tests
// skip the clock and measure the produced quads, triangles or boxes directly. One font atlas is
// shared by the text tests, and sprites registered by name outlive the test that adds them.
constexpr float kDt = 1.0f / 60.0f;

TEST(MaterialTest, KeywordsToggleAndEmissionFollowsThem) {
    Material m;
    m.emissionColor = {0.5f, 0.4f, 0.3f, 1};
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    // Without the keyword the stored emission colour has no effect: all four channels read zero,
    // alpha included.
    EXPECT_EQ(m.EffectiveEmission(), (Color{0, 0, 0, 0}));
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.EffectiveEmission(), m.emissionColor);
    m.DisableKeyword("_EMISSION");  // once is enough, however often it was enabled
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.keywords().empty());
}

TEST(MeshRendererTest, EachRendererHasItsOwnMaterialStartingFromItsFields) {
    Scene scene;
    auto* a = scene.CreateObject("Barrel")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("Barrel2")->AddComponent<MeshRenderer>();
    // The fields are set before material() is first called, because the material takes its
    // starting values from them. From then on the test changes the look through the material.
    a->color = b->color = {0.8f, 0.1f, 0.1f, 1};
    b->emission = true;
    a->material().color = {0, 0, 0, 1};
    EXPECT_EQ(a->material().color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(b->material().color, (Color{0.8f, 0.1f, 0.1f, 1}));
    EXPECT_FALSE(a->material().IsKeywordEnabled("_EMISSION"));
    // The emission field turns into the keyword on the material, so setting the flag is enough to
    // make a renderer start out glowing.
    EXPECT_TRUE(b->material().IsKeywordEnabled("_EMISSION"));
}

TEST(MeshRendererTest, FindMaterialReachesRenderersBeneathAndSoldierBodies) {
    Scene scene;
    GameObject* enemy = scene.CreateObject("Enemy");
    GameObject* body = scene.CreateObject("Body", enemy);
    // With no renderer on the object or below it the result is null, so callers have to check
    // before using it.
    EXPECT_EQ(MeshRenderer::FindMaterial(*enemy), nullptr);
    auto* parts = body->AddComponent<SkinnedParts>();
    EXPECT_EQ(MeshRenderer::FindMaterial(*enemy), &parts->material());
    auto* mesh = body->AddComponent<MeshRenderer>();
    // The MeshRenderer was added after the SkinnedParts on the same object and still wins, so the
    // search goes by kind of component and not by the order of adding.
    EXPECT_EQ(MeshRenderer::FindMaterial(*enemy), &mesh->material());
}

// Loads one object with the given components through the data loader.
class RenderDataTest : public ::testing::Test {
protected:
    // Takes the text of a JSON array, wraps it in a template, and loads that through a fresh
    // Resources reading the temporary directory. A LoadError thrown on the way is passed on to the
    // caller, which the bad data cases depend on.
    GameObject* Load(const std::string& components) {
        dir.Write("templates/Thing.json", R"({"name": "Thing", "components": )" + components + "}");
        resources = std::make_unique<Resources>(dir.path());
        return resources->Instantiate(scene, *resources->LoadTemplate("templates/Thing"));
    }
    // Members are destroyed in reverse order: the scene and its objects go first, then the loader,
    // then the directory. Keep this order if objects may still refer to what the loader holds.
    TempDir dir;
    std::unique_ptr<Resources> resources;
    Scene scene;
};

TEST_F(RenderDataTest, FieldsOfEveryRenderComponentLoad) {
    // Colours are given with three or with four numbers, and both lengths have to load. Some
    // values, such as the decal's size, are only required to be accepted, since nothing below
    // reads them back.
    GameObject* o = Load(R"([
        {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "size": [1, 2, 1], "center": [0, 1, 0],
            "color": [0.2, 0.3, 0.4], "emissionColor": [1, 0, 0, 1], "emission": true, "castShadow": true}},
        {"type": "Camera", "fields": {"fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 500, "clearColor": [0, 0, 0.5, 1]}},
        {"type": "Light", "fields": {"color": [1, 1, 0.9], "intensity": 1.2, "ambient": [0.3, 0.3, 0.3],
            "fogColor": [0.5, 0.6, 0.7], "fogDensity": 0.02, "shadowStrength": 0.3}},
        {"type": "ParticleEmitter", "fields": {"burstCount": 7, "lifetime": 0.4, "speed": 3, "size": 0.2, "color": [1, 0, 0, 1],
            "gravity": 2, "spread": 0.5, "playOnAwake": false, "seed": 9}},
        {"type": "Decal", "fields": {"size": 0.3, "color": [0, 0, 0, 0.9], "lifetime": 5}},
        {"type": "TrailRenderer", "fields": {"time": 0.2, "width": 0.05, "color": [1, 1, 0, 1]}},
        {"type": "SkinnedParts", "fields": {"bodyColor": [0.1, 0.2, 0.3], "castShadow": false}}
    ])");
    auto* mr = o->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->mesh, MeshShape::Capsule);
    EXPECT_EQ(mr->size, (Vec3{1, 2, 1}));
    EXPECT_EQ(mr->center, (Vec3{0, 1, 0}));
    EXPECT_TRUE(mr->castShadow);
    // Goes through the material and not the field, so it also proves that loaded values reach the
    // material.
    EXPECT_TRUE(mr->material().IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(mr->material().emissionColor, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(o->GetComponent<Camera>()->fieldOfView, 45);
    EXPECT_FLOAT_EQ(o->GetComponent<Camera>()->farClipPlane, 500);
    EXPECT_FLOAT_EQ(o->GetComponent<Light>()->fogDensity, 0.02f);
    EXPECT_FLOAT_EQ(o->GetComponent<Light>()->shadowStrength, 0.3f);
    auto* pe = o->GetComponent<ParticleEmitter>();
    EXPECT_EQ(pe->burstCount, 7);
    EXPECT_TRUE(pe->particles().empty()) << "playOnAwake off";
    EXPECT_FLOAT_EQ(o->GetComponent<Decal>()->lifetime, 5);
    EXPECT_FLOAT_EQ(o->GetComponent<TrailRenderer>()->time, 0.2f);
    EXPECT_FALSE(o->GetComponent<SkinnedParts>()->castShadow);
}

// One refused component: its JSON object without the surrounding array, and a piece of text that
// the error message must contain.
struct BadData {
    const char* component;
    const char* expect;  // part of the error
};
// GoogleTest finds this by argument lookup and prints the JSON as the parameter. Without it the
// struct would be shown as raw bytes.
void PrintTo(const BadData& b, std::ostream* os) { *os << b.component; }

// Uses WithParamInterface because RenderDataTest already derives from ::testing::Test, and
// TestWithParam would bring in that base a second time.
class RenderBadDataTest : public RenderDataTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(RenderBadDataTest, IsRefusedWithTheFieldNamed) {
    try {
        Load(std::string("[") + GetParam().component + "]");
        // Reached only when loading did not throw. An exception of another type is not caught
        // below and fails the test too, so the loader must report bad data as LoadError.
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expect), std::string::npos) << e.what();
    }
}

// Several cases sit right on the refused edge: zero for the field of view, lifetime, particle
// limit and trail width. In the clip plane case 10 and 5 are each positive, and only their order
// is wrong, so the check must compare the two fields. The size with -1 in the middle shows that
// each axis counts, not just the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderBadDataTest,
    ::testing::Values(BadData{R"({"type": "MeshRenderer", "fields": {"mesh": "Teapot"}})", "Teapot"},
                      BadData{R"({"type": "MeshRenderer", "fields": {"size": [1, -1, 1]}})", "size"},
                      BadData{R"({"type": "Camera", "fields": {"fieldOfView": 0}})", "fieldOfView"},
                      BadData{R"({"type": "Camera", "fields": {"nearClipPlane": 10, "farClipPlane": 5}})", "near"},
                      BadData{R"({"type": "Light", "fields": {"shadowStrength": 2}})", "shadowStrength"},
                      BadData{R"({"type": "ParticleEmitter", "fields": {"lifetime": 0}})", "lifetime"},
                      BadData{R"({"type": "ParticleEmitter", "fields": {"maxParticles": 0}})", "maxParticles"},
                      BadData{R"({"type": "TrailRenderer", "fields": {"width": 0}})", "width"},
                      BadData{R"({"type": "Decal", "fields": {"size": -1}})", "size"}));

// Returns the emitter before it is woken, so the caller can still set fields. With playOnAwake
// off, waking emits nothing and the test decides when the burst happens. A null parent makes the
// object a root of the scene.
ParticleEmitter* AddEmitter(Scene& scene, int seed, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject("Sparks", parent);
    auto* e = o->AddComponent<ParticleEmitter>();
    e->seed = seed;
    e->playOnAwake = false;
    return e;
}

TEST(ParticleEmitterTest, BurstFliesFallsAndDiesOnSchedule) {
    Scene scene;
    ParticleEmitter* e = AddEmitter(scene, 3);
    e->burstCount = 40;
    e->lifetime = 0.5f;
    e->gravity = 9.8f;
    // Without drag gravity is the only force, so vertical speed changes by exactly gravity times
    // time and can be predicted.
    e->drag = 0;
    e->transform().SetPosition({1, 2, 3});
    scene.WakeSubtree(e->gameObject());
    EXPECT_FALSE(e->isPlaying());
    e->Play();
    ASSERT_EQ(e->particles().size(), 40u);
    for (const Particle& p : e->particles()) EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
    // Gravity shifts each particle's speed by the same amount, so the mean shifts by it too,
    // whatever the random directions were. It divides by the particle count, which is why both
    // uses follow an assertion that 40 exist.
    auto meanVy = [&] {
        float s = 0;
        for (const Particle& p : e->particles()) s += p.velocity.y;
        return s / static_cast<float>(e->particles().size());
    };
    float vy0 = meanVy();
    for (int i = 0; i < 12; ++i) scene.Tick(kDt);  // 0.2 s: every particle still alive (each lives >= 70%)
    ASSERT_EQ(e->particles().size(), 40u);
    // 12 ticks are 0.2 s, so the mean should have dropped by 9.8 * 0.2 = 1.96. The shortest life
    // is 70% of 0.5 s, or 0.35 s, so no death has disturbed the mean yet.
    EXPECT_NEAR(meanVy(), vy0 - 9.8f * 0.2f, 0.05f);
    for (int i = 0; i < 30; ++i) scene.Tick(kDt);  // 0.7 s in all
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->isPlaying());
}

TEST(ParticleEmitterTest, AnEffectMovedAfterItIsMadeBurstsWhereItWasPut) {
    // As an explosion is made: woken at the template's origin, then moved to the struck point.
    Scene scene;
    ParticleEmitter* e = AddEmitter(scene, 7);
    e->playOnAwake = true;
    scene.WakeSubtree(e->gameObject());
    // The move comes after waking and before the first tick, so the burst has to wait for that
    // tick. Had it happened on waking, the particles would be about 32 m away at the origin.
    e->transform().SetPosition({12, 1, -30});
    scene.Tick(kDt);
    ASSERT_EQ(e->particles().size(), static_cast<size_t>(e->burstCount));
    // The half metre leaves room for one tick of flight: at 1/60 s it corresponds to 30 m/s.
    for (const Particle& p : e->particles()) EXPECT_LT(Distance(p.position, Vec3{12, 1, -30}), 0.5f);
}

TEST(ParticleEmitterTest, SameSeedSameSparksAndTheGameRandomIsUntouched) {
    Scene scene;
    ParticleEmitter* a = AddEmitter(scene, 5);
    ParticleEmitter* b = AddEmitter(scene, 5);
    ParticleEmitter* c = AddEmitter(scene, 6);
    // The three emitters stand at the origin with equal settings, so the seed is the only thing
    // that can make their particles differ.
    for (auto* e : {a, b, c}) scene.WakeSubtree(e->gameObject());
    for (auto* e : {a, b, c}) e->Play();
    for (int i = 0; i < 10; ++i) scene.Tick(kDt);
    ASSERT_EQ(a->particles().size(), b->particles().size());
    bool differs = false;
    for (size_t i = 0; i < a->particles().size(); ++i) {
        // Exact equality is meant: the same seed and the same steps must give the same floats,
        // with no tolerance.
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        differs = differs || !(a->particles()[i].position == c->particles()[i].position);
    }
    EXPECT_TRUE(differs) << "another seed should scatter differently";
}

TEST(ParticleEmitterTest, NoSpreadShootsAlongForward) {
    Scene scene;
    ParticleEmitter* e = AddEmitter(scene, 2);
    // Zero spread closes the cone, leaving forward as the only direction, whatever the seed.
    e->spread = 0;
    e->transform().SetEulerAngles({0, 90, 0});  // forward is +x
    scene.WakeSubtree(e->gameObject());
    e->Play();
    for (const Particle& p : e->particles()) {
        Vec3 d = p.velocity.Normalized();
        EXPECT_NEAR(d.x, 1, 1e-3f);
        // Speeds may vary from particle to particle. The test accepts anything from just under
        // half the set speed and holds only the direction tightly.
        EXPECT_GT(p.velocity.Length(), e->speed * 0.49f);
    }
}

TEST(ParticleEmitterTest, PlayAllPlaysEveryActiveEmitterBeneath) {
    Scene scene;
    GameObject* fx = scene.CreateObject("Explosion");
    ParticleEmitter* own = AddEmitter(scene, 1, fx);
    GameObject* smokeRoot = scene.CreateObject("Smoke", fx);
    ParticleEmitter* deep = AddEmitter(scene, 2, smokeRoot);
    GameObject* off = scene.CreateObject("Off", fx);
    ParticleEmitter* hidden = AddEmitter(scene, 3, off);
    // Only the parent is switched off. The emitter's own object keeps its flag, so staying silent
    // means that PlayAll respects inactive ancestors.
    off->SetActive(false);
    ParticleEmitter* elsewhere = AddEmitter(scene, 4);
    scene.WakeSubtree(*fx);
    // These are set after waking, so the burst size and the limit have to be read when playing
    // starts.
    own->burstCount = 5;
    deep->burstCount = 6;
    own->maxParticles = 8;
    PlayAll(*fx);
    // A second call adds to the living particles instead of restarting them. The first emitter
    // would reach 5 + 5 = 10 and stops at 8, while the deeper one gets 6 + 6 = 12.
    PlayAll(*fx);
    EXPECT_EQ(own->particles().size(), 8u) << "capped at maxParticles";
    EXPECT_EQ(deep->particles().size(), 12u);
    EXPECT_TRUE(hidden->particles().empty());
    EXPECT_TRUE(elsewhere->particles().empty());
}

TEST(ParticleEmitterTest, LoopingEmitterKeepsEmittingAtItsRateUntilStopped) {
    Scene scene;
    ParticleEmitter* e = AddEmitter(scene, 1);
    // With no opening burst, every particle comes from the rate. The lifetime of 10 s far exceeds
    // the two seconds simulated, so nothing dies and the count equals the number emitted.
    e->burstCount = 0;
    e->loop = true;
    e->rate = 30;
    e->lifetime = 10;
    scene.WakeSubtree(e->gameObject());
    e->Play();
    for (int i = 0; i < 60; ++i) scene.Tick(kDt);
    // 60 ticks make one second, so 30 particles are due. One either way is allowed because the
    // fractions per tick add up with rounding.
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 30, 1);
    // Stop ends the emission but leaves the living particles alone, so the count is unchanged
    // after another second.
    e->Stop();
    for (int i = 0; i < 60; ++i) scene.Tick(kDt);
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 30, 1);
}

TEST(TrailRendererTest, StreaksBehindAMovingObjectAndFadesWhenItStops) {
    Scene scene;
    GameObject* bullet = scene.CreateObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    scene.WakeSubtree(*bullet);
    // One metre per tick makes distance along z equal to the number of ticks, so the trail's
    // length reads directly as its age in frames.
    for (int i = 0; i < 30; ++i) {
        bullet->transform().SetPosition({0, 1, static_cast<float>(i)});
        scene.Tick(kDt);
    }
    // It reaches back about `time` (6 frames of 1 m) and never further than one frame more.
    const auto& pts = trail->points();
    ASSERT_GE(pts.size(), 2u);
    float length = pts.back().position.z - pts.front().position.z;
    EXPECT_GE(length, 6.0f);
    EXPECT_LE(length, 8.0f);
    EXPECT_EQ(pts.back().position, (Vec3{0, 1, 29}));
    // The newest point is at the back of the list and the oldest at the front, so opacity must
    // rise from front to back.
    EXPECT_GT(trail->ColorAt(pts.back()).a, trail->ColorAt(pts.front()).a);
    for (int i = 0; i < 20; ++i) scene.Tick(kDt);
    // 20 ticks are 0.33 s against a trail time of 0.1 s, so every point from the flight has
    // expired. Points recorded while standing still may remain, which is why positions are
    // compared and the list need not be empty.
    for (const auto& p : trail->points()) EXPECT_EQ(p.position, (Vec3{0, 1, 29})) << "the streak is gone";
}

TEST(TrailRendererTest, GivenPointsMakeATracerThatExpires) {
    Scene scene;
    GameObject* gun = scene.CreateObject("Gun");
    auto* tracer = gun->AddComponent<TrailRenderer>();
    // Turns off recording of the object's own movement, so the list holds only what AddPosition
    // puts there.
    tracer->emitting = false;
    tracer->time = 0.05f;
    scene.WakeSubtree(*gun);
    scene.Tick(kDt);
    tracer->AddPosition({0, 1, 0});
    scene.Tick(kDt);
    tracer->AddPosition({0, 1, 30});
    // The first point is one tick old, about 0.017 s, and still within the 0.05 s it may live.
    EXPECT_EQ(tracer->points().size(), 2u);
    // Six ticks are 0.1 s, twice the trail time. Points must age out even though the component
    // records nothing itself.
    for (int i = 0; i < 6; ++i) scene.Tick(kDt);
    EXPECT_TRUE(tracer->points().empty());
}

TEST(DecalTest, FadesAtTheEndOfItsLifeThenGoes) {
    Scene scene;
    GameObject* hole = scene.CreateObject("Hole");
    auto* d = hole->AddComponent<Decal>();
    d->lifetime = 1;
    d->fadeTime = 0.5f;
    // A Ref turns false once its object is destroyed. The raw pointers cannot tell, so the last
    // check uses only this.
    Ref<GameObject> alive = hole;
    scene.WakeSubtree(*hole);
    for (int i = 0; i < 30; ++i) scene.Tick(kDt);  // 0.5 s
    // The fade begins at 1 - 0.5 = 0.5 s, which is just now. One tick of fading costs about 0.033
    // of the opacity, so the tolerance covers being a tick late.
    EXPECT_NEAR(d->CurrentColor().a, d->color.a, 0.05f);
    for (int i = 0; i < 15; ++i) scene.Tick(kDt);  // 0.75 s
    // 0.25 s remain of the 0.5 s fade, so half the opacity is left.
    EXPECT_NEAR(d->CurrentColor().a, d->color.a * 0.5f, 0.05f);
    // This brings the total to 65 ticks, about 1.08 s, past the lifetime of 1 s. The decal
    // destroys its whole object, so d must not be used after this loop.
    for (int i = 0; i < 20; ++i) scene.Tick(kDt);
    EXPECT_FALSE(alive);
}

class AtlasTest : public ::testing::Test {
protected:
    // Built on first use and kept for the remaining tests, so the font is processed once. Tests
    // share it and should treat it as read-only.
    static UiAtlas& Atlas() {
        static UiAtlas atlas = [] {
            UiAtlas a;
            a.Build(UiAtlas::DefaultFontPath());
            return a;
        }();
        return atlas;
    }
    void SetUp() override {
        if (!Atlas().hasFont()) GTEST_SKIP() << "font missing at " << UiAtlas::DefaultFontPath();
    }
    // Finds the box around all quads. For an empty list the starting values stay, leaving the
    // minimum above the maximum, so callers make sure there is text.
    static void Extent(const std::vector<GlyphQuad>& q, float& x0, float& x1, float& y0, float& y1) {
        x0 = y0 = 1e9f, x1 = y1 = -1e9f;
        for (auto& g : q) {
            x0 = std::min(x0, g.screen.x), x1 = std::max(x1, g.screen.x + g.screen.width);
            y0 = std::min(y0, g.screen.y), y1 = std::max(y1, g.screen.y + g.screen.height);
        }
    }
};

TEST_F(AtlasTest, AlignmentPlacesTheLineInsideTheBox) {
    const Rect box{100, 50, 300, 60};
    // 0 is left, 1 is centred and 2 is right, as the branches below check.
    for (int alignment : {0, 1, 2}) {
        std::vector<GlyphQuad> q;
        Atlas().LayoutText("Reload", 24, box, alignment, q);
        // One quad for each of the six letters. It also guards Extent against an empty list.
        ASSERT_EQ(q.size(), 6u);
        float x0, x1, y0, y1;
        Extent(q, x0, x1, y0, y1);
        float left = x0 - box.x, right = box.x + box.width - x1;
        SCOPED_TRACE(alignment);
        // A quad may stick out of the box by up to 2 pixels on either side, since glyph quads need
        // not end exactly where the line's width does.
        EXPECT_GE(left, -2.0f);
        EXPECT_GE(right, -2.0f);
        if (alignment == 0) {
            EXPECT_LT(left, 4);
        } else if (alignment == 2) {
            EXPECT_LT(right, 4);
        } else {
            EXPECT_NEAR(left, right, 4);
        }
        EXPECT_NEAR((y0 + y1) / 2, box.y + box.height / 2, 6) << "centred vertically";
        // At size 24 this expects 18 pixels, give or take 7.2.
        EXPECT_NEAR(y1 - y0, 24 * 0.75f, 24 * 0.3f) << "cap height follows the font size";
    }
}

TEST_F(AtlasTest, LongTextWrapsAtSpacesWithinTheWidth) {
    const Rect box{0, 0, 120, 200};
    std::vector<GlyphQuad> q;
    Atlas().LayoutText("tap to shoot the enemy soldiers", 20, box, 0, q);
    float x0, x1, y0, y1;
    Extent(q, x0, x1, y0, y1);
    EXPECT_LE(x1, box.width + 1);
    // Two lines could span only about two line heights, so passing 2.5 takes at least three.
    EXPECT_GT(y1 - y0, 2.5f * Atlas().LineHeight(20)) << "several lines";
    EXPECT_LT(Atlas().MeasureWidth("tap to shoot the enemy soldiers", 20), Atlas().MeasureWidth("tap to shoot the enemy soldiers", 40));
}

TEST_F(AtlasTest, SpritesAndLatinLettersAreInTheAtlas) {
    for (const char* s : {"crosshair", "white", "gun0", "gun5", "coin"}) EXPECT_NE(Atlas().Sprite(s), nullptr) << s;
    EXPECT_EQ(Atlas().Sprite("nothing"), nullptr);
    std::vector<GlyphQuad> a, b;
    Atlas().LayoutText("\xC3\x97", 30, {0, 0, 100, 100}, 1, a);  // U+00D7, the multiplication sign
    Atlas().LayoutText("?", 30, {0, 0, 100, 100}, 1, b);
    // The sign is one character stored as two UTF-8 bytes. Decoding byte by byte would yield two
    // quads.
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0].uv.u0, b[0].uv.u0) << "x5 buttons need a real multiplication sign";
}

// Adds up half the absolute cross product of each triangle, so winding does not matter.
// Overlapping triangles count twice, which makes a fill that draws over itself show up as too
// large. An empty batch gives 0.
double Area(const UiBatch& b) {
    double s = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const UiVertex &p = b.vertices[b.indices[i]], &q = b.vertices[b.indices[i + 1]], &r = b.vertices[b.indices[i + 2]];
        s += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return s;
}

TEST(UiBatchTest, FillsCoverTheirShareOfTheRectangle) {
    const Rect r{10, 20, 80, 40};
    // Includes both ends, an exact eighth, values between eighths, and 1.7, which has to behave
    // like 1.
    for (float amount : {0.0f, 0.1f, 0.125f, 0.3f, 0.5f, 0.8f, 1.0f, 1.7f}) {
        UiBatch h, rad;
        h.AddHorizontalFill(r, {}, {1, 1, 1, 1}, amount);
        rad.AddRadialFill(r, {}, {1, 1, 1, 1}, amount);
        float clamped = std::clamp(amount, 0.0f, 1.0f);
        SCOPED_TRACE(amount);
        EXPECT_NEAR(Area(h), clamped * r.width * r.height, 0.5);
        // On a rectangle the pie's area is not linear in the angle; on the square it is per eighth.
        UiBatch square;
        square.AddRadialFill({0, 0, 64, 64}, {}, {1, 1, 1, 1}, amount);
        double eighths = clamped * 8;
        // By symmetry each 45 degree slice of a square has the same area. For 0.125 that is one
        // slice, 0.125 * 4096 = 512. Inside a slice area does not follow the angle evenly, so
        // amounts such as 0.3 (2.4 eighths) are skipped.
        if (std::fabs(eighths - std::round(eighths)) < 1e-4) {
            EXPECT_NEAR(Area(square), clamped * 64 * 64, 0.5);
        }
        EXPECT_LE(Area(rad), r.width * r.height + 0.5);
        for (const UiVertex& v : rad.vertices) {
            EXPECT_GE(v.x, r.x - 1e-3f);
            EXPECT_LE(v.x, r.x + r.width + 1e-3f);
        }
    }
}

TEST(CameraTest, WorldPointsLandWhereTheyShould) {
    Scene scene;
    auto* cam = scene.CreateObject("Cam")->AddComponent<Camera>();
    // The test points lie at z = 5, so they are 10 units in front of the camera.
    cam->transform().SetPosition({0, 2, -5});
    auto centre = cam->WorldToScreenPoint({0, 2, 5}, 1280, 720);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640, 0.5f);
    EXPECT_NEAR(centre->y, 360, 0.5f);
    // At distance d the half-height of the view is d * tan(30 degrees).
    float half = 10 * std::tan(30.0f * 3.14159265f / 180);
    auto top = cam->WorldToScreenPoint({0, 2 + half, 5}, 1280, 720);
    // Screen y grows upwards, so the upper edge of the view is 720 and not 0.
    EXPECT_NEAR(top->y, 720, 0.5f);
    // The view is 1280 / 720 = 16 / 9 times as wide as high, so the right edge lies at about 5.77
    // * 16 / 9 = 10.3 units.
    auto right = cam->WorldToScreenPoint({half * 16 / 9, 2, 5}, 1280, 720);
    EXPECT_NEAR(right->x, 1280, 0.5f);
    // One unit behind the camera. Such a point gives no value, since dividing by a negative depth
    // would mirror it onto the screen.
    EXPECT_FALSE(cam->WorldToScreenPoint({0, 2, -6}, 1280, 720).has_value());
    EXPECT_EQ(Camera::Main(scene), cam);
    cam->SetEnabled(false);
    // A disabled camera is passed over and not used as a fallback, so callers must cope with null.
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST(SkinnedPartsTest, SoldierStandsOnItsFeetAndFollowsItsObject) {
    Scene scene;
    GameObject* s = scene.CreateObject("Soldier");
    auto* a = s->AddComponent<Animator>();
    a->defaultState = "stand";
    a->rig = {"rigs/soldier", SoldierRig()};
    scene.WakeSubtree(*s);
    std::vector<SkinnedParts::BoneBox> parts;
    SkinnedParts::PoseBoxes(*a, s->transform(), parts);
    ASSERT_EQ(parts.size(), a->skeleton().size());
    // Takes the highest or lowest value on one axis over the eight corners of every box. Each box
    // is a unit cube placed by its matrix, so corners at ±0.5 are the extremes even when it is
    // rotated. It reads parts by reference and therefore measures whichever pose was filled in
    // last.
    auto extent = [&](int axis, bool max) {
        float best = max ? -1e9f : 1e9f;
        for (auto& p : parts)
            for (float sx : {-0.5f, 0.5f})
                for (float sy : {-0.5f, 0.5f})
                    for (float sz : {-0.5f, 0.5f}) {
                        Vec3 c = p.model.TransformPoint({sx, sy, sz});
                        float v = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
                        best = max ? std::max(best, v) : std::min(best, v);
                    }
        return best;
    };
    EXPECT_NEAR(extent(1, false), 0, 0.08f) << "feet on the ground";
    EXPECT_NEAR(extent(1, true), 1.8f, 0.15f) << "about 1.8 m tall";
    // The unit cube's origin maps to the centre of the box, so this is the height of the middle of
    // the head.
    float head = parts[static_cast<size_t>(SoldierPart("head"))].model.TransformPoint({0, 0, 0}).y;
    EXPECT_GT(head, 1.5f);

    // Moved and turned a quarter to the right, the right arm goes from +x to -z of the body.
    Vec3 armBefore = parts[static_cast<size_t>(SoldierPart("armR"))].model.TransformPoint({0, 0, 0});
    s->transform().SetPosition({3, 0, 2});
    s->transform().SetEulerAngles({0, 90, 0});
    // The vector must be refilled, not appended to, or the index below would still find the old
    // box. No tick runs in between, so the animation pose is the same and only the object's
    // transform differs.
    SkinnedParts::PoseBoxes(*a, s->transform(), parts);
    Vec3 arm = parts[static_cast<size_t>(SoldierPart("armR"))].model.TransformPoint({0, 0, 0});
    EXPECT_GT(armBefore.x, 0.15f);
    // A yaw of 90 degrees turns (x, z) into (z, -x), and the object's position is then added. An
    // arm at x = 0.3, z = 0 would end up at x = 3, z = 1.7.
    EXPECT_NEAR(arm.x - 3, armBefore.z, 1e-3f);
    EXPECT_NEAR(arm.z - 2, -armBefore.x, 1e-3f);
    EXPECT_NEAR(arm.y, armBefore.y, 1e-3f);
    EXPECT_NEAR(extent(1, false), 0, 0.08f);
}

TEST(SkinnedPartsTest, PartsAreColouredByName) {
    Scene scene;
    auto* a = scene.CreateObject("S")->AddComponent<Animator>();
    a->rig = {"rigs/soldier", SoldierRig()};
    // Attached to no object: ColorOf needs only the colours held here and the part names from the
    // animator's rig.
    SkinnedParts look;
    look.headColor = {1, 0, 0, 1};
    look.legColor = {0, 1, 0, 1};
    look.gunColor = {0, 0, 1, 1};
    EXPECT_EQ(look.ColorOf(*a, SoldierPart("head")), look.headColor);
    EXPECT_EQ(look.ColorOf(*a, SoldierPart("legL")), look.legColor);
    EXPECT_EQ(look.ColorOf(*a, SoldierPart("gun")), look.gunColor);
    // Parts that are neither head, leg nor gun fall back to the body colour.
    EXPECT_EQ(look.ColorOf(*a, SoldierPart("armR")), look.bodyColor);
    EXPECT_EQ(look.ColorOf(*a, SoldierPart("torso")), look.bodyColor);
}

TEST(SpriteLibraryTest, WhiteIsBuiltInTheGamesSpritesFollowAndAddReplacesInPlace) {
    // A reference to the live list, so the sprite added further down can be found through it.
    const auto& names = SpriteLibrary::Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "white");
    for (const char* game : {"crosshair", "gun0", "gun5", "coin", "heart", "shield", "hat"}) EXPECT_TRUE(SpriteLibrary::Has(game)) << game;
    std::vector<uint8_t> mask;
    EXPECT_FALSE(SpriteLibrary::Paint("trumpet", 16, mask));

    // A shape covering the left half paints half the mask, and a second Add replaces it without moving it.
    SpriteLibrary::Add("test_half", [](float x, float) { return x < 0.5f; });
    size_t at = std::find(names.begin(), names.end(), "test_half") - names.begin();
    ASSERT_TRUE(SpriteLibrary::Paint("test_half", 8, mask));
    // A size of 8 gives 8 mask bytes per row, so 0 and 7 are the left and right ends of the first
    // row. The shape function receives x as a fraction of the width.
    EXPECT_EQ(mask[0], 255);
    EXPECT_EQ(mask[7], 0);
    // The opposite half flips both probed pixels, so a mask left over from the first shape could
    // not pass. The index staying the same means that positions looked up earlier remain valid.
    SpriteLibrary::Add("test_half", [](float x, float) { return x >= 0.5f; });
    EXPECT_EQ(static_cast<size_t>(std::find(names.begin(), names.end(), "test_half") - names.begin()), at);
    ASSERT_TRUE(SpriteLibrary::Paint("test_half", 8, mask));
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[7], 255);
}

}  // namespace
}  // namespace rl::test
