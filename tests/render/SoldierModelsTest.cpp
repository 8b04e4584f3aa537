// The game's soldier models: a few hundred facets on every bone, and each enemy kind told apart by outline and colour.
#include <gtest/gtest.h>

#include <string>

#include "anim/SoldierRig.h"
#include "content/GameModels.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SkinnedParts.h"
#include "render/RenderFixture.h"

namespace rl::test {
namespace {

// Looks each soldier kind up by name and checks its triangle count, 200 to 900 with both ends
// allowed, then looks for a mesh under each bone name of the rig. A bone renamed in the rig fails
// here until the models follow.
TEST(SoldierModelsTest, EveryKindDressesEveryBoneInAFewHundredFacets) {
    for (std::string_view name : GameModels::kSoldiers) {
        const Model* model = ModelLibrary::Find(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_GE(model->triangleCount(), 200u) << name;
        EXPECT_LE(model->triangleCount(), 900u) << name;
        for (const Bone& bone : SoldierRig()->skeleton.parts())
            EXPECT_NE(model->Find(bone.name), nullptr) << name << " has no mesh for " << bone.name;
    }
}

// A soldier aiming (the pose an enemy fires in), seen from his right side against black.
class SoldierLookTest : public RenderTest {
protected:
    // Covered pixels of the drawn soldier; the mean colour of his chest in `chest`.
    std::vector<bool> Silhouette(std::string_view model, Pixel* chest = nullptr) {
        // A fresh scene replaces the last one on each call, so no earlier soldier, camera or light
        // is left in the picture.
        scene = std::make_unique<Scene>(services, "soldier");
        GameObject* cam = scene->CreateObject("Camera");
        cam->transform().SetPosition({3.2f, 1.0f, 0.2f});
        cam->transform().SetEulerAngles({0, -90, 0});
        // The mask tells soldier from background by brightness alone, so the background has to be
        // black.
        cam->AddComponent<Camera>()->clearColor = {0, 0, 0, 1};
        GameObject* sun = scene->CreateObject("Sun");
        sun->transform().SetEulerAngles({40, -60, 0});
        sun->AddComponent<Light>()->fogDensity = 0;
        GameObject* s = scene->CreateObject("Soldier");
        auto* a = s->AddComponent<Animator>();
        a->rig = {"rigs/soldier", SoldierRig()};
        a->defaultState = "shooting";
        auto* look = s->AddComponent<SkinnedParts>();
        look->model = std::string(model);
        look->castShadow = false;
        // The rig, default state and model name are set before waking, so the components have them
        // when they start.
        scene->WakeSubtree(*s);
        Frame f = Draw();
        // Row by row: pixel (x, y) sits at y * kWidth + x, so masks from different calls can be
        // compared index by index.
        std::vector<bool> mask(static_cast<size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) mask[static_cast<size_t>(y * kWidth + x)] = f.At(x, y).Brightness() > 6;
        if (chest) {
            // The chest's screen point: 1.3 m up at the body's centre.
            auto p = cam->GetComponent<Camera>()->WorldToScreenPoint({0, 1.3f, 0}, kWidth, kHeight);
            // Sums a 7 by 7 block around the point; n counts up with dx and ends at 49, the
            // divisor for the mean.
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx, ++n) {
                    Pixel q = f.At(static_cast<int>(p->x) + dx, static_cast<int>(p->y) + dy);
                    r += q.r, g += q.g, b += q.b;
                }
            *chest = {r / n, g / n, b / n, 255};
        }
        return mask;
    }
};

TEST_F(SoldierLookTest, EachEnemyKindHasItsOwnOutlineAndColour) {
    const std::string_view kinds[] = {"soldier-rifleman", "soldier-sniper", "soldier-rocket"};
    std::vector<std::vector<bool>> masks;
    std::vector<Pixel> chests;
    for (std::string_view k : kinds) {
        Pixel chest{};
        masks.push_back(Silhouette(k, &chest));
        chests.push_back(chest);
        // Without this a model that drew nothing would pass the outline check below, since the
        // whole of the other's outline would count as one kind's alone.
        int covered = static_cast<int>(std::count(masks.back().begin(), masks.back().end(), true));
        EXPECT_GT(covered, 2500) << k << " is drawn";
    }
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            // For a pair covering 5000 pixels between them, 500 covered by just one gives 5000 >
            // 5000 and fails; 501 passes.
            int onlyOne = 0, either = 0;
            for (size_t p = 0; p < masks[i].size(); ++p) {
                onlyOne += masks[i][p] != masks[j][p];
                either += masks[i][p] || masks[j][p];
            }
            // Beyond the gun's or hat's width: a tenth of the outline is one kind's alone.
            EXPECT_GT(onlyOne * 10, either) << kinds[i] << " and " << kinds[j] << " share an outline";
            // The three channel differences are added up: 10, 8 and 6 make 24 and fail, 10, 8 and
            // 7 pass.
            Pixel a = chests[i], b = chests[j];
            EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 24)
                << kinds[i] << " and " << kinds[j] << " wear the same colours";
        }
}

TEST_F(SoldierLookTest, TheModelReplacesTheRigBoxes) {
    // The unknown name gives the look without a model; if the rifleman's model were not used
    // either, the two masks would match and the count stay at 0.
    std::vector<bool> boxes = Silhouette("no-such-model"), dressed = Silhouette("soldier-rifleman");
    int differ = 0;
    for (size_t p = 0; p < boxes.size(); ++p) differ += boxes[p] != dressed[p];
    EXPECT_GT(differ, 300);
}

}  // namespace
}  // namespace rl::test
