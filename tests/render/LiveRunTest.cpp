// The windowed game's run: live input reaches the game, pausing holds time and sound, resizing re-lays the widgets.
#include <gtest/gtest.h>

#include "app/lib/GameRunner.h"
#include "app/lib/window/WindowedGame.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widget.h"
#include "support/TempDir.h"

namespace rl::test {
namespace {

// A run as the window makes it, but with the silent sound backend.
RunOptions Options(const TempDir& dir) {
    RunOptions o;
    o.resources = RIDGELINE_SOURCE_RESOURCES;
    // Each test passes its own TempDir, declared before the GameRunner so that it is destroyed
    // after it and the data directory outlasts the run.
    o.dataDir = dir.path();
    o.firstScene = "main";
    return o;
}

TEST(LiveRun, PausingHoldsTheClockAndTheSound) {
    TempDir dir;
    GameRunner session(Options(dir));
    ASSERT_EQ(session.Start(), "");
    ASSERT_NE(session.scene(), nullptr);
    // An empty feed steps the run without input; five steps of 0.02 s should give 5 frames and 0.1
    // s of scene time.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(session.Step(0.02f, {}));
    long long frames = session.scene()->frameCount();
    double time = session.scene()->time();
    EXPECT_EQ(frames, 5);
    EXPECT_NEAR(time, 0.1, 1e-6);

    session.SetPaused(true);
    ASSERT_NE(session.audio(), nullptr);
    EXPECT_TRUE(session.audio()->paused());
    // A paused step still returns true, so a caller looping on the result keeps running; only the
    // scene's clock stands still.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(session.Step(0.02f, {}));
    EXPECT_EQ(session.scene()->frameCount(), frames);
    EXPECT_EQ(session.scene()->time(), time);

    session.SetPaused(false);
    EXPECT_FALSE(session.audio()->paused());
    // Just this step's 0.05 s may be added: the 0.1 s stepped while paused must not be caught up
    // on resuming.
    session.Step(0.05f, {});
    EXPECT_EQ(session.scene()->frameCount(), frames + 1);
    EXPECT_NEAR(session.scene()->time(), time + 0.05, 1e-6);
}

TEST(LiveRun, FedInputReachesTheFrameAndResizeReachesTheWidgets) {
    TempDir dir;
    GameRunner session(Options(dir));
    ASSERT_EQ(session.Start(), "");
    bool sawDown = false;
    session.Step(0.016f, [](Input& in) {
        in.BeginFrame();
        in.PointerDown({100, 200});
    });
    // Read after Step has returned, so the press must still count as new for the frame just run.
    sawDown = session.input().GetMouseButtonDown(0) && session.input().mousePosition() == Vec2{100, 200};
    EXPECT_TRUE(sawDown);
    session.SetScreenSize(800, 600);
    EXPECT_EQ(session.scene()->services().screenWidth, 800);
    auto* probe = session.scene()->CreateObject("Probe")->AddComponent<Widget>();
    probe->anchor = {1, 1};
    probe->size = {10, 10};
    Rect r = probe->ScreenRect();
    // Width decides here: 800/1280 = 0.625 is less than 600/720 = 0.833. The 10-unit probe becomes
    // 6.25 pixels, and its rect starts half of that before the corner, at 796.875, 596.875.
    const float k = UiLayout(800, 600).scale();  // widgets are sized for 1280x720
    EXPECT_FLOAT_EQ(k, 0.625f);
    EXPECT_FLOAT_EQ(r.x, 800 - 5 * k);
    EXPECT_FLOAT_EQ(r.y, 600 - 5 * k);
}

TEST(LiveRun, BadLevelFileIsReportedAtStart) {
    TempDir dir;
    RunOptions o = Options(dir);
    // Well-formed JSON without the level's key, so the error has to come from checking the
    // content, not from parsing.
    o.levelFile = dir.Write("NotALevel.json", R"({"name": "X"})");
    GameRunner session(o);
    EXPECT_NE(session.Start().find("GameLevelData"), std::string::npos);
}

TEST(WindowOptionsTest, SizesParse) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // 10x10 is well formed yet refused, so the size itself is checked too.
    for (const Case& c : {Case{"1280x720", true, 1280, 720}, Case{"640x480", true, 640, 480}, Case{"10x10", false, 0, 0},
                          Case{"1280", false, 0, 0}, Case{"1280x720x3", false, 0, 0}, Case{"axb", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(ParseSize(c.text, w, h), c.ok) << c.text;
        // After a refusal w and h are left unchecked; callers should rely on the result alone.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace
}  // namespace rl::test
