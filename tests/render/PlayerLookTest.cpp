// The player's soldier on screen: thinned where he covers the aim, and the gun in his hand through every pose, his fall included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/SoldierRig.h"
#include "content/GunModels.h"
#include "enemies/FightFixture.h"
#include "render/DressedSoldier.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SkinnedParts.h"
#include "platform/ui/Image.h"
#include "player/ShootController.h"
#include "player/WeaponPlayer.h"
#include "render/RenderFixture.h"
#include "ui/GameMenu.h"
#include "ui/UIManager.h"

namespace rl::test {
namespace {

// The player seen from behind over a red wall, the camera's centre (the crosshair) on him.
class PlayerFadeTest : public RenderTest {
protected:
    GameObject* soldier = nullptr;
    SkinnedParts* look = nullptr;

    void Build(const std::string& pose, float eyeHeight) {
        scene = std::make_unique<Scene>(services, "fade");
        GameObject* cam = scene->CreateObject("Camera");
        cam->transform().SetPosition({0.1f, eyeHeight, -2.6f});
        cam->AddComponent<Camera>()->clearColor = {0.2f, 0.3f, 0.9f, 1};
        GameObject* sun = scene->CreateObject("Sun");
        sun->transform().SetEulerAngles({40, -60, 0});
        sun->AddComponent<Light>()->fogDensity = 0;
        GameObject* wall = scene->CreateObject("Wall");
        wall->transform().SetPosition({0, 1, 6});
        auto* w = wall->AddComponent<MeshRenderer>();
        w->size = {20, 6, 0.5f};
        w->material().color = {0.9f, 0.2f, 0.15f, 1};
        look = DressedSoldier(*scene, pose, "soldier-player", "gun-rifle");
        soldier = &look->gameObject();
        for (GameObject* o : {cam, sun, wall, soldier}) scene->WakeSubtree(*o);
    }

    // Mean colour difference (summed over r, g, b) of two frames over a disc round the centre.
    static double DiscDifference(const Frame& a, const Frame& b, int radius) {
        double sum = 0;
        int n = 0;
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x) {
                if (x * x + y * y > radius * radius) continue;
                Pixel p = a.At(kWidth / 2 + x, kHeight / 2 + y), q = b.At(kWidth / 2 + x, kHeight / 2 + y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b), ++n;
            }
        return sum / n;
    }
    struct Area {
        int x0, y0, x1, y1;
    };
    // Below his hips in both poses, and further than the fade reaches from the centre.
    static constexpr Area kLegs{kWidth / 2 - 40, 0, kWidth / 2 + 40, 50};
    static double AreaDifference(const Frame& a, const Frame& b, Area r) {
        double sum = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                Pixel p = a.At(x, y), q = b.At(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return sum / ((r.y1 - r.y0) * (r.x1 - r.x0));
    }
};

TEST_F(PlayerFadeTest, WhatIsBehindHimShowsRoundTheCrosshairStandingAndInCover) {
    struct Case {
        const char* pose;
        float eye;    // the camera's height: on his shoulders standing, lower behind him in cover
        float drift;  // how much of his legs' look may go: in cover his bent thigh nears the aim
    };
    constexpr float kClearance = 0.1f;
    const int radius = static_cast<int>(kClearance * kHeight * 0.9f);
    for (const Case& c : {Case{"shoot", 1.5f, 0.0f}, Case{"cover", 1.0f, 0.25f}}) {
        Build(c.pose, c.eye);
        soldier->SetActive(false);
        Frame behind = Draw();
        soldier->SetActive(true);
        Frame whole = Draw();
        look->crosshairClearance = kClearance;
        Frame faded = Draw();
        double covered = DiscDifference(whole, behind, radius), through = DiscDifference(faded, behind, radius);
        // He does cover the crosshair here, so the fade has something to show.
        EXPECT_GT(covered, 100) << c.pose;
        EXPECT_LT(through, covered * 0.35) << c.pose << ": the crosshair's surroundings are still hidden";
        // Away from the aim (his legs, low on the screen) he is drawn as ever.
        double legs = AreaDifference(whole, behind, kLegs);
        EXPECT_GT(legs, 20) << c.pose << ": his legs are in the picture";
        EXPECT_LE(AreaDifference(faded, whole, kLegs), legs * c.drift + 0.5) << c.pose << ": the fade reached his legs";
    }
}

TEST(PlayerFade, APartsOpacityFollowsItsScreenDistanceFromTheCentre) {
    // A unit box 10 m ahead of an eye looking along +z, moved sideways across the screen.
    Mat4 viewProj = Mat4::Perspective(60, 1, 0.1f, 100);
    SkinnedParts look;
    look.crosshairClearance = 0.1f;
    struct Case {
        float x;         // the box's centre, metres right of the line of sight
        float lo, hi;    // the opacity expected
    };
    // 10 m away a screen height is 11.5 m; the box's near half-width is 0.5 m.
    for (const Case& c : {Case{0, 0.15f, 0.15f}, Case{1.5f, 0.15f, 0.15f}, Case{2.0f, 0.2f, 0.95f}, Case{5, 1, 1}, Case{-5, 1, 1}}) {
        Mat4 at = Mat4::Translation({c.x, 0, 10});
        SkinnedParts::BoneBox part{at, at, 0};
        float alpha = look.CrosshairFade(part, "no-model", viewProj, 1);
        EXPECT_GE(alpha, c.lo - 1e-3f) << c.x;
        EXPECT_LE(alpha, c.hi + 1e-3f) << c.x;
    }
    look.crosshairClearance = 0;
    SkinnedParts::BoneBox centred{Mat4::Translation({0, 0, 10}), Mat4::Translation({0, 0, 10}), 0};
    EXPECT_EQ(look.CrosshairFade(centred, "no-model", viewProj, 1), 1.0f) << "no clearance: always whole";
}

// The lowest and highest world height of gun `g`'s mesh on the gun bone of `a`'s pose.
std::pair<float, float> GunHeights(const Animator& a, const Transform& at, int g) {
    std::vector<SkinnedParts::BoneBox> parts;
    SkinnedParts::PoseBoxes(a, at, parts);
    const Mat4& joint = parts[static_cast<size_t>(SoldierPart("gun"))].joint;
    float lo = 1e9f, hi = -1e9f;
    for (const MeshVertex& v : GunModels::Mesh(g).vertices) {
        float y = joint.TransformPoint(v.position).y;
        lo = std::min(lo, y), hi = std::max(hi, y);
    }
    return {lo, hi};
}

TEST(GunInHand, FallsWithTheSoldierThroughEveryDeathClip) {
    float deepestHeld = 0;  // the gun held rigidly in the hand to the end, for comparison
    for (const char* clip : {"die", "die01", "die02", "die03"}) {
        for (int g = 0; g < static_cast<int>(GunModels::kGuns.size()); ++g) {
            Scene scene;
            SkinnedParts* look = DressedSoldier(scene, "shoot", "soldier-player", std::string(GunModels::kGuns[static_cast<size_t>(g)]));
            look->dropStates = {"die", "die01", "die02", "die03"};
            GameObject* s = &look->gameObject();
            s->transform().SetPosition({2, 0.5f, -1});  // standing on a step: his ground is 0.5
            s->transform().SetEulerAngles({0, 70, 0});
            auto* a = s->GetComponent<Animator>();
            scene.WakeSubtree(*s);
            auto [aimLo, aimHi] = GunHeights(*a, s->transform(), g);
            EXPECT_GT(aimLo, 1.5f) << clip << " gun " << g << ": aimed at shoulder height";
            a->CrossFade(clip, 0.1f);
            for (int f = 0; f < 30; ++f) a->Update(1.0f / 60);
            auto [midLo, midHi] = GunHeights(*a, s->transform(), g);
            EXPECT_LT(midHi, aimHi) << clip << " gun " << g << ": falling";
            EXPECT_GT(midLo, 0.45f) << clip << " gun " << g << ": above the ground while falling";
            for (int f = 0; f < 120; ++f) a->Update(1.0f / 60);
            ASSERT_GE(a->normalizedTime(), 1.0f) << clip;
            auto [lo, hi] = GunHeights(*a, s->transform(), g);
            EXPECT_NEAR(lo, 0.5f, 0.01f) << clip << " gun " << g << " lies on the ground";
            EXPECT_LT(hi, 0.5f + 0.2f) << clip << " gun " << g << " lies flat";
            look->dropStates.clear();
            deepestHeld = std::min(deepestHeld, GunHeights(*a, s->transform(), g).first);
        }
    }
    EXPECT_LT(deepestHeld, 0.2f) << "held in the hand the gun would sink into the ground";
}

// In the game scene the gun in hand is the one selected, drawn on the hand's bone and nowhere else.
TEST(GunInHand, IsTheSelectedGunOnTheSoldiersHandBone) {
    FightFixture f;
    f.WriteStore(R"({"Slot1": 3, "Guide": 1})");
    f.StartLevel({}, {}, "1 call GameManager.TapToPlay\n");
    f.Run(10);
    ASSERT_EQ(f.game().currentGameState, GameManager::GAME_STATE::COVER);
    ShootController& gun = *f.game().player->shootController;
    auto* look = gun.gameObject().GetComponent<SkinnedParts>();
    ASSERT_NE(look, nullptr);
    for (auto& w : gun.weaponsResource) {
        std::vector<MeshRenderer*> boxes;
        w->gameObject().GetComponentsInChildren(boxes, true);
        EXPECT_TRUE(boxes.empty()) << w->gameObject().name << " still draws a shape of its own";
    }
    GameMenu& menu = *f.game().uiManager->gameMenu;
    for (int slot : {0, 1}) {
        menu.SelectWeapon(slot);
        int held = gun.currentWeapon->weaponID;
        EXPECT_EQ(held, menu.weaponSlotList[static_cast<size_t>(slot)].index);
        EXPECT_EQ(look->heldModel, GunModels::kGuns[static_cast<size_t>(held)]) << "slot " << slot;
        EXPECT_EQ(look->ModelFor("gun"), look->heldModel);
        EXPECT_EQ(look->ModelFor("torso"), "soldier-player");
    }
}

TEST(StartScreen, ShowsTheGunOfTheBarsFirstSlot) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(5);
    GameMenu& menu = *f.game().uiManager->gameMenu;
    ASSERT_TRUE(menu.startGunIcon);
    ASSERT_TRUE(menu.startGunIcon->gameObject().activeInHierarchy());
    struct Case {
        int stored;  // "Slot1"
        const char* shown;
    };
    // Equipped in the shop from the start screen, the picture follows at the next frame; a
    // stored number that names no gun is the default gun, as on the bar.
    for (const Case& c : {Case{4, "gun4"}, Case{5, "gun5"}, Case{-3, "gun0"}, Case{99, "gun0"}, Case{1, "gun1"}}) {
        f.runner->store().SetInt("Slot1", c.stored);
        f.Run(1);
        EXPECT_EQ(menu.startGunIcon->sprite, c.shown) << c.stored;
    }
}

}  // namespace
}  // namespace rl::test
