// Bars and screens: the enemy reload circle, the player's reload ring and its word, the hit-point blink of the in-level display, and
// the screen events of the trace.
#include <gtest/gtest.h>

#include "enemies/FightFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenDamage.h"
#include "platform/ui/Slider.h"
#include "ui/EnemyReloadBar.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "ui/GameMenu.h"
#include "ui/PlayerReloadBar.h"
#include "ui/UIManager.h"

using namespace rl;
using namespace rl::test;

TEST(EnemyReloadBar, FillsForItsTimeThenHidesItselfOnItsLastFrame) {
    // Seconds and the frames at 60 per second they last: whole frames end on their last one.
    struct Case { float seconds; int frames; };
    for (Case c : {Case{2.0f, 120}, Case{0.25f, 15}, Case{0.8f, 48}, Case{1.0f, 60}, Case{3.0f, 180},
                   Case{1.01f, 61}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.seconds);
        FightFixture f;
        f.StartLevel({{"Soldier", "Soldier", 50, {0, 0, 12}}}, {{0, 0, 12}});
        f.Run(1);
        GameObject& circle = *f.Soldiers().at(0)->reloadBar;
        auto& bar = *circle.GetComponent<EnemyReloadBar>();
        circle.SetActive(true);
        bar.Init(c.seconds);
        f.Run(c.frames - 1);
        ASSERT_TRUE(circle.activeSelf());
        if (c.seconds > 0) {
            EXPECT_NEAR(bar.redCir->fillAmount, (c.frames - 1) / (60.0f * c.seconds), 1e-3f);
        }
        f.Run(1);
        EXPECT_FALSE(circle.activeSelf());
        EXPECT_GE(bar.redCir->fillAmount, 1.0f - 1e-6f);  // its last frame shows it full
        EXPECT_EQ(bar.timer(), 0);
    }
}

TEST(PlayerReloadBar, ItsWordSaysWhetherTheGunIsStillGettingReady) {
    Scene scene;
    GameObject* root = scene.CreateObject("ReloadBar");
    auto* bar = root->AddComponent<PlayerReloadBar>();
    bar->cirBar = scene.CreateObject("Circle", root)->AddComponent<Image>();
    bar->UpdateCirBar(0.5f);  // without a label only the ring moves
    EXPECT_FLOAT_EQ(bar->cirBar->fillAmount, 0.5f);
    bar->label = scene.CreateObject("Label", root)->AddComponent<Text>();
    struct Case {
        float fill;
        const char* word;
    };
    for (Case c : {Case{0, "RELOADING"}, Case{0.4f, "RELOADING"}, Case{0.999f, "RELOADING"}, Case{1, "READY"}, Case{1.2f, "READY"},
                   Case{0.1f, "RELOADING"}}) {
        bar->UpdateCirBar(c.fill);
        EXPECT_EQ(bar->label->text, c.word) << c.fill;
        EXPECT_FLOAT_EQ(bar->cirBar->fillAmount, c.fill);
    }
}

TEST(GameMenu, LowHitPointsBlinkUntilTheyRecover) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(1);
    GameMenu& menu = *f.game().uiManager->gameMenu;
    Image& fill = *menu.playHPFillImage;
    ScreenDamage& flash = *menu.Player;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    int flashes = flash.flashCount();

    menu.SetPlayerHPFill(0.3f);
    EXPECT_EQ(fill.color, green);
    EXPECT_FALSE(f.scene().routines().IsRunning(menu.blinkRoutine));
    menu.SetPlayerHPFill(0.29f);
    EXPECT_EQ(fill.color, red);
    f.Run(18);  // 0.3 s
    EXPECT_EQ(fill.color, green);
    // Another low value keeps the blink and its phase.
    RoutineId blink = menu.blinkRoutine;
    menu.SetPlayerHPFill(0.1f);
    EXPECT_EQ(menu.blinkRoutine, blink);
    EXPECT_EQ(fill.color, green);
    f.Run(18);
    EXPECT_EQ(fill.color, red);
    menu.SetPlayerHPFill(1);
    EXPECT_EQ(fill.color, green);
    f.Run(40);
    EXPECT_EQ(fill.color, green);
    EXPECT_FALSE(f.scene().routines().IsRunning(blink));
    EXPECT_FLOAT_EQ(menu.playHPFill->value, 1);
    // Every call flashes the screen with DamageAmount, a refill too.
    EXPECT_EQ(flash.flashCount() - flashes, 4);
    EXPECT_EQ(flash.lastAmount(), 10);
}

TEST(ScreenTag, TraceRecordsScreensShownAndHidden) {
    FightFixture f;
    f.StartLevel({}, {}, "5 call UIManager.ShowLose\n9 call UIManager.HideLose\n");
    f.Run(10);
    f.runner->Finish();  // the end of the run hides nothing
    std::vector<std::string> seen;
    for (auto& e : EventsOf(f.Trace(), "screen"))
        if (e.contains("shown") && std::string("start game lose mask").find(e["name"].get<std::string>()) != std::string::npos)
            seen.push_back(e["name"].get<std::string>() + (e["shown"].get<bool>() ? "+" : "-"));
    EXPECT_EQ(seen, (std::vector<std::string>{"start+", "game+", "mask+", "game-", "lose+", "mask-", "game+", "lose-"}));
}
