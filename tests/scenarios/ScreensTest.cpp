// Screens and scene flow in whole runs: the main menu and the game scene, the win screen and the
// ways on from it, the loss screen with continue and replay, and the gun shop feeding the weapon bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/RunFixture.h"
#include "ui/GameMenu.h"
#include "ui/UIManager.h"

using namespace rl;
using namespace rl::test;

namespace {

// Drives whole runs by scripts of frame-numbered clicks and calls, then checks the trace, the
// stored values and the live UI objects. The helpers turn trace events into short lists, such as
// "main@41" for a scene entered in frame 41, and look up objects by their path under Game. The
// exact frames rest on one rule: a click scripted for frame N takes effect on its release in N +
// 1, while a call acts in N itself. GameManager::instance belongs to the running game, so it is
// read only after Start, and level values are taken before a scene change.
std::vector<std::string> ScenesOf(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (auto& e : EventsOf(trace, "scene")) out.push_back(e["name"].get<std::string>() + "@" + std::to_string(e["frame"].get<long long>()));
    return out;
}

// Frames at which screen `name` was shown (or hidden).
std::vector<long long> ScreenFrames(const std::vector<nlohmann::json>& trace, const std::string& name, bool shown) {
    std::vector<long long> out;
    for (auto& e : EventsOf(trace, "screen"))
        if (e["name"] == name && e["shown"] == shown) out.push_back(e["frame"]);
    return out;
}

// Level numbers in load order; a replay gives the same number twice, and a visit to the menu adds
// none.
std::vector<int> LevelsLoaded(const std::vector<nlohmann::json>& trace) {
    std::vector<int> out;
    for (auto& e : EventsOf(trace, "load")) out.push_back(e["level"]);
    return out;
}

// The path is relative to the Game object. A missing object throws with its path in the message,
// so a renamed UI node fails the test by name instead of through a null pointer. Inactive objects
// must be found too, since the tests ask hidden ones for activeSelf.
GameObject& At(GameRunner& runner, const std::string& path) {
    GameObject* game = runner.scene()->FindByName("Game");
    if (!game) throw std::runtime_error("no Game object");
    Transform* t = game->transform().Find(path);
    if (!t) throw std::runtime_error("no object " + path);
    return t->gameObject();
}

std::string TextAt(GameRunner& runner, const std::string& path) { return At(runner, path).GetComponent<Text>()->text; }

// The level count is known only to a started game, so a throwaway run is started for it and ends
// on return, before the caller sets up its own fixture.
int TotalLevel() {
    RunFixture f;
    f.Start();
    return GameManager::instance->totalLevel;
}

}  // namespace

TEST(Screens, FromTheMainMenuToTheGameAndBack) {
    RunFixture f;
    f.options.firstScene = "menu";
    // The click goes down in frame 10 and up in 11; the half-second wait ends in frame 41.
    f.Start("10 click PlayButton\n60 click MenuButton\n");
    f.runner->RunTo(120);
    auto trace = f.Trace();
    EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"menu@0", "main@41", "menu@91"}));
    // The loading screen appears on each release, in frames 11 and 61, and the scene follows 30
    // frames later, in 41 and 91.
    EXPECT_EQ(ScreenFrames(trace, "loading", true), (std::vector<long long>{11, 61}));
    EXPECT_EQ(LevelsLoaded(trace), std::vector<int>{1});
    EXPECT_EQ(f.runner->scriptErrors(), "");
}

// The second click falls inside the half-second wait begun by the first. If it started a wait of
// its own, another main scene would show up in frame 51, well before the run stops at 100.
TEST(Screens, PlayPressedTwiceLoadsTheGameOnce) {
    RunFixture f;
    f.options.firstScene = "menu";
    f.Start("10 click PlayButton\n20 click PlayButton\n");
    f.runner->RunTo(100);
    EXPECT_EQ(ScenesOf(f.Trace()), (std::vector<std::string>{"menu@0", "main@41"}));
}

TEST(Screens, QuitAsksFirst) {
    struct Case {
        const char* answer;
        long long endFrame;
    };
    // Yes ends the run on its release in frame 21, although RunTo asks for 40; No lets it go on to
    // the full 40.
    for (const Case& c : {Case{"YesButton", 21}, Case{"NoButton", 40}}) {
        SCOPED_TRACE(c.answer);
        RunFixture f;
        f.options.firstScene = "menu";
        f.Start(std::string("10 click QuitButton\n20 click ") + c.answer + "\n");
        f.runner->RunTo(40);
        // The run is finished before the trace is read, because the closing "end" event carries
        // the frame count checked below.
        f.runner->Finish();
        auto trace = f.Trace();
        EXPECT_EQ(ScreenFrames(trace, "quit", true), std::vector<long long>{11});
        EXPECT_EQ(trace.back()["event"], "end");
        EXPECT_EQ(trace.back()["frames"], c.endFrame);
        EXPECT_EQ(ScenesOf(trace), std::vector<std::string>{"menu@0"});
    }
}

TEST(Screens, TheMenuLinksRecordTheirAddresses) {
    RunFixture f;
    f.options.firstScene = "menu";
    // The bundled addresses are placeholders, so their buttons are hidden; the operations stay.
    f.Start("10 call play.OpenPrivacyPolicy\n20 call play.OpenMoreGames\n30 call play.OpenRateUs\n");
    f.runner->RunTo(40);
    std::vector<std::string> addresses;
    for (auto& e : EventsOf(f.Trace(), "url")) addresses.push_back(e["address"]);
    EXPECT_EQ(addresses, (std::vector<std::string>{"https://ridgeline.example/privacy-policy",
                                                   "https://ridgeline.example/more-games",
                                                   "https://ridgeline.example/rate"}));
}

TEST(Screens, TheWinScreenShowsTheLevelWonAndThePriorBalance) {
    RunFixture f;
    f.WriteStore(R"({"Coin": 900})");
    f.Start("5 call GameManager.GameWin\n200 click NextButton\n");
    // Taken now, while the level being won is still loaded; the click on NextButton replaces the
    // scene in frame 201.
    int reward = GameManager::instance->levelData->reward;
    f.runner->RunTo(126);  // the win screen comes 2 s after the win
    EXPECT_EQ(ScreenFrames(f.Trace(), "win", true), std::vector<long long>{125});
    EXPECT_EQ(TextAt(*f.runner, "UI/WinMenu/LevelText"), "LEVEL 1");
    EXPECT_EQ(TextAt(*f.runner, "UI/WinMenu/RewardText"), "+" + std::to_string(reward));
    // The win screen still shows the balance from before the reward; the sum appears only on the
    // game menu of the next scene.
    EXPECT_EQ(TextAt(*f.runner, "UI/WinMenu/CoinText"), "900");
    EXPECT_FALSE(At(*f.runner, "UI/WinMenu/CoinEffect").activeSelf());
    // The coin effect starts 60 frames after the screen, 125 + 60 = 185, so frames 184 and 185 pin
    // both sides of the switch.
    f.runner->RunTo(184);
    EXPECT_FALSE(At(*f.runner, "UI/WinMenu/CoinEffect").activeSelf());
    f.runner->RunTo(185);
    EXPECT_TRUE(At(*f.runner, "UI/WinMenu/CoinEffect").activeSelf());
    f.runner->RunTo(210);
    auto trace = f.Trace();
    EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"main@0", "main@201"}));
    EXPECT_EQ(TextAt(*f.runner, "UI/GameMenu/CoinText"), std::to_string(900 + reward));
}

// After a win the next load plays the next level, and after the last level level 1.
TEST(Screens, AWonLevelLeadsToTheNextAndTheLastWrapsToTheFirst) {
    int total = TotalLevel();
    std::vector<int> stored{total};
    // Tests the first and the last level; with a single level the two are the same, and it runs
    // once.
    if (total > 1) stored.insert(stored.begin(), 1);
    for (int level : stored) {
        SCOPED_TRACE(level);
        RunFixture f;
        f.WriteStore(R"({"CurrentLevel": )" + std::to_string(level) + "}");
        // NextLevel is called directly, not clicked, so the scene changes in frame 150 itself.
        // That is after the win screen of frame 125.
        f.Start("5 call GameManager.GameWin\n150 call UIManager.NextLevel\n");
        f.runner->RunTo(160);
        auto trace = f.Trace();
        // With 5 levels, a win on level 1 leads to 2 and a win on level 5 leads back to 1.
        int next = level < total ? level + 1 : 1;
        EXPECT_EQ(LevelsLoaded(trace), (std::vector<int>{level, next}));
        EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"main@0", "main@150"}));
        EXPECT_EQ(f.runner->store().GetInt("CurrentLevel"), next);
    }
}

TEST(Screens, TheFivefoldRewardPaysSixTimesInAll) {
    RunFixture f;
    f.WriteStore(R"({"Coin": 900})");
    f.Start("5 call GameManager.GameWin\n200 click X5Button\n");
    int reward = GameManager::instance->levelData->reward;
    f.runner->RunTo(210);
    auto trace = f.Trace();
    // The ordinary reward is paid as well as the fivefold one: with a reward of 200, 900 becomes
    // 900 + 200 + 1000 = 2100.
    EXPECT_EQ(f.runner->store().GetInt("Coin"), 900 + 6 * reward);
    EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"main@0", "main@201"}));
    EXPECT_EQ(TextAt(*f.runner, "UI/GameMenu/CoinText"), std::to_string(900 + 6 * reward));
}

TEST(Screens, ContinueAfterALossRestoresTheRun) {
    RunFixture f;
    f.WriteStore(R"({"Coin": 77})");
    f.Start("10 click PlayButton\n200 click ContinueButton\n230 call GameManager.GameOver\n");
    f.runner->RunTo(29);
    // Applied between two frames, directly on the manager, with far more damage than the hit
    // points; the value must stop at 0 and not go negative.
    GameManager::instance->AddDamageToPlayer(1000);  // after frame 29: the hit points run out
    f.runner->RunTo(151);
    EXPECT_EQ(GameManager::instance->currentPlayerHP, 0);
    EXPECT_EQ(TextAt(*f.runner, "UI/LoseMenu/CoinText"), "77");
    EXPECT_FALSE(At(*f.runner, "UI/GameMenu").activeSelf());
    f.runner->RunTo(400);
    auto trace = f.Trace();
    // Each loss screen comes 120 frames after its loss: 29 + 120 = 149 for the damage, 230 + 120 =
    // 350 for the scripted GameOver. The second one shows that a continued run can be lost again.
    EXPECT_EQ(ScreenFrames(trace, "lose", true), (std::vector<long long>{149, 350}));
    EXPECT_EQ(ScreenFrames(trace, "lose", false), std::vector<long long>{201});
    EXPECT_EQ(ScreenFrames(trace, "mask", false), std::vector<long long>{201});
    // The game screen may have been shown earlier in the run, so only its last appearance is
    // compared.
    EXPECT_EQ(ScreenFrames(trace, "game", true).back(), 201);
    auto states = StatesOf(trace);
    auto dead = std::find(states.begin(), states.end(), "DEAD");
    ASSERT_NE(dead, states.end());
    // Guards the next line, which reads the state after the first DEAD.
    ASSERT_NE(dead + 1, states.end());
    EXPECT_EQ(*(dead + 1), "SHOOTING");
    // Every vitals event of frame 201 overwrites this, so the last one of that frame decides; with
    // none it stays false and the test fails.
    bool fullAgain = false;
    for (auto& v : EventsOf(trace, "vitals"))
        if (v["frame"] == 201) fullAgain = v["hp"] == GameManager::instance->playerHPMax;
    EXPECT_TRUE(fullAgain);
    // Continuing stays in the same scene; a second "main" entry would mean that the level had been
    // loaded afresh.
    EXPECT_EQ(ScenesOf(trace), std::vector<std::string>{"main@0"});
}

TEST(Screens, ReplayPlaysTheSameLevelWithItsOpeningAgain) {
    RunFixture f;
    f.Start("5 call GameManager.GameOver\n150 click ReplayButton\n");
    f.runner->RunTo(152);
    auto trace = f.Trace();
    EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"main@0", "main@151"}));
    EXPECT_EQ(LevelsLoaded(trace), (std::vector<int>{1, 1}));
    // A loss must not move the stored progress, so no write to CurrentLevel may appear at all.
    for (auto& s : EventsOf(trace, "store")) EXPECT_NE(s["key"], "CurrentLevel");
    EXPECT_TRUE(At(*f.runner, "UI/Opening").activeSelf());
    // The opening lasts 120 frames, counted from the reload in frame 151.
    f.runner->RunTo(151 + 120);
    EXPECT_FALSE(At(*f.runner, "UI/Opening").activeSelf());
}

TEST(Screens, GunsBoughtAndEquippedInTheShopAreOnTheWeaponBarAtTheNextStop) {
    RunFixture f;
    f.Start(
        "5 click ShopButton\n"
        "10 click ShopGun4\n15 click UnlockButton\n20 click EquipButton\n"
        "25 click ShopGun2\n30 click UnlockButton\n35 click EquipButton\n"
        "40 click ShopGun5\n45 click UnlockButton\n"  // bought, not equipped
        "50 click CloseShopButton\n55 click PlayButton\n");
    f.runner->RunTo(56);
    // Guns 4 and 2 join the one already equipped, which makes three of four slots; gun 5 is bought
    // but takes none.
    EXPECT_EQ(TextAt(*f.runner, "UI/Shop/SlotText"), "3/4");
    EXPECT_FALSE(At(*f.runner, "UI/Shop").activeSelf());
    // Walk to the first stop.
    long long arrival = -1;
    // Steps until the trace holds the first COVER state, for at most 900 frames, or 15 s, so a
    // soldier who never arrives fails the test instead of hanging it.
    for (int i = 0; i < 900 && arrival < 0; ++i) {
        f.runner->Step();
        for (auto& s : EventsOf(f.Trace(), "state"))
            if (s["value"] == "COVER") arrival = s["frame"];
    }
    ASSERT_GE(arrival, 0) << "the soldier never reached a stop";
    EXPECT_EQ(f.runner->scriptErrors(), "");
    // No store was written, so the purchases come off the starting balance of 1000000. All three
    // guns are paid for, the unequipped one included.
    EXPECT_EQ(f.runner->store().GetInt("Coin"), 1000000 - 5000 - 1500 - 8000);
    GameMenu& menu = *GameManager::instance->uiManager->gameMenu;
    // A multiset ignores the order of the slots but still catches a gun shown twice.
    std::multiset<std::string> shown;
    for (auto& slot : menu.weaponSlotList)
        if (slot.item->activeSelf() && slot.icon->gameObject().activeSelf()) shown.insert(slot.icon->sprite);
    EXPECT_EQ(shown, (std::multiset<std::string>{"gun0", "gun2", "gun4"}));
}
