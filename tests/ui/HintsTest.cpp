// The first fight's hints, and the menu's links to placeholder addresses.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/RunFixture.h"
#include "ui/HintSequence.h"
#include "ui/play.h"

using namespace rl;
using namespace rl::test;

namespace {

// What the hint panel shows now: its text, or "" when it is hidden.
std::string HintShown(GameRunner& runner) {
    // A scene without a HintSequence also reads as "", so an empty result alone does not tell a
    // hidden panel from an absent one.
    auto* hints = runner.scene()->FindObjectOfType<HintSequence>();
    if (!hints || !hints->panel->activeInHierarchy()) return "";
    return hints->text->text;
}

// Level 1 at its first stop (frame 299), from `store`, on a screen of w x h; nothing pressed yet.
std::unique_ptr<RunFixture> AtTheFirstStop(const std::string& store, int w = 1280, int h = 720) {
    // The screen size and the store are set before Start, so the run begins with them. Callers may
    // use the result as a temporary: the fixture lives to the end of the full expression, and
    // HintShown hands back its own string.
    auto run = std::make_unique<RunFixture>();
    run->options.screenWidth = w;
    run->options.screenHeight = h;
    if (!store.empty()) run->WriteStore(store);
    run->Start("1 click PlayButton\n");
    run->runner->RunTo(299);
    return run;
}

// -1 stands for a key that was never written, which keeps it apart from a stored 0.
int Learned(GameRunner& runner) { return runner.store().HasKey("Hints") ? runner.store().GetInt("Hints") : -1; }

// To the first stop (the fight starts at about frame 222), stand up at 300, drag 8 px a frame
// from 302 to 305, lift at 320.
constexpr const char* kFirstMoves = "1 click PlayButton\n300 down 700 300\n302 move 8 0\n303 move 8 0\n304 move 8 0\n305 move 8 0\n320 up\n";

}  // namespace

// Follows one run through the whole sequence. The stored count goes from absent to 1, 2 and 3 as
// the press, the drag and the lift are done, and the panel moves on with it. RunTo only goes
// forward here, so the checks must stay in frame order.
TEST(Hints, EachHintStaysUntilItsMoveIsDoneAndTheyShowOncePerInstall) {
    RunFixture run;
    run.Start(kFirstMoves);
    run.runner->RunTo(150);
    EXPECT_EQ(HintShown(*run.runner), "") << "no hint on the walk";
    run.runner->RunTo(299);
    EXPECT_EQ(HintShown(*run.runner), "HOLD TO STAND UP AND FIRE");
    EXPECT_EQ(Learned(*run.runner), -1);
    run.runner->RunTo(302);
    EXPECT_EQ(HintShown(*run.runner), "DRAG TO AIM");
    EXPECT_EQ(Learned(*run.runner), 1);
    run.runner->RunTo(303);
    EXPECT_EQ(HintShown(*run.runner), "DRAG TO AIM") << "8 px is not yet a drag";
    // By now all four moves have been played, 4 x 8 = 32 px, which is enough to count as a drag.
    run.runner->RunTo(310);
    EXPECT_EQ(HintShown(*run.runner), "RELEASE TO TAKE COVER");
    EXPECT_EQ(Learned(*run.runner), 2);
    // The lift is scripted for frame 320, so this is the last look with the finger still down.
    run.runner->RunTo(319);
    EXPECT_EQ(HintShown(*run.runner), "RELEASE TO TAKE COVER") << "still standing";
    run.runner->RunTo(330);
    EXPECT_EQ(HintShown(*run.runner), "");
    EXPECT_EQ(Learned(*run.runner), 3);

    // The same install again: no hint at the stop.
    EXPECT_EQ(HintShown(*AtTheFirstStop(R"({"Hints": 3})")->runner), "");
}

TEST(Hints, APlayerWhoStoppedPartWayGoesOnFromTheHintHeLeft) {
    // A stored 1 means the first hint is learned, so the second shows at the stop although nothing
    // has been pressed in this run.
    EXPECT_EQ(HintShown(*AtTheFirstStop(R"({"Hints": 1})")->runner), "DRAG TO AIM");
}

TEST(Hints, AHintFitsTheScreenAtEverySize) {
    for (auto [w, h] : {std::pair{640, 360}, std::pair{2400, 1080}, std::pair{1080, 1920}}) {
        auto run = AtTheFirstStop("", w, h);
        auto* hints = run->runner->scene()->FindObjectOfType<HintSequence>();
        // This is the longest of the three hint texts, so the shorter ones need less room. The
        // check also makes sure that the rectangle measured below belongs to a hint that is on
        // screen.
        ASSERT_EQ(HintShown(*run->runner), "HOLD TO STAND UP AND FIRE") << w << "x" << h;
        Rect r = hints->text->ScreenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, static_cast<float>(w));
    }
}

TEST(MenuLinks, PlaceholderAddressesAreRecognised) {
    struct Case {
        const char* url;
        bool placeholder;
    };
    // The host decides, whatever its letter case, port or path, and an empty host counts as a
    // placeholder. The last four are near misses: "example" inside a longer name, as in
    // ridgeline.example.org.net, or only the start of one, as in example.community, is an ordinary
    // address.
    for (Case c : {Case{"https://ridgeline.example/privacy-policy", true}, Case{"https://RIDGELINE.EXAMPLE", true},
                   Case{"https://example.invalid/rate", true}, Case{"http://www.example.com/x", true},
                   Case{"https://shop.test:8080/", true}, Case{"https://", true},
                   Case{"https://ridgeline.example.org.net/", false}, Case{"https://example.community/", false},
                   Case{"https://github.com/ridgeline/ridgeline", false}, Case{"https://exampleco.com/", false}})
        EXPECT_EQ(play::IsPlaceholderAddress(c.url), c.placeholder) << c.url;
}

TEST(MenuLinks, TheBundledPlaceholderLinksAreHiddenAndTheRestOfTheMenuStays) {
    RunFixture run;
    run.options.firstScene = "menu";
    run.Start();
    run.runner->RunTo(3);
    UiSystem& ui = run.runner->scene()->System<UiSystem>();
    for (const char* name : {"PrivacyPolicyButton", "MoreGamesButton", "RateUsButton"}) EXPECT_EQ(ui.FindButton(name), nullptr) << name;
    // These buttons must be found, which also shows that the menu is up: without it the null
    // results above would prove nothing.
    for (const char* name : {"PlayButton", "QuitButton", "SettingsButton"}) EXPECT_NE(ui.FindButton(name), nullptr) << name;
}
