// Timed routines: synchronous start, the exact resume frame of a wait, stop and owner destruction.
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

using namespace rl;

namespace {
struct Timer : Component {
    std::vector<long long> marks;
    Routine WaitThenMark(double seconds) {
        marks.push_back(scene().frameCount());
        co_await WaitSeconds(seconds);
        marks.push_back(scene().frameCount());
    }
    Routine EveryFrame() {
        for (;;) {
            marks.push_back(scene().frameCount());
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Routine, TwoSecondWaitResumesOnTheFrameTheRuleGives) {
    struct Case {
        long long startFrame;
        double seconds;
        long long resumeFrame;
        float dt = 1.0f / 60;
    };
    // Started in frame F (time F dt), a wait of s resumes in the first frame with time >= F dt + s;
    // a wait of whole frames resumes on its last frame even where the float frame time is short
    // of its decimal value (1/50).
    for (Case c : {Case{0, 2.0, 120}, Case{1, 2.0, 121}, Case{10, 0.5, 40}, Case{5, 0.0, 6}, Case{3, 0.001, 4},
                   Case{0, 1.0, 50, 1.0f / 50}, Case{7, 3.0, 157, 1.0f / 50}, Case{2, 0.25, 4, 1.0f / 8}}) {
        Scene scene;
        auto* t = scene.CreateObject("T")->AddComponent<Timer>();
        scene.WakeSubtree(t->gameObject());
        while (scene.frameCount() < c.startFrame) scene.Tick(c.dt);
        t->StartCoroutine(t->WaitThenMark(c.seconds));
        ASSERT_EQ(t->marks.size(), 1u) << "runs synchronously up to its first wait";
        EXPECT_EQ(t->marks[0], c.startFrame);
        while (t->marks.size() < 2 && scene.frameCount() < 1000) scene.Tick(c.dt);
        EXPECT_EQ(t->marks[1], c.resumeFrame) << "start " << c.startFrame << " wait " << c.seconds;
    }
}

TEST(Routine, StoppedOrOwnerDestroyedEndsIt) {
    Scene scene;
    auto* t = scene.CreateObject("T")->AddComponent<Timer>();
    scene.WakeSubtree(t->gameObject());
    RoutineId id = t->StartCoroutine(t->EveryFrame());
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(t->marks, (std::vector<long long>{0, 1, 2}));
    t->StopCoroutine(id);
    EXPECT_FALSE(scene.routines().IsRunning(id));
    scene.Tick(1.0f / 60);
    EXPECT_EQ(t->marks.size(), 3u);

    t->StartCoroutine(t->EveryFrame());
    EXPECT_EQ(scene.routines().RunningCount(), 1u);
    scene.Destroy(&t->gameObject());
    scene.Tick(1.0f / 60);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}
