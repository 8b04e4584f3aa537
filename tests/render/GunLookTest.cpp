// The guns' look: six outlines told apart, each icon its gun's side outline, each weapon slot showing its own gun's icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/SoldierRig.h"
#include "content/GunIcons.h"
#include "content/GunModels.h"
#include "enemies/FightFixture.h"
#include "render/DressedSoldier.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SkinnedParts.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Image.h"
#include "render/RenderFixture.h"
#include "shop/ShopItem.h"
#include "shop/ShopMenu.h"
#include "ui/GameMenu.h"
#include "ui/UIManager.h"

namespace rl::test {
namespace {

constexpr int kGunCount = static_cast<int>(GunModels::kGuns.size());

// A coverage mask, rows bottom-up.
struct Mask {
    int width = 0, height = 0;
    std::vector<bool> on;
    bool At(int x, int y) const { return on[static_cast<size_t>(y * width + x)]; }
};

double IoU(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.on.size(); ++i) both += a.on[i] && b.on[i], either += a.on[i] || b.on[i];
    return either ? static_cast<double>(both) / either : 0;
}

// The mask stretched so its covered bounding box fills a `w` x `h` grid: compares shapes
// whatever their size and place; `aspect` receives the box's width over its height.
Mask Normalised(const Mask& m, int w, int h, double* aspect = nullptr) {
    int x0 = m.width, x1 = -1, y0 = m.height, y1 = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.At(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    Mask out{w, h, std::vector<bool>(static_cast<size_t>(w * h))};
    if (x1 < 0) return out;
    if (aspect) *aspect = static_cast<double>(x1 - x0 + 1) / (y1 - y0 + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.on[static_cast<size_t>(y * w + x)] = m.At(x0 + (x * (x1 - x0 + 1)) / w, y0 + (y * (y1 - y0 + 1)) / h);
    return out;
}

// Sprite `name` painted `size` square, rows turned bottom-up like the frames.
Mask Sprite(const std::string& name, int size) {
    std::vector<uint8_t> cover;
    EXPECT_TRUE(SpriteLibrary::Paint(name, size, cover)) << name;
    Mask m{size, size, std::vector<bool>(static_cast<size_t>(size * size))};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) m.on[static_cast<size_t>(y * size + x)] = cover[static_cast<size_t>((size - 1 - y) * size + x)] > 127;
    return m;
}

TEST(GunModelsTest, SixLowPolyGunsWithOutlinesOfTheirOwn) {
    std::vector<Mask> icons;
    for (int g = 0; g < kGunCount; ++g) {
        const Model* model = ModelLibrary::Find(GunModels::kGuns[static_cast<size_t>(g)]);
        ASSERT_NE(model, nullptr) << g;
        ASSERT_NE(model->Find("gun"), nullptr) << g;
        EXPECT_GE(model->triangleCount(), 60u) << g;
        EXPECT_LE(model->triangleCount(), 400u) << g;
        icons.push_back(Normalised(Sprite(GunIcons::Name(g), 96), 96, 32));
    }
    EXPECT_TRUE(GunModels::Mesh(-1).vertices.empty());
    EXPECT_TRUE(GunModels::Mesh(kGunCount).vertices.empty());
    // Stretched to the same box, any two guns still differ in a fifth of their outline.
    for (int a = 0; a < kGunCount; ++a)
        for (int b = a + 1; b < kGunCount; ++b) EXPECT_LT(IoU(icons[a], icons[b]), 0.8) << "gun" << a << " and gun" << b;
}

// A rig dressed in nothing but the gun in its hand.
const bool kBareRig = [] {
    Model bare;
    for (const char* bone : {"torso", "head", "armL", "armR", "legL", "legR", "gun"}) bare.parts.push_back({bone, {}});
    ModelLibrary::Add("test-bare-rig", bare);
    return true;
}();

class GunLookTest : public RenderTest {
protected:
    // Gun `g` in the hand of a standing rig, seen side on from far away against white.
    Mask SideView(int g) {
        scene = std::make_unique<Scene>(services, "gun");
        SkinnedParts* look = DressedSoldier(*scene, "stand", "test-bare-rig", std::string(GunModels::kGuns[static_cast<size_t>(g)]));
        GameObject* s = &look->gameObject();
        auto* a = s->GetComponent<Animator>();
        scene->WakeSubtree(*s);
        std::vector<SkinnedParts::BoneBox> parts;
        SkinnedParts::PoseBoxes(*a, s->transform(), parts);
        const Mat4& joint = parts[static_cast<size_t>(SoldierPart("gun"))].joint;
        MeshData mesh = GunModels::Mesh(g);
        Vec3 lo = mesh.vertices.front().position, hi = lo;
        for (auto& v : mesh.vertices)
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)},
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        Vec3 centre = joint.TransformPoint((lo + hi) * 0.5f);
        Vec3 side = joint.TransformDirection({1, 0, 0}).Normalized(), up = joint.TransformDirection({0, 0, 1}).Normalized();
        GameObject* cam = scene->CreateObject("Camera");
        cam->transform().SetPosition(centre + side * 40);
        cam->transform().SetRotation(Quat::LookRotation(side * -1, up));
        auto* c = cam->AddComponent<Camera>();
        c->clearColor = {1, 1, 1, 1};
        c->fieldOfView = 2.4f;  // 1.7 m across the frame's height at 40 m: nearly a straight side view
        c->farClipPlane = 100;
        GameObject* sun = scene->CreateObject("Sun");
        sun->transform().SetEulerAngles({40, -60, 0});
        sun->AddComponent<Light>()->fogDensity = 0;
        Frame f = Draw();
        Mask m{kWidth, kHeight, std::vector<bool>(static_cast<size_t>(kWidth * kHeight))};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) m.on[static_cast<size_t>(y * kWidth + x)] = f.At(x, y).Brightness() < 600;
        return m;
    }
};

TEST_F(GunLookTest, EachIconIsItsGunsSideOutline) {
    std::vector<Mask> icons;
    std::vector<double> iconAspect(kGunCount);
    for (int g = 0; g < kGunCount; ++g) icons.push_back(Normalised(Sprite(GunIcons::Name(g), 124), 96, 32, &iconAspect[g]));
    for (int g = 0; g < kGunCount; ++g) {
        double aspect = 0;
        Mask drawn = Normalised(SideView(g), 96, 32, &aspect);
        double own = IoU(drawn, icons[static_cast<size_t>(g)]);
        EXPECT_GT(own, 0.8) << "gun" << g << "'s icon is not its outline";
        EXPECT_NEAR(aspect / iconAspect[g], 1.0, 0.12) << "gun" << g << "'s icon is not in its proportions";
        for (int other = 0; other < kGunCount; ++other)
            if (other != g) {
                EXPECT_GT(own, IoU(drawn, icons[static_cast<size_t>(other)]) + 0.05) << "gun" << g << " looks like gun" << other;
            }
    }
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double n = static_cast<double>(a.size()), ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

constexpr int kCell = 124;  // the interface atlas paints every sprite this size

// Which gun's icon an image shows as drawn in `frame` (-1 for none): the sprite that, stretched
// over the image's rectangle as the atlas cell is, best matches the drawn pixels. Thin barrels
// fall between screen pixels, so coverage is matched against brightness, not outline against
// outline; `match` receives the winner's correlation.
int GunShown(const Frame& frame, const Image& icon, double& match) {
    Rect r = icon.ScreenRect(frame.width, frame.height);
    int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y), sw = static_cast<int>(r.width), sh = static_cast<int>(r.height);
    if (sw < 20 || sh < 10) return -1;
    std::vector<double> drawn;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) drawn.push_back(frame.At(x0 + x, y0 + y).Brightness());
    if (*std::max_element(drawn.begin(), drawn.end()) - *std::min_element(drawn.begin(), drawn.end()) < 150) return -1;
    int best = -1;
    match = -2;
    for (int g = 0; g < kGunCount; ++g) {
        std::vector<uint8_t> cover;
        SpriteLibrary::Paint(GunIcons::Name(g), kCell, cover);
        std::vector<double> sprite;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                int col = (2 * x + 1) * kCell / (2 * sw), row = kCell - 1 - (2 * y + 1) * kCell / (2 * sh);
                sprite.push_back(cover[static_cast<size_t>(row * kCell + col)]);
            }
        double c = Correlation(drawn, sprite);
        if (c > match) match = c, best = g;
    }
    return best;
}

// The game's screen as the player sees it, the opening curtain (still down this early) lifted.
Frame DrawGame(Renderer& renderer, Scene& game) {
    if (Transform* curtain = game.FindByName("Game")->transform().Find("UI/Opening")) curtain->gameObject().SetActive(false);
    int w = game.services().screenWidth, h = game.services().screenHeight;
    RenderTarget screen;
    std::string error;
    EXPECT_TRUE(screen.Create(w, h, error)) << error;
    screen.Bind();
    renderer.Render(game, w, h);
    return {w, h, screen.ReadPixels()};
}

// The weapon bar as drawn at a stop: every slot's pixels are the icon of the gun stored in it.
TEST_F(GunLookTest, EverySlotShowsItsOwnGunsIcon) {
    FightFixture f;
    f.WriteStore(R"({"Slot1": 4, "Slot2": 2, "Slot3": 5, "Guide": 1})");
    f.StartLevel({}, {}, "1 call GameManager.TapToPlay\n");
    f.Run(10);
    ASSERT_EQ(f.game().currentGameState, GameManager::GAME_STATE::COVER);
    Frame frame = DrawGame(renderer, f.scene());
    const int stored[] = {4, 2, 5, 0};  // the bar lists the equipped guns in order, gun 0 last
    auto& slots = f.game().uiManager->gameMenu->weaponSlotList;
    ASSERT_EQ(slots.size(), 4u);
    for (size_t i = 0; i < slots.size(); ++i) {
        double match = 0;
        EXPECT_EQ(GunShown(frame, *slots[i].icon, match), stored[i]) << "slot " << i;
        EXPECT_GT(match, 0.75) << "slot " << i;
    }
}

// The shop as drawn: item i shows gun i, and the start screen behind it the equipped gun.
TEST_F(GunLookTest, EveryShopItemShowsItsOwnGunsIcon) {
    FightFixture f;
    f.WriteStore(R"({"Slot1": 3, "Guide": 1})");
    f.StartLevel({}, {});
    f.Run(5);
    double match = 0;
    Frame start = DrawGame(renderer, f.scene());
    EXPECT_EQ(GunShown(start, *f.game().uiManager->gameMenu->startGunIcon, match), 3) << "the start screen";
    EXPECT_GT(match, 0.75);
    f.game().uiManager->ShowShopMenu(true);
    f.Run(1);
    ShopMenu* shop = f.scene().FindObjectOfType<ShopMenu>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->itemList.size(), static_cast<size_t>(kGunCount));
    Frame frame = DrawGame(renderer, f.scene());
    for (int i = 0; i < kGunCount; ++i) {
        EXPECT_EQ(GunShown(frame, *shop->itemList[static_cast<size_t>(i)].icon, match), i) << "item " << i;
        EXPECT_GT(match, 0.75) << "item " << i;
    }
}

}  // namespace
}  // namespace rl::test
