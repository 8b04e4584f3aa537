// Player vitals: helmet, then shield, then hit points; refills; the loss at zero; no cost after the win.
#include <gtest/gtest.h>

#include "enemies/FightFixture.h"
#include "platform/ui/Image.h"
#include "player/Player.h"
#include "shop/SupplyManager.h"
#include "ui/PlayerHealthBar.h"

using namespace rl;
using namespace rl::test;

namespace {
// Holds both the state set before a hit and the state expected after it. The pools may go below
// zero: a helmet at 5 hit for 20 is expected at -15, not at 0.
struct Vitals {
    float hat, shield, hp;
};
}  // namespace

// The examples with a level of 100 hit points (helmet pool 25, shield pool 50).
TEST(Vitals, HelmetThenShieldThenHitPoints) {
    struct Case {
        const char* name;
        int hasHat, hasShield;
        Vitals before;
        float damage;
        Vitals after;
        bool barShown;
    };
    // A pool that ends below zero hands on the full damage, not the remainder: with helmet 5,
    // shield 10 and damage 20 the pools end at -15 and -10, and the hit points still lose 20.
    for (const Case& c : {
             Case{"helmet takes it", 1, 1, {25, 50, 100}, 10, {15, 50, 100}, true},
             Case{"helmet breaks, shield takes the whole hit", 1, 1, {5, 50, 100}, 20, {-15, 30, 100}, true},
             Case{"both break, hit points take the whole hit", 1, 1, {5, 10, 100}, 20, {-15, -10, 80}, false},
             Case{"empty helmet absorbs nothing", 1, 0, {0, 50, 100}, 20, {0, 50, 80}, false},
             Case{"pools unused without the supplies", 0, 0, {25, 50, 100}, 30, {25, 50, 70}, false},
         }) {
        SCOPED_TRACE(c.name);
        FightFixture f;
        f.StartLevel({}, {});
        f.Run(1);
        GameManager& gm = f.game();
        // Set after the level has started, so the row decides which pools count, whatever the
        // start-up left.
        gm.supplyManager->hasHat = c.hasHat;
        gm.supplyManager->hasShied = c.hasShield;
        GameObject& bar = gm.player->shieldBar->gameObject();
        // Shown first, so that a bar found hidden at the end was hidden by the hit.
        bar.SetActive(true);
        gm.currentHat = c.before.hat;
        gm.currentShield = c.before.shield;
        gm.currentPlayerHP = c.before.hp;
        gm.AddDamageToPlayer(c.damage);
        EXPECT_FLOAT_EQ(gm.currentHat, c.after.hat);
        EXPECT_FLOAT_EQ(gm.currentShield, c.after.shield);
        EXPECT_FLOAT_EQ(gm.currentPlayerHP, c.after.hp);
        EXPECT_EQ(bar.activeSelf(), c.barShown);
        // The fill is compared unclamped: 15 / 25 gives 0.6, and a broken helmet gives -15 / 25 =
        // -0.6. Rows that leave the helmet untouched skip the check.
        if (c.hasHat && c.after.hat != c.before.hat) {
            EXPECT_FLOAT_EQ(gm.player->shieldBar->greenBar->fillAmount, c.after.hat / 25);
        }
        EXPECT_EQ(gm.currentGameState, GameManager::GAME_STATE::READY);
    }
}

TEST(Vitals, ZeroHitPointsLoseTheRunOnce) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(1);
    GameManager& gm = f.game();
    gm.currentPlayerHP = 25;
    // 25 - 30 would be -5; unlike the pools, hit points stop at 0.
    gm.AddDamageToPlayer(30);
    EXPECT_EQ(gm.currentPlayerHP, 0);
    EXPECT_EQ(gm.currentGameState, GameManager::GAME_STATE::DEAD);
    gm.AddDamageToPlayer(30);
    EXPECT_EQ(gm.currentPlayerHP, 0);
    // Ten frames more than the 120 between death and loss screen, which are 2 seconds at 60 frames
    // a second.
    f.Run(130);
    auto states = StatesOf(f.Trace());
    EXPECT_EQ(std::count(states.begin(), states.end(), "DEAD"), 1);
    // The loss screen follows 2 seconds later.
    auto screens = EventsOf(f.Trace(), "screen");
    auto lose = std::find_if(screens.begin(), screens.end(), [](auto& e) { return e["name"] == "lose" && e["shown"] == true; });
    ASSERT_NE(lose, screens.end());
    // The last state event stands for the death, which holds as long as no other state follows
    // DEAD in these 130 frames.
    auto dead = EventsOf(f.Trace(), "state").back();
    EXPECT_EQ((*lose)["frame"].get<int>() - dead["frame"].get<int>(), 120);
}

TEST(Vitals, AfterTheWinNothingCostsHitPoints) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(1);
    GameManager& gm = f.game();
    gm.SetGameState(GameManager::GAME_STATE::WIN);
    // 500 is more than helmet, shield and hit points together (25 + 50 + 100 = 175), so a hit that
    // got through would show in the values below.
    gm.AddDamageToPlayer(500);
    EXPECT_EQ(gm.currentPlayerHP, 100);
    EXPECT_EQ(gm.currentHat, 25);
    EXPECT_EQ(gm.currentGameState, GameManager::GAME_STATE::WIN);
}

TEST(Vitals, ATakenSupplyRefillsBothPools) {
    FightFixture f;
    f.StartLevel({}, {});
    f.Run(1);
    GameManager& gm = f.game();
    gm.currentHat = -15;
    gm.currentShield = 3;
    // Expected to set the pools to full rather than add to them: adding 25 and 50 would give 10
    // and 53.
    gm.player->GetShield();
    EXPECT_EQ(gm.currentHat, 25);
    EXPECT_EQ(gm.currentShield, 50);
}

// A second zero-hit-points hit (or a second GameOver) during the loss sequence starts no second
// sequence: after a continue no late loss screen falls over the running game.
TEST(Vitals, ASecondLossDuringTheSequenceShowsNoSecondScreen) {
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "GameOver called again" : "another hit at zero");
        FightFixture f;
        f.StartLevel({}, {});
        f.Run(1);
        GameManager& gm = f.game();
        gm.AddDamageToPlayer(1000);
        ASSERT_EQ(gm.currentGameState, GameManager::GAME_STATE::DEAD);
        // Half of the 120-frame sequence, so the second loss arrives while the first is still
        // waiting to show its screen.
        f.Run(60);
        if (direct)
            gm.GameOver();
        else
            gm.AddDamageToPlayer(1000);
        f.Run(90);  // the first loss screen is up
        gm.ContinuesToPlay();
        // A second sequence begun 60 frames after the death would show its screen at 180; the run
        // has reached 150 here and goes on to 270.
        f.Run(120);  // past the moment a second sequence would show its screen
        EXPECT_EQ(gm.currentGameState, GameManager::GAME_STATE::SHOOTING);
        auto screens = EventsOf(f.Trace(), "screen");
        auto shown = std::count_if(screens.begin(), screens.end(), [](auto& e) { return e["name"] == "lose" && e["shown"] == true; });
        EXPECT_EQ(shown, 1);
        ASSERT_FALSE(screens.empty());
        EXPECT_EQ(screens.back()["name"], "lose");
        EXPECT_EQ(screens.back()["shown"], false) << "the loss screen stays gone after the continue";
    }
}
