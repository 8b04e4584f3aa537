// Game flow: the start-up sequence, the stored level number, coins, and the state changes of a run.
#include <gtest/gtest.h>

#include <functional>

#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/RunFixture.h"

using namespace rl;
using namespace rl::test;

TEST(GameManager, TapToPlayStartsTheRunFromReady) {
    RunFixture f;
    f.Start("10 call GameManager.TapToPlay\n");
    f.runner->RunTo(20);
    f.runner->Finish();
    auto trace = f.Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["event"], "scene");
    EXPECT_EQ(trace.front()["name"], "main");
    EXPECT_EQ(trace.front()["frame"], 0);
    auto loads = EventsOf(trace, "load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["level"], 1);
    EXPECT_EQ(loads[0]["kind"], "PLAYER_RUN");
    EXPECT_EQ(loads[0]["segments"], 2);
    auto states = StatesOf(trace);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0], "READY");
    EXPECT_EQ(states[1], "PLAYER_MOVING");
    EXPECT_EQ(EventsOf(trace, "state")[1]["frame"], 10);
    EXPECT_FALSE(EventsOf(trace, "wave").empty());
    EXPECT_EQ(trace.back()["event"], "end");
    EXPECT_EQ(trace.back()["frames"], 20);
}

TEST(GameManager, TouchOnTheSceneInReadyDoesNothing) {
    RunFixture f;
    f.Start("5 down 100 600\n20 up\n");
    f.runner->RunTo(30);
    EXPECT_EQ(StatesOf(f.Trace()), std::vector<std::string>{"READY"});
}

// The stored level number: what is played and what is written back, around the bundled scene's
// totalLevel (read from the scene, so adding levels keeps the cases at its edges).
TEST(GameManager, StoredLevelRules) {
    int total = 0;
    {
        RunFixture probe;
        probe.Start();
        total = GameManager::instance->totalLevel;
    }
    ASSERT_GE(total, 3);
    auto stored = [](int n) { return R"({"CurrentLevel": )" + std::to_string(n) + "}"; };
    struct Case {
        const char* name;
        std::string store;        // settings file, empty: first launch
        int expectLevel;
        std::vector<int> writes;  // values written to CurrentLevel during start-up
    };
    for (const Case& c : {Case{"first launch", "", 1, {}},
                          Case{"stored 0", stored(0), 1, {}},
                          Case{"within the bundled levels", stored(3), 3, {}},
                          Case{"equal to totalLevel", stored(total), total, {}},
                          Case{"above totalLevel", stored(total + 3), 1, {1}},
                          Case{"one above (after the last win)", stored(total + 1), 1, {1}},
                          Case{"negative", stored(-3), 1, {1}}}) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        if (!c.store.empty()) f.WriteStore(c.store);
        f.Start();
        f.runner->RunTo(1);
        auto trace = f.Trace();
        auto loads = EventsOf(trace, "load");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0]["level"], c.expectLevel);
        std::vector<int> writes;
        for (auto& s : EventsOf(trace, "store"))
            if (s["key"] == "CurrentLevel") writes.push_back(s["value"]);
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(f.runner->store().GetInt("CurrentLevel") >= 0, true);
    }
}

TEST(GameManager, CoinsSaturateInsteadOfWrapping) {
    RunFixture f;
    f.WriteStore(R"({"Coin": 2147483600})");
    f.Start("1 call GameManager.AddBonusCoin 100\n2 call GameManager.AddBonusCoin 5\n");
    f.runner->RunTo(3);
    EXPECT_EQ(f.runner->store().GetInt("Coin"), 2147483647);
    auto stores = EventsOf(f.Trace(), "store");
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0]["value"], 2147483647);
}

TEST(GameManager, SameSeedAndScriptGiveTheSameTrace) {
    std::string a, b;
    for (std::string* out : {&a, &b}) {
        RunFixture f;
        f.options.seed = 7;
        f.Start("10 call GameManager.TapToPlay\n40 down 600 300\n50 move 5 0\n60 up\n");
        f.runner->RunTo(200);
        f.runner->Finish();
        *out = f.runner->trace().lines();
    }
    EXPECT_EQ(a, b);
}

// A segment without enemies shows as done (fill 1), not as 0/0.
TEST(GameManager, ASegmentWithoutEnemiesShowsFull) {
    RunFixture f;
    f.options.levelFile = std::string(RIDGELINE_TEST_DATA) + "/levels/Tour.json";
    f.Start();
    f.runner->RunTo(1);
    auto* fill = f.runner->scene()->FindByName("Segment0")->transform().Find("Fill")->gameObject().GetComponent<Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
}

// The reward and the next level number are stored by one durable write, so a kill cannot leave
// the reward paid with the level still to play.
TEST(GameManager, AWinStoresRewardAndLevelInOneWrite) {
    RunFixture f;
    f.WriteStore(R"({"Coin": 40, "Guide": 1})");
    f.Start("10 call GameManager.GameWin\n");
    std::vector<SettingsStore::Values> onDisk;
    f.runner->store().SetWriteHook([&] { onDisk.push_back(SettingsStore(f.runner->store().File()).All()); });
    f.runner->RunTo(200);
    int reward = GameManager::instance->levelData->reward;
    ASSERT_GT(reward, 0);
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0], (SettingsStore::Values{{"Coin", 40 + reward}, {"CurrentLevel", 2}, {"Guide", 1}}));
    // The trace still shows one store event per key, in order, at the frame of the write.
    auto stores = EventsOf(f.Trace(), "store");
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0]["key"], "Coin");
    EXPECT_EQ(stores[1]["key"], "CurrentLevel");
    EXPECT_EQ(stores[0]["frame"], stores[1]["frame"]);
}

// A pointer tap on the start screen's button starts the walk: the level's taps work with no
// script or bot asking for the widget system first, as in a window played by hand.
TEST(GameManager, APointerTapOnTheStartButtonStartsTheWalk) {
    RunFixture f;
    f.Start();
    Button* start = nullptr;
    for (int frame = 1; frame < 600 && !start; ++frame) {
        ASSERT_TRUE(f.runner->Step());
        for (Component* c : f.runner->scene()->ComponentsOfType<Button>())
            if (auto* b = static_cast<Button*>(c); b->isActiveAndEnabled() && b->gameObject().name == "PlayButton") start = b;
    }
    ASSERT_NE(start, nullptr) << "the start screen never showed its button";
    f.runner->RunTo(f.runner->frame() + 150);  // past the opening curtain
    const Vec2 centre = start->ScreenRect().Center();
    f.runner->Step(f.options.dt, [&](Input& in) {
        in.BeginFrame();
        in.PointerDown(centre);
    });
    f.runner->Step(f.options.dt, [&](Input& in) {
        in.BeginFrame();
        in.PointerUp();
    });
    f.runner->RunTo(f.runner->frame() + 30);
    bool moving = false;
    for (const auto& e : f.Trace())
        if (e["event"] == "state" && e["value"] == "PLAYER_MOVING") moving = true;
    EXPECT_TRUE(moving);
}

// The pointer counts as over the interface on a shown button that takes taps, and nowhere else.
TEST(GameManager, ThePointerIsOverTheInterfaceOnlyOnAShownButton) {
    RunFixture f;
    f.Start("10 call GameManager.TapToPlay\n");
    f.runner->RunTo(30);
    Scene& scene = *f.runner->scene();
    Input& input = *scene.services().input;
    const int w = scene.services().screenWidth, h = scene.services().screenHeight;
    Button* shown = nullptr;
    for (Component* c : scene.ComponentsOfType<Button>())
        if (auto* b = static_cast<Button*>(c); b->isActiveAndEnabled() && b->raycastTarget) shown = b;
    ASSERT_NE(shown, nullptr);
    const Rect r = shown->ScreenRect(w, h);
    const Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    GameManager& gm = *GameManager::instance;
    struct Case {
        const char* what;
        std::function<void()> set;
        bool over;
    };
    const Case cases[] = {
        {"on the button", [&] { input.SetPointerPosition(middle); }, true},
        {"off the screen", [&] { input.SetPointerPosition({-50, -50}); }, false},
        {"on a button that ignores taps", [&] { input.SetPointerPosition(middle); shown->raycastTarget = false; }, false},
        {"on a hidden button", [&] { shown->raycastTarget = true; shown->gameObject().SetActive(false); }, false},
        {"on the button shown again", [&] { shown->gameObject().SetActive(true); }, true},
        // The layout follows the screen's safe area and scale: the button moves and shrinks.
        {"on the button laid out inset and at half scale",
         [&] {
             scene.services().safeAreaInset = 0.1f;
             scene.services().uiScale = 0.5f;
             const Rect n = shown->ScreenRect(w, h);
             input.SetPointerPosition({n.x + n.width / 2, n.y + n.height / 2});
         },
         true},
        {"where the button stood before", [&] { input.SetPointerPosition({r.x + 1, r.y + 1}); }, false},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(gm.IsPointerOverUIObject(), c.over) << c.what;
    }
    ASSERT_FALSE(shown->ScreenRect(w, h).Contains({r.x + 1, r.y + 1})) << "the last case must lie off the laid-out button";
}
