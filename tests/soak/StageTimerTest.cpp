// The scene's stage timer, which the benchmarks use to split a frame into logic, collision and
// navigation: every stage of a frame is reported once, systems one by one, and only while set.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Scene.h"

using namespace rl;

namespace {

struct Recorder : StageTimer {
    std::vector<std::pair<SceneStage, const SceneSystem*>> calls;
    void Record(SceneStage stage, const SceneSystem* system, double seconds) override {
        EXPECT_GE(seconds, 0.0);
        calls.emplace_back(stage, system);
    }
};

struct Counter : SceneSystem {
    explicit Counter(Scene&) {}
    int early = 0;
    void EarlyStage(float) override { ++early; }
};

struct Other : SceneSystem {
    explicit Other(Scene&) {}
};

TEST(StageTimer, ReportsEveryStageOnceAndEachSystemSeparately) {
    Scene scene;
    Counter& counter = scene.System<Counter>();
    Other& other = scene.System<Other>();
    Recorder rec;
    scene.SetStageTimer(&rec);
    scene.Tick(1.0f / 60);

    std::vector<std::pair<SceneStage, const SceneSystem*>> want = {
        {SceneStage::Start, nullptr},     {SceneStage::Early, &counter},    {SceneStage::Early, &other},
        {SceneStage::Update, nullptr},    {SceneStage::Routines, nullptr},  {SceneStage::Tween, &counter},
        {SceneStage::Tween, &other},      {SceneStage::LateUpdate, nullptr}, {SceneStage::Render, &counter},
        {SceneStage::Render, &other},     {SceneStage::GUI, nullptr},       {SceneStage::EndOfFrame, nullptr}};
    EXPECT_EQ(rec.calls, want);
    EXPECT_EQ(counter.early, 1);
}

TEST(StageTimer, OffByDefaultAndWhenCleared) {
    Scene scene;
    scene.System<Counter>();
    Recorder rec;
    scene.Tick(1.0f / 60);
    scene.SetStageTimer(&rec);
    scene.SetStageTimer(nullptr);
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(scene.System<Counter>().early, 2);
}

}  // namespace
