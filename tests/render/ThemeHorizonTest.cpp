// Every bundled theme closes the world: from anywhere a level is played, no sky shows below the horizon.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ThemeStage.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Sky.h"
#include "platform/render/Terrain.h"
#include "platform/resources/Resources.h"
#include "render/BundledThemes.h"
#include "render/RenderFixture.h"

namespace rl::test {
namespace {

bool IsSky(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b > 200; }

class ThemeHorizonTest : public RenderTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ThemeHorizonTest, NoSkyBelowTheHorizonFromAnywhereInTheLevels) {
    // The game scene's environment (resources/scenes/main.json) and camera, dressed in the theme.
    GameObject* cam = scene->CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 250;
    GameObject* sun = scene->CreateObject("Sun");
    sun->AddComponent<Light>();
    GameObject* env = scene->CreateObject("Environment");
    env->transform().SetPosition({0, -0.03f, 20});
    auto* sky = env->AddComponent<Sky>();
    env->AddComponent<Terrain>();
    ThemeStage::Apply(*scene, Resources(RIDGELINE_SOURCE_RESOURCES), GetParam());
    // The sky in a colour no ground has, and no fog to tint the ground towards it.
    sky->zenithColor = sky->horizonColor = sky->sunColor = {1, 0, 1, 1};
    sun->GetComponent<Light>()->fogDensity = 0;

    // Corners and middle of the area the bundled levels span, at a soldier's and a vehicle's eye height.
    const Vec3 eyes[] = {{0, 2.2f, -4}, {38, 3, 56}, {-38, 3, -16}, {30, 4.5f, 0}, {-30, 2.2f, 48}};
    const int band = kHeight / 50;  // the horizon line itself may show sky where hills dip to it
    for (Vec3 eye : eyes)
        for (int yaw = 0; yaw < 360; yaw += 45) {
            cam->transform().SetPosition(eye);
            cam->transform().SetEulerAngles({0, static_cast<float>(yaw), 0});
            Frame f = Draw();
            int below = 0, above = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (IsSky(f.At(x, y))) (y < kHeight / 2 - band ? below : above) += 1;
            EXPECT_EQ(below, 0) << GetParam() << " from " << eye.x << "," << eye.y << "," << eye.z << " yaw " << yaw;
            EXPECT_GT(above, kWidth * kHeight / 8) << "the sky is drawn above the hills";
        }
}

INSTANTIATE_TEST_SUITE_P(Bundled, ThemeHorizonTest, ::testing::ValuesIn(BundledThemes()),
                         [](const auto& info) { return info.param; });

TEST(ThemeStageTest, BundledThemesAreFourAndEachLevelNamesOne) {
    std::vector<std::string> themes = BundledThemes();
    for (const char* name : {"desert", "forest", "snow", "docks"})
        EXPECT_NE(std::find(themes.begin(), themes.end(), name), themes.end()) << name;
    Resources res(RIDGELINE_SOURCE_RESOURCES);
    for (const std::string& t : themes) EXPECT_NO_THROW(ThemeStage::Check(res, "themes/" + t)) << t;
    for (int level = 1; level <= 6; ++level) {
        std::string display = "Level" + std::to_string(level);
        Json j = Json::parse(Resources::ReadText(res.Resolve("levels/" + display, ".json", display), display));
        std::string theme;
        for (const Json& c : j["components"])
            if (c["type"] == "GameLevelData") theme = c["fields"].value("theme", "");
        EXPECT_NE(std::find(themes.begin(), themes.end(), theme), themes.end()) << display << " theme '" << theme << "'";
    }
}

}  // namespace
}  // namespace rl::test
