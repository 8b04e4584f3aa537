// Supply picks: taken only while the soldier is alive at a stop; in every other state the press
// changes nothing and stores nothing.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/FightFixture.h"
#include "platform/store/SettingsStore.h"
#include "shop/SupplyManager.h"
#include "ui/GameMenu.h"
#include "ui/UIManager.h"

using namespace rl;
using namespace rl::test;

namespace {

using S = GameManager::GAME_STATE;

void Arrive(FightFixture& f) {
    f.runner->CallOperation("GameManager.TapToPlay", {});
    f.Run(10);  // the stop is where the player stands: he arrives at once
    ASSERT_EQ(f.game().currentGameState, S::COVER);
}

void Die(FightFixture& f) {
    Arrive(f);
    f.game().AddDamageToPlayer(1000);
}

struct Pick {
    const char* op;
    // What the taken pick leaves that a refused one must not.
    std::function<bool(FightFixture&)> tookEffect;
};

}  // namespace

TEST(SupplyPick, TakenOnlyByALivingSoldierAtAStop) {
    struct Case {
        const char* name;
        void (*setUp)(FightFixture&);
        bool taken;
        S after;  // the state once the pick was pressed
    };
    const Case cases[] = {
        {"start screen", [](FightFixture&) {}, false, S::READY},
        {"walking", [](FightFixture& f) { Arrive(f); f.game().SetGameState(S::PLAYER_MOVING); }, false, S::PLAYER_MOVING},
        {"arrival step", [](FightFixture& f) { Arrive(f); f.game().SetGameState(S::SUPPLY); }, true, S::COVER},
        {"cover", [](FightFixture& f) { Arrive(f); }, true, S::COVER},
        {"shooting", [](FightFixture& f) { Arrive(f); f.game().SetGameState(S::SHOOTING); }, true, S::COVER},
        {"win sequence", [](FightFixture& f) { Arrive(f); f.game().GameWin(); f.Run(30); }, false, S::WIN},
        {"win screen", [](FightFixture& f) { Arrive(f); f.game().GameWin(); f.Run(150); }, false, S::WIN},
        {"loss sequence", [](FightFixture& f) { Die(f); f.Run(30); }, false, S::DEAD},
        {"loss screen", [](FightFixture& f) { Die(f); f.Run(150); }, false, S::DEAD},
        {"after a continue", [](FightFixture& f) { Die(f); f.Run(150); f.game().ContinuesToPlay(); }, true, S::COVER},
    };
    const Pick picks[] = {
        {"GameMenu.GetCoin", [](FightFixture& f) { return f.runner->store().GetInt("Coin") == 20; }},
        {"GameMenu.GetHat", [](FightFixture& f) { return f.game().supplyManager->hasHat == 1; }},
        {"GameMenu.GetShield", [](FightFixture& f) { return f.game().supplyManager->hasShied == 1; }},
    };
    for (const Case& c : cases)
        for (const Pick& p : picks) {
            SCOPED_TRACE(std::string(c.name) + ", " + p.op);
            FightFixture f;
            f.StartLevel({}, {});
            f.Run(1);
            c.setUp(f);
            if (testing::Test::HasFatalFailure()) return;
            GameManager& gm = f.game();
            const SettingsStore::Values storedBefore = f.runner->store().All();
            const size_t storeEventsBefore = EventsOf(f.Trace(), "store").size();
            const float hpBefore = gm.currentPlayerHP;
            const bool startMenuBefore = gm.uiManager->startMenu->activeSelf();

            EXPECT_EQ(f.runner->CallOperation(p.op, {}), "");
            EXPECT_EQ(gm.currentGameState, c.after);
            EXPECT_EQ(p.tookEffect(f), c.taken);
            EXPECT_EQ(gm.currentPlayerHP, hpBefore);
            EXPECT_EQ(gm.uiManager->startMenu->activeSelf(), startMenuBefore);
            if (!c.taken) {
                EXPECT_EQ(f.runner->store().All(), storedBefore);
                EXPECT_EQ(EventsOf(f.Trace(), "store").size(), storeEventsBefore);
            }
            // A refused pick on the start screen leaves the one-time guide for the first stop.
            if (c.after == S::READY) {
                EXPECT_FALSE(f.runner->store().HasKey("Guide"));
            }
            // After a refused pick during the win nothing can turn it into a loss.
            if (c.after == S::WIN) {
                gm.AddDamageToPlayer(1000);
                f.Run(150);
                EXPECT_EQ(gm.currentGameState, S::WIN);
                EXPECT_EQ(gm.currentPlayerHP, hpBefore);
            }
        }
}
