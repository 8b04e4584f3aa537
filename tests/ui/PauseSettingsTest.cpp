// Pause and settings in whole runs: the pause menu freezes the level (the game after it is the
// game without it, only later), settings are stored and applied at once, and modal panels block
// what lies beneath them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "camera/GameCamera.h"
#include "platform/audio/AudioBackend.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/RunFixture.h"
#include "ui/GameSettings.h"
#include "ui/SettingsMenu.h"

using namespace rl;
using namespace rl::test;

namespace {

// The trace without the pause menu's own lines and the end line, with frames taken back by
// `shift` from frame `after` on.
std::vector<nlohmann::json> GameLines(std::vector<nlohmann::json> trace, long long after, long long shift) {
    std::vector<nlohmann::json> out;
    for (auto& j : trace) {
        if (j["event"] == "pause" || j["event"] == "end") continue;
        if (j["event"] == "screen" && (j["name"] == "pause" || j["name"] == "settings")) continue;
        if (j["frame"].get<long long>() >= after) j["frame"] = j["frame"].get<long long>() - shift;
        out.push_back(j);
    }
    return out;
}

float TurnOfADrag(RunFixture& run, long long dragFrom) {
    run.runner->RunTo(dragFrom - 1);
    auto* cam = run.runner->scene()->FindObjectOfType<GameCamera>();
    float before = cam->GetH();
    run.runner->RunTo(dragFrom + 12);
    return cam->GetH() - before;
}

// Walk to the first stop; the fight starts in COVER at about frame 220.
constexpr const char* kStart = "1 click PlayButton\n";
// A short drag to the right, from frame 400: 10 frames that each move a pixel or more.
constexpr const char* kDrag = "400 down 700 300\n401 move 4 0\n402 move 4 0\n403 move 4 0\n404 move 4 0\n405 move 4 0\n"
                              "406 move 4 0\n407 move 4 0\n408 move 4 0\n409 move 4 0\n410 move 4 0\n";

}  // namespace

TEST(PauseMenu, APausedLevelStandsStillAndGoesOnAsIfNeverPaused) {
    RunFixture plain;
    plain.Start(kStart);
    plain.runner->RunTo(700);

    RunFixture paused;
    // Paused from the HUD at frame 61 (the button's release), resumed by the tap ending at 301.
    paused.Start(std::string(kStart) + "60 click PauseButton\n300 click ResumeButton\n");
    paused.runner->RunTo(240 + 700);
    auto trace = paused.Trace();

    auto pauses = EventsOf(trace, "pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["frame"], 61);
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[1]["frame"], 301);
    EXPECT_EQ(pauses[1]["paused"], false);
    // The clock stood still: the resume happens at the time of the pause.
    EXPECT_EQ(pauses[0]["t"], pauses[1]["t"]);
    // Nothing of the game happened meanwhile.
    for (auto& j : trace) {
        long long f = j["frame"];
        if (f > 61 && f <= 301) {
            EXPECT_TRUE(j["event"] == "pause" || j["event"] == "screen") << j.dump();
        }
    }
    // The game after the pause is the game without it, 240 frames later.
    EXPECT_EQ(GameLines(trace, 302, 240), GameLines(plain.Trace(), 0, 0));
}

TEST(PauseMenu, PausingHoldsTheSoundAndResumingLetsItGo) {
    RunFixture run;
    run.Start(std::string(kStart) + "60 click PauseButton\n100 click ResumeButton\n");
    run.runner->RunTo(62);
    EXPECT_TRUE(run.runner->audio()->paused());
    EXPECT_TRUE(run.runner->scene()->paused());
    run.runner->RunTo(102);
    EXPECT_FALSE(run.runner->audio()->paused());
    EXPECT_FALSE(run.runner->scene()->paused());
}

TEST(PauseMenu, BackKeyPausesResumesAndClosesTheSettingsFirst) {
    RunFixture run;
    run.Start(kStart);
    run.runner->RunTo(10);
    auto back = [&] { ASSERT_EQ(run.runner->CallOperation("PauseMenu.Back", std::nullopt), ""); };
    back();
    EXPECT_TRUE(run.runner->scene()->paused());
    ASSERT_EQ(run.runner->CallOperation("PauseMenu.OpenSettings", std::nullopt), "");
    back();  // closes the settings screen, the game stays paused
    EXPECT_TRUE(run.runner->scene()->paused());
    back();
    EXPECT_FALSE(run.runner->scene()->paused());
}

TEST(Settings, AimSensitivityTwoFromThePauseMenuDoublesTheTurnOfADrag) {
    RunFixture plain;
    plain.Start(std::string(kStart) + kDrag);
    float turn1 = TurnOfADrag(plain, 400);
    ASSERT_GT(turn1, 1.0f);

    RunFixture tuned;
    // Paused from the HUD at the stop, four steps of 0.25 up, back, resume; the drag as above.
    tuned.Start(std::string(kStart) +
                "300 click PauseButton\n310 click SettingsButton\n320 click AimSensitivityUp\n330 click AimSensitivityUp\n"
                "340 click AimSensitivityUp\n350 click AimSensitivityUp\n360 click SettingsBackButton\n370 click ResumeButton\n" +
                // The paused frames (302 to 371) come on top, so the drag starts 70 frames later.
                "470 down 700 300\n471 move 4 0\n472 move 4 0\n473 move 4 0\n474 move 4 0\n475 move 4 0\n"
                "476 move 4 0\n477 move 4 0\n478 move 4 0\n479 move 4 0\n480 move 4 0\n");
    float turn2 = TurnOfADrag(tuned, 470);
    EXPECT_FLOAT_EQ(turn2, 2 * turn1);

    std::ifstream in(tuned.dir.path() / "data" / "settings.json");
    nlohmann::json stored = nlohmann::json::parse(in);
    EXPECT_EQ(stored["AimSensitivity"], 200);
    EXPECT_EQ(EventsOf(tuned.Trace(), "pause").size(), 2u);
}

TEST(Settings, StoredDefaultsLeaveTheRunExactlyAsWithoutThem) {
    RunFixture without;
    without.Start(std::string(kStart) + kDrag);
    without.runner->RunTo(600);
    RunFixture with;
    with.WriteStore(R"({"AimSensitivity": 100, "InvertAim": 0, "CameraShake": 1, "LeftHanded": 0, "FrameRateCap": 60})");
    with.Start(std::string(kStart) + kDrag);
    with.runner->RunTo(600);
    EXPECT_EQ(with.Trace(), without.Trace());
}

TEST(Settings, InvertedAimTiltsTheOtherWay) {
    auto tilt = [](const char* store) {
        RunFixture run;
        run.WriteStore(store);
        run.Start(std::string(kStart) + "400 down 700 300\n401 move 0 4\n402 move 0 4\n403 move 0 4\n404 move 0 4\n");
        run.runner->RunTo(399);
        auto* cam = run.runner->scene()->FindObjectOfType<GameCamera>();
        float before = cam->angleV();
        run.runner->RunTo(404);
        return cam->angleV() - before;
    };
    float normal = tilt("{}"), inverted = tilt(R"({"InvertAim": 1})");
    EXPECT_GT(normal, 0);
    EXPECT_LT(inverted, 0);
}

TEST(Settings, VolumesReachTheSoundGroupsAtOnce) {
    RunFixture run;
    run.Start(kStart);
    run.runner->RunTo(5);
    ASSERT_EQ(run.runner->CallOperation("PauseMenu.OpenSettings", std::nullopt), "");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(run.runner->CallOperation("SettingsMenu.Decrease", 3), "");
    ASSERT_EQ(run.runner->CallOperation("SettingsMenu.Decrease", 2), "");
    EXPECT_FLOAT_EQ(run.runner->audio()->effectsVolume(), 0.7f);
    EXPECT_FLOAT_EQ(run.runner->audio()->musicVolume(), 0.9f);
    EXPECT_EQ(run.runner->store().GetInt("EffectsVolume"), 70);
}

TEST(ModalPanels, ATapOnTheBackdropReachesNothingBeneath) {
    // The quit panel over the main menu: a tap on the privacy link showing through opens nothing.
    RunFixture menu;
    menu.options.firstScene = "menu";
    menu.Start("5 call play.Back\n10 tap 340 60\n40 call play.Back\n");
    menu.runner->RunTo(30);
    EXPECT_EQ(menu.runner->scene()->name(), "menu");
    auto screens = EventsOf(menu.Trace(), "screen");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back()["name"], "quit");
    EXPECT_EQ(screens.back()["shown"], true);
    menu.runner->RunTo(45);
    EXPECT_EQ(EventsOf(menu.Trace(), "screen").back()["shown"], false);  // the back key closes it again
    EXPECT_TRUE(EventsOf(menu.Trace(), "url").empty());
    EXPECT_EQ(menu.runner->errorsReported(), 0);

    // The shop over the HUD: a tap on the pause button beside it does not pause.
    RunFixture game;
    game.Start("5 call UIManager.ShowShopMenu 1\n10 tap 1236 632\n");
    game.runner->RunTo(60);
    EXPECT_TRUE(EventsOf(game.Trace(), "pause").empty());
    EXPECT_FALSE(game.runner->scene()->paused());
}

TEST(GameSettings, StepsStayInRangeAndToggleFlip) {
    struct Case {
        GameSettings::Id id;
        const char* stored;  // the store before, "" for none
        int direction;
        int expected;
    };
    using Id = GameSettings::Id;
    const Case cases[] = {
        {Id::AimSensitivity, "", 1, 125},
        {Id::AimSensitivity, "300", 1, 300},
        {Id::AimSensitivity, "25", -1, 25},
        {Id::AimSensitivity, "9999", -1, 275},  // a hand-edited value is brought into range first
        {Id::AimSensitivity, "130", 1, 150},    // and onto the steps
        {Id::InvertAim, "", 1, 1},
        {Id::InvertAim, "1", -1, 0},
        {Id::EffectsVolume, "", 1, 100},
        {Id::EffectsVolume, "0", -1, 0},
        {Id::FrameRateCap, "", -1, 30},
        {Id::FrameRateCap, "30", 1, 60},
        {Id::CameraShake, "", 1, 0},
        {Id::Vibration, "-4", 1, 1},
    };
    for (const Case& c : cases) {
        SettingsStore store;
        std::string key(GameSettings::Of(c.id).key);
        if (*c.stored) store.SetInt(key, std::stoi(c.stored));
        EXPECT_EQ(GameSettings::Step(store, c.id, c.direction), c.expected) << key << " from " << c.stored;
        EXPECT_EQ(store.GetInt(key), c.expected);
    }
}

TEST(GameSettings, ValueTextsSayWhatTheOptionIs) {
    using Id = GameSettings::Id;
    auto text = [](Id id, int v) { return SettingsMenu::ValueText(static_cast<int>(id), v); };
    EXPECT_EQ(text(Id::AimSensitivity, 100), "x1.00");
    EXPECT_EQ(text(Id::AimSensitivity, 225), "x2.25");
    EXPECT_EQ(text(Id::MusicVolume, 80), "80%");
    EXPECT_EQ(text(Id::FrameRateCap, 30), "30 FPS");
    EXPECT_EQ(text(Id::LeftHanded, 1), "ON");
    EXPECT_EQ(text(Id::Vibration, 0), "OFF");
}

TEST(Settings, LeftHandedMirrorsTheHudAndBackAtOnce) {
    RunFixture run;
    run.WriteStore(R"({"LeftHanded": 1})");
    run.Start();
    run.runner->RunTo(2);
    auto rectOf = [&](const char* name) {
        Button* b = run.runner->scene()->System<UiSystem>().FindButton(name);
        EXPECT_NE(b, nullptr) << name;
        return b ? b->ScreenRect() : Rect{};
    };
    // Right-handed, the pause button sits at the top right and the supply items on the left;
    // left-handed, both change sides.
    EXPECT_EQ(rectOf("PauseButton").x, 12);
    EXPECT_GT(rectOf("CoinItem").x, 640);
    ASSERT_EQ(run.runner->CallOperation("SettingsMenu.Increase", static_cast<int>(GameSettings::Id::LeftHanded)), "");
    EXPECT_EQ(rectOf("PauseButton").x, 1280 - 12 - 64);
    EXPECT_LT(rectOf("CoinItem").x + rectOf("CoinItem").width, 640);
}
