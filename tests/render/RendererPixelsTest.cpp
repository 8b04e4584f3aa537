// What the renderer puts on screen: overlays, emission, text, fills, buttons, the damage flash, orientation and batching.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenDamage.h"
#include "platform/ui/Text.h"
#include "anim/SoldierRig.h"
#include "render/RenderFixture.h"

namespace rl::test {
namespace {

// A camera at the origin looking along +z under a plain sun without fog.
Camera* AddCamera(Scene& scene, Color clear = {0, 0, 0, 1}) {
    GameObject* cam = scene.CreateObject("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearColor = clear;
    // The shadow test looks this object up by its name to turn the light, so the name has to stay.
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, 20, 0});
    auto* l = sun->AddComponent<Light>();
    // Without fog an object's colour does not depend on its distance, so brightness thresholds
    // hold wherever a box is put.
    l->fogDensity = 0;
    return c;
}

// The position is the centre of the box. Nothing wakes the object, since a mesh is drawn from its
// fields and transform alone.
MeshRenderer* AddBox(Scene& scene, Vec3 at, Color color, Vec3 size = {1, 1, 1}) {
    GameObject* o = scene.CreateObject("Box");
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->color = color;
    r->size = size;
    return r;
}

// Adds up the differences of the three colour channels and ignores alpha. Being 3 off in each
// gives 9 and counts as background, while 4 in each gives 12 and does not.
bool IsBackground(const Pixel& p, const Pixel& bg) {
    return std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) < 12;
}

// The rectangle is in target pixels with y pointing up, the same way Frame stores its rows.
struct OverlayCase {
    Rect rect;
};
void PrintTo(const OverlayCase& c, std::ostream* os) {
    *os << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
}

class CrosshairTest : public RenderTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(CrosshairTest, LandsInsideItsRectangleAndNowhereElse) {
    const Rect r = GetParam().rect;
    TextureId cross = renderer.SpriteTexture("crosshair");
    // Texture id 0 means no texture, so a missing sprite stops the test here instead of failing as
    // an empty picture.
    ASSERT_NE(cross, 0u);
    renderer.DrawTexture(r, cross, {1, 0.2f, 0.2f, 1});
    Frame f = Draw();
    // The corner pixel lies outside each of the tested rectangles, so it serves as the reference
    // for what the overlay left alone.
    Pixel bg = f.At(0, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            bool lit = !IsBackground(f.At(x, y), bg);
            // One extra pixel is allowed on every side for edges that fall between pixels.
            bool in = x >= r.x - 1 && x <= r.x + r.width && y >= r.y - 1 && y <= r.y + r.height;
            (in ? inside : outside) += lit ? 1 : 0;
        }
    // For a 48 pixel rectangle this asks for more than 28 lit pixels, enough to rule out a stray
    // dot.
    EXPECT_GT(inside, static_cast<int>(r.width * 0.6f)) << "the crosshair's lines should show inside the rectangle";
    EXPECT_EQ(outside, 0);
    // The ticks cross the centre line; the middle of a tick is tinted red.
    Pixel tick = f.At(static_cast<int>(r.x + r.width * 0.2f), static_cast<int>(r.y + r.height * 0.5f));
    EXPECT_GT(tick.r, 180);
    EXPECT_LT(tick.g, 120);
    // Between the ticks, on the diagonal, nothing is drawn.
    EXPECT_TRUE(IsBackground(f.At(static_cast<int>(r.x + r.width * 0.25f), static_cast<int>(r.y + r.height * 0.25f)), bg));
    // An overlay given to DrawTexture lasts one frame.
    Frame next = Draw();
    EXPECT_TRUE(IsBackground(next.At(static_cast<int>(r.x + r.width * 0.2f), static_cast<int>(r.y + r.height * 0.5f)), bg));
}

// One rectangle in the centre, one at the upper left and one near the lower right. The last is
// wider than high, so it also shows that the sprite is stretched to its rectangle.
INSTANTIATE_TEST_SUITE_P(Rects, CrosshairTest,
                         ::testing::Values(OverlayCase{{136, 96, 48, 48}}, OverlayCase{{10, 150, 80, 80}},
                                           OverlayCase{{250, 8, 64, 40}}));

TEST_F(RenderTest, SceneOverlaySpriteShowsWhereQueued) {
    // Queued on the scene and not on the renderer. It stays there until the scene ticks, whereas a
    // DrawTexture overlay is gone after one drawn frame.
    Overlay::DrawSprite(*scene, {20, 20, 40, 40}, "white", {0, 0, 1, 1});
    Frame f = Draw();
    EXPECT_GT(f.At(40, 40).b, 240);
    EXPECT_LT(f.At(40, 40).r, 10);
    // This probe is 10 pixels to the right of the sprite, which ends at x = 60.
    EXPECT_LT(f.At(70, 40).b, 40);
    // The next frame's early stage drops the queue.
    scene->Tick(1.0f / 60);
    EXPECT_LT(Draw().At(40, 40).b, 40);
}

TEST_F(RenderTest, EmissionMakesTheSameObjectBrighter) {
    AddCamera(*scene);
    MeshRenderer* box = AddBox(*scene, {0, 0, 4}, {0.3f, 0.1f, 0.1f, 1});
    // Set on the field before the material is first asked for, so the material starts with this
    // colour while the keyword is still off.
    box->emissionColor = {0.6f, 0.6f, 0.6f, 1};
    // A 30 pixel square in the middle of the view. The box is about twice as wide on screen, so no
    // background gets into the mean.
    const int x0 = kWidth / 2 - 15, x1 = kWidth / 2 + 15, y0 = kHeight / 2 - 15, y1 = kHeight / 2 + 15;
    double plain = Draw().MeanBrightness(x0, y0, x1, y1);
    EXPECT_GT(plain, 20) << "the box should be lit and in view";

    Material* m = MeshRenderer::FindMaterial(box->gameObject());
    ASSERT_EQ(m, &box->material());
    m->EnableKeyword("_EMISSION");
    double flashed = Draw().MeanBrightness(x0, y0, x1, y1);
    // Brightness is the sum of three channels, at most 765. An emission of 0.6 is worth up to 0.6
    // * 765 = 459, so 200 leaves plenty of room.
    EXPECT_GT(flashed, plain + 200);

    m->DisableKeyword("_EMISSION");
    // Switching the keyword off must bring back the first picture, so no emission may linger in
    // the renderer between frames.
    EXPECT_NEAR(Draw().MeanBrightness(x0, y0, x1, y1), plain, 1.0);
}

TEST_F(RenderTest, MaterialColourChangeRecoloursOnlyThatObject) {
    AddCamera(*scene);
    // Both boxes get the same field colour, so a difference on screen can only come from the
    // change to the left one's material.
    MeshRenderer* left = AddBox(*scene, {-1.2f, 0, 5}, {0.9f, 0.8f, 0.2f, 1});
    AddBox(*scene, {1.2f, 0, 5}, {0.9f, 0.8f, 0.2f, 1});
    left->material().color = {0, 0, 0, 1};
    Frame f = Draw();
    // A point 1.2 to the side at depth 5 lands about 1.2 / (5 * tan 30°) * 120 = 50 pixels from
    // the centre, so the windows from 40 to 60 are centred on the boxes.
    auto leftLum = f.MeanBrightness(kWidth / 2 - 60, kHeight / 2 - 10, kWidth / 2 - 40, kHeight / 2 + 10);
    auto rightLum = f.MeanBrightness(kWidth / 2 + 40, kHeight / 2 - 10, kWidth / 2 + 60, kHeight / 2 + 10);
    EXPECT_GT(rightLum, 150);
    EXPECT_LT(leftLum, rightLum * 0.4);
}

struct PlacementCase {
    Vec3 position;
    int quadrantX;  // -1 left half, 0 middle, 1 right half
    int quadrantY;  // -1 bottom half, 0 middle, 1 top half
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.position.x << "," << c.position.y << "," << c.position.z; }

// RenderTest already supplies the test base class, so only the parameter interface is added.
class PlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

// The world is y-up with +z forward and +x to the right of a camera looking along +z.
TEST_P(PlacementTest, ObjectsAppearOnTheSideTheyAreOn) {
    const auto& c = GetParam();
    Camera* cam = AddCamera(*scene);
    cam->transform().SetPosition({0, 0, 0});
    AddBox(*scene, c.position, {1, 1, 1, 1}, {0.6f, 0.6f, 0.6f});
    Frame f = Draw();
    // Averages the positions of all bright pixels to find the middle of the box on screen. The
    // background is black and the box white, so a threshold of 60 out of 765 separates them.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.At(x, y).Brightness() > 60) sx += x, sy += y, ++n;
    // Also guards the divisions below against an empty picture.
    ASSERT_GT(n, 20) << "the box should be in view";
    double cx = sx / n - kWidth / 2.0, cy = sy / n - kHeight / 2.0;
    // Anything within 25 pixels of the centre counts as the middle. The tested boxes sit about 83
    // pixels to the side or 62 above or below, well clear of that limit.
    auto side = [](double v) { return v > 25 ? 1 : v < -25 ? -1 : 0; };
    EXPECT_EQ(side(cx), c.quadrantX);
    EXPECT_EQ(side(cy), c.quadrantY);
}

INSTANTIATE_TEST_SUITE_P(Sides, PlacementTest,
                         ::testing::Values(PlacementCase{{2, 0, 5}, 1, 0}, PlacementCase{{-2, 0, 5}, -1, 0},
                                           PlacementCase{{0, 1.5f, 5}, 0, 1}, PlacementCase{{0, -1.5f, 5}, 0, -1},
                                           PlacementCase{{0, 0, 5}, 0, 0}));

TEST_F(RenderTest, ObjectsBehindTheCameraAreNotDrawn) {
    AddCamera(*scene);
    AddBox(*scene, {0, 0, -4}, {1, 1, 1, 1});
    Frame f = Draw();
    // The mean over the whole frame catches a box mirrored to any place, which a probe at the
    // centre could miss.
    EXPECT_LT(f.MeanBrightness(0, 0, kWidth, kHeight), 3);
}

TEST_F(RenderTest, CameraTurnFollowsTheEulerConvention) {
    // Yaw +90 turns the camera's forward from +z to +x: a box at +x is then straight ahead.
    Camera* cam = AddCamera(*scene);
    cam->transform().SetEulerAngles({0, 90, 0});
    AddBox(*scene, {5, 0, 0}, {1, 1, 1, 1});
    Frame f = Draw();
    // Without the turn the box would be 90 degrees to the right and out of view, leaving the
    // centre black.
    EXPECT_GT(f.MeanBrightness(kWidth / 2 - 8, kHeight / 2 - 8, kWidth / 2 + 8, kHeight / 2 + 8), 150);
}

TEST_F(RenderTest, TextLabelPutsItsColourInsideItsRectangle) {
    GameObject* o = scene->CreateObject("Label");
    auto* t = o->AddComponent<Text>();
    t->text = "AMMO 30";
    t->fontSize = 32;
    t->color = {0.1f, 1, 0.2f, 1};
    // With anchor and pivot both at zero the offset is the lower left corner of the rectangle. The
    // interface scale is 1, so the label covers x 40 to 240 and y 60 to 110 in pixels.
    t->anchor = {0, 0};
    t->pivot = {0, 0};
    t->offset = {40, 60};
    t->size = {200, 50};
    if (!renderer.atlas().hasFont()) GTEST_SKIP() << "the interface font is missing: " << renderer.fontError();
    Frame f = Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            Pixel p = f.At(x, y);
            // Strongly green and little red: faint pixels at the edges of letters are not counted,
            // and neither is a white or grey background.
            bool green = p.g > 128 && p.r < 100;
            bool in = x >= 40 && x < 240 && y >= 60 && y < 110;
            (in ? inside : outside) += green ? 1 : 0;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    // Centred: the text's ink is balanced about the rectangle's middle.
    int leftInk = 0, rightInk = 0;
    for (int y = 60; y < 110; ++y)
        for (int x = 40; x < 240; ++x)
            if (f.At(x, y).g > 128) (x < 140 ? leftInk : rightInk)++;
    // The letters on the two halves differ in shape and width, so their ink is never quite equal.
    // The 35% margin accepts that but not text pushed to one side.
    EXPECT_NEAR(leftInk, rightInk, (leftInk + rightInk) * 0.35);
}

// An image setting together with the quarters expected to be covered, in the order top left, top
// right, bottom left, bottom right.
struct FillCase {
    Image::FillMethod method;
    float amount;
    // Which quarter of the image (tl, tr, bl, br) should be filled.
    bool tl, tr, bl, br;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << EnumNames<Image::FillMethod>::names[static_cast<size_t>(c.method)] << " " << c.amount;
}

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledShareMatchesTheAmount) {
    const auto& c = GetParam();
    GameObject* o = scene->CreateObject("Bar");
    auto* img = o->AddComponent<Image>();
    img->anchor = {0, 0};
    img->pivot = {0, 0};
    // The image covers x 100 to 220 and y 60 to 180. The four probes lie 30 pixels from its centre
    // at (160, 120), in the middle of each quarter and away from the edges of the fill.
    img->offset = {100, 60};
    img->size = {120, 120};
    img->color = {1, 1, 1, 1};
    img->fillMethod = c.method;
    img->fillAmount = c.amount;
    Frame f = Draw();
    auto filled = [&](int x, int y) { return f.At(x, y).Brightness() > 600; };
    EXPECT_EQ(filled(130, 150), c.tl);
    EXPECT_EQ(filled(190, 150), c.tr);
    EXPECT_EQ(filled(130, 90), c.bl);
    EXPECT_EQ(filled(190, 90), c.br);
}

// The radial fill starts at the top and turns clockwise: 0.25 covers the top right, 0.5 adds the
// bottom right and 0.75 the bottom left. Simple ignores its amount of 0.1, and 1.5 counts as a
// full circle.
INSTANTIATE_TEST_SUITE_P(Methods, FillTest,
                         ::testing::Values(FillCase{Image::FillMethod::Simple, 0.1f, true, true, true, true},
                                           FillCase{Image::FillMethod::Horizontal, 0.5f, true, false, true, false},
                                           FillCase{Image::FillMethod::Horizontal, 0.0f, false, false, false, false},
                                           FillCase{Image::FillMethod::Radial360, 0.25f, false, true, false, false},
                                           FillCase{Image::FillMethod::Radial360, 0.5f, false, true, false, true},
                                           FillCase{Image::FillMethod::Radial360, 0.75f, false, true, true, true},
                                           FillCase{Image::FillMethod::Radial360, 1.5f, true, true, true, true}));

TEST_F(RenderTest, PressedButtonLooksDarker) {
    GameObject* o = scene->CreateObject("Play");
    auto* b = o->AddComponent<Button>();
    b->color = {0.2f, 0.6f, 0.9f, 1};
    // No position is set, so the button sits at its default place, the middle of the screen, where
    // the brightness is sampled.
    b->size = {120, 60};
    double up = Draw().MeanBrightness(kWidth / 2 - 30, kHeight / 2 - 10, kWidth / 2 + 30, kHeight / 2 + 10);
    b->pressed = true;
    double down = Draw().MeanBrightness(kWidth / 2 - 30, kHeight / 2 - 10, kWidth / 2 + 30, kHeight / 2 + 10);
    EXPECT_GT(up, 250);
    EXPECT_LT(down, up * 0.85);
}

TEST_F(RenderTest, DamageFlashReddensTheEdgesOnly) {
    GameObject* o = scene->CreateObject("Damage");
    auto* d = o->AddComponent<ScreenDamage>();
    // Drawn with the component present but not yet hit, so the comparison isolates the flash
    // itself.
    Frame calm = Draw();
    d->Flash(20);
    // No tick comes between the hit and this frame, so the flash has had no time to fade.
    Frame hit = Draw();
    EXPECT_GT(hit.At(2, kHeight / 2).r, calm.At(2, kHeight / 2).r + 80);
    EXPECT_GT(hit.At(kWidth / 2, kHeight - 2).r, calm.At(kWidth / 2, kHeight - 2).r + 80);
    // The same value is required, not a similar one: the effect must add nothing at all in the
    // middle, where the player aims.
    EXPECT_EQ(hit.At(kWidth / 2, kHeight / 2).r, calm.At(kWidth / 2, kHeight / 2).r);
}

// A soldier built the way the game builds one: an Animator with the soldier's rig on an object.
GameObject* AddSoldier(Scene& scene, Vec3 at) {
    GameObject* s = scene.CreateObject("Enemy");
    s->transform().SetPosition(at);
    // Turned halfway round, the soldier faces -z, towards a camera that looks along +z.
    s->transform().SetEulerAngles({0, 180, 0});
    auto* a = s->AddComponent<Animator>();
    a->defaultState = "run";
    a->rig = {"rigs/soldier", test::SoldierRig()};
    // Comes last, so that the animator starts with its state and rig already set.
    scene.WakeSubtree(*s);
    return s;
}

TEST_F(RenderTest, SoldierWithAnAnimatorIsDrawnStandingOnItsFeet) {
    Camera* cam = AddCamera(*scene);
    // 0.9 m is half the height of a soldier, which puts the figure in the middle of the view.
    cam->transform().SetPosition({0, 0.9f, -3});
    AddSoldier(*scene, {0, 0, 0});
    Frame f = Draw();
    // Something is drawn in the middle column from the feet to the head, nothing far to the sides.
    int rows = 0;
    for (int y = 0; y < f.height; ++y) {
        bool any = false;
        for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) any = any || f.At(x, y).Brightness() > 30;
        rows += any ? 1 : 0;
    }
    // At 3 m a figure of 1.8 m covers about 125 of the 240 rows. Asking for more than 80 leaves
    // room for the running pose and for dark parts.
    EXPECT_GT(rows, kHeight / 3);
    EXPECT_LT(f.MeanBrightness(0, 0, 40, kHeight), 3);
}

TEST_F(RenderTest, SkinnedPartsMaterialFlashesTheSoldier) {
    Camera* cam = AddCamera(*scene);
    cam->transform().SetPosition({0, 0.9f, -3});
    GameObject* s = AddSoldier(*scene, {0, 0, 0});
    // Added after the soldier was woken, and its material still has to take effect in the next
    // frame.
    auto* look = s->AddComponent<SkinnedParts>();
    double before = Draw().MeanBrightness(kWidth / 2 - 10, kHeight / 2 - 10, kWidth / 2 + 10, kHeight / 2 + 10);
    Material* m = MeshRenderer::FindMaterial(*s);
    ASSERT_EQ(m, &look->material());
    m->EnableKeyword("_EMISSION");
    double after = Draw().MeanBrightness(kWidth / 2 - 10, kHeight / 2 - 10, kWidth / 2 + 10, kHeight / 2 + 10);
    EXPECT_GT(after, before + 150);
}

TEST_F(RenderTest, OnlyAnAnimatorWithARigIsDrawnAsABody) {
    AddCamera(*scene);
    GameObject* ghost = scene->CreateObject("Ghost");  // states, but no body
    ghost->transform().SetPosition({2, 0, 6});
    // An animator without a rig has no bones to place boxes on, so the SkinnedParts beside it has
    // nothing to draw.
    ghost->AddComponent<Animator>()->defaultState = "run";
    ghost->AddComponent<SkinnedParts>();
    GameObject* jeep = scene->CreateObject("Jeep");
    jeep->transform().SetPosition({0, 0, 6});
    auto* a = jeep->AddComponent<Animator>();
    jeep->AddComponent<MeshRenderer>()->size = {2, 1, 3};
    scene->WakeSubtree(*ghost);
    scene->WakeSubtree(*jeep);
    Draw();
    EXPECT_EQ(renderer.stats().instances, 1);  // the jeep's own shape only
    // The rig is set long after waking and must show in the next frame. The count then grows by
    // one instance for each bone in the skeleton.
    a->rig = {"rigs/soldier", test::SoldierRig()};  // given a rig, its body is drawn as well
    Draw();
    EXPECT_EQ(renderer.stats().instances, 1 + static_cast<int>(test::SoldierRig()->skeleton.size()));
}

TEST_F(RenderTest, SoldiersShareDrawCalls) {
    AddCamera(*scene)->transform().SetPosition({0, 2, -6});
    GameObject* floor = scene->CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 10});
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->size = {20, 1, 30};
    AddSoldier(*scene, {0, 0, 2});
    Draw();
    // The number of calls for a single soldier and the floor is the reference for the crowd below.
    int one = renderer.stats().drawCalls;
    // Places soldiers in rows of five, 1.5 apart across and 2 apart in depth. For i = 7 the column
    // is 2 and the row 1, giving x = 0 and z = 4.
    for (int i = 1; i < 20; ++i) AddSoldier(*scene, {static_cast<float>(i % 5) * 1.5f - 3, 0, 2.0f + static_cast<float>(i / 5) * 2});
    Frame f = Draw();
    // Soldiers are drawn as instances of shared shapes, so 19 more of them may raise the instance
    // count but not the number of draw calls.
    EXPECT_EQ(renderer.stats().drawCalls, one);
    // At least seven boxes for each of the 20 soldiers, plus one for the floor.
    EXPECT_GE(renderer.stats().instances, 20 * 7 + 1);
    EXPECT_LE(renderer.stats().drawCalls, 10);
}

TEST_F(RenderTest, CharactersCastShadowsOnTheGround) {
    Camera* cam = AddCamera(*scene);
    cam->transform().SetPosition({0, 6, -4});
    cam->transform().SetEulerAngles({50, 0, 0});
    // Light travelling down and towards +x: the shadow falls to the soldier's right on screen.
    scene->FindByName("Sun")->transform().SetEulerAngles({55, 90, 0});
    GameObject* floor = scene->CreateObject("Floor");
    // The floor is 1 thick and centred at -0.5, so its upper face lies at y = 0, where the
    // soldier's feet and the probed points are.
    floor->transform().SetPosition({0, -0.5f, 2});
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->size = {20, 1, 20};
    fr->color = {0.5f, 0.5f, 0.5f, 1};
    AddSoldier(*scene, {0, 0, 1});
    Frame f = Draw();
    // Turns a point in the world into its pixel. It uses EXPECT because ASSERT returns without a
    // value, which a lambda returning a Vec2 cannot do, so a failed lookup is reported and falls
    // back to (0, 0).
    auto at = [&](Vec3 p) {
        auto s = cam->WorldToScreenPoint(p, kWidth, kHeight);
        EXPECT_TRUE(s.has_value());
        return s ? Vec2{s->x, s->y} : Vec2{};
    };
    // Both points are on the floor, 0.7 to either side of the soldier, so the shadow is the main
    // difference between them. With the sun 55 degrees down, a 1.8 m figure throws a shadow about
    // 1.8 / tan 55° = 1.26 m long, which reaches past the probes.
    Vec2 shadow = at({0.7f, 0, 1}), sunny = at({-0.7f, 0, 1});
    // Averages a square of 4 by 4 pixels, so that a single pixel on an edge does not decide the
    // result.
    auto lum = [&](Vec2 p) {
        return f.MeanBrightness(static_cast<int>(p.x) - 2, static_cast<int>(p.y) - 2, static_cast<int>(p.x) + 2, static_cast<int>(p.y) + 2);
    };
    EXPECT_LT(lum(shadow), lum(sunny) * 0.8);
    // The flat shadow darkens once even where parts overlap: inside it the floor is evenly dark.
    EXPECT_NEAR(lum(at({0.5f, 0, 1})), lum(at({0.9f, 0, 1})), 6);
}

}  // namespace
}  // namespace rl::test
