// Panels that cover the game: nothing of the game's overlay (the crosshair) lies over them, the
// settings screen hides the pause menu beneath it, and the supply guide never shows beside a hint.
#include <gtest/gtest.h>

#include "platform/render/Overlay.h"
#include "platform/scene/Scene.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/RunFixture.h"
#include "ui/HintSequence.h"

using namespace rl;
using namespace rl::test;

namespace {

bool CrosshairDrawn(GameRunner& runner) {
    Overlay* o = runner.scene()->FindSystem<Overlay>();
    if (!o) return false;
    for (const Overlay::Item& it : o->items())
        if (it.sprite == "crosshair") return true;
    return false;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

}  // namespace

TEST(CoveringPanels, TheCrosshairIsNotDrawnOverThePauseMenuOrTheSettings) {
    RunFixture run;
    // At the first stop from about frame 222; paused at 401, settings at 451, back at 501, resumed at 551.
    run.Start("1 click PlayButton\n400 click PauseButton\n450 click SettingsButton\n500 click SettingsBackButton\n"
              "550 click ResumeButton\n");
    struct Step {
        long long frame;
        bool drawn;
    };
    for (Step s : {Step{390, true}, Step{420, false}, Step{470, false}, Step{520, false}, Step{570, true}}) {
        run.runner->RunTo(s.frame);
        EXPECT_EQ(CrosshairDrawn(*run.runner), s.drawn) << "frame " << s.frame;
    }
}

TEST(CoveringPanels, TheSettingsScreenIsOpaqueAndCoversThePauseMenu) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{640, 360}, std::pair{2400, 1080}, std::pair{1080, 1920}}) {
        RunFixture run;
        run.options.screenWidth = w;
        run.options.screenHeight = h;
        run.Start("1 click PlayButton\n400 click PauseButton\n450 click SettingsButton\n");
        run.runner->RunTo(460);
        GameObject* settings = run.runner->scene()->FindByName("Settings");
        GameObject* pause = run.runner->scene()->FindByName("Panel");
        ASSERT_TRUE(settings && pause);
        ASSERT_TRUE(settings->activeInHierarchy() && pause->activeInHierarchy());
        auto* panel = settings->GetComponent<Image>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->color.a, 1.0f) << w << "x" << h;
        const Rect cover = panel->ScreenRect(w, h);
        std::vector<Widget*> beneath;
        pause->GetComponentsInChildren(beneath);
        for (Widget* wd : beneath) {
            if (wd->size.x >= 4000) continue;  // the full-screen backdrop that takes the taps
            EXPECT_TRUE(Inside(wd->ScreenRect(w, h), cover)) << wd->gameObject().name << " shows beside the settings at " << w << "x" << h;
        }
    }
}

namespace {

struct GuideView {
    bool guideUp;       // the guide panel is shown (its show and hide are the game's)
    bool guideDrawn;    // any of its widgets draws
    std::string line;   // what the hint panel's guide line shows, "" when hidden
    std::string hint;
};

GuideView ViewAt(RunFixture& run, long long frame) {
    run.runner->RunTo(frame);
    GuideView v{};
    auto* hints = run.runner->scene()->FindObjectOfType<HintSequence>();
    GameObject* guide = hints->guide.Get();
    v.guideUp = guide->activeInHierarchy();
    std::vector<Widget*> own;
    guide->GetComponentsInChildren(own);
    for (Widget* w : own) v.guideDrawn = v.guideDrawn || w->isActiveAndEnabled();
    GameObject* line = hints->guideLine.Get();
    if (line->activeInHierarchy()) v.line = line->GetComponentInChildren<Text>()->text;
    if (hints->panel->activeInHierarchy()) v.hint = hints->text->text;
    return v;
}

constexpr const char* kGuideText = "TAP A SUPPLY ITEM FOR COINS, A HELMET OR A SHIELD";

}  // namespace

TEST(CoveringPanels, TheGuideAtTheFirstStopShowsInsideTheHintPanelNotBesideIt) {
    RunFixture run;
    run.Start("1 click PlayButton\n");
    GuideView atStop = ViewAt(run, 240);
    EXPECT_TRUE(atStop.guideUp);
    EXPECT_FALSE(atStop.guideDrawn) << "the guide's own panel is not drawn while a hint is up";
    EXPECT_EQ(atStop.line, kGuideText);
    EXPECT_EQ(atStop.hint, "HOLD TO STAND UP AND FIRE");
    // Three seconds after the stop the guide goes, and with it the line under the hint.
    GuideView later = ViewAt(run, 450);
    EXPECT_FALSE(later.guideUp);
    EXPECT_EQ(later.line, "");
    EXPECT_EQ(later.hint, "HOLD TO STAND UP AND FIRE");
}

TEST(CoveringPanels, WithTheHintsLearnedTheGuideShowsOnItsOwn) {
    RunFixture run;
    run.WriteStore(R"({"Hints": 3})");
    run.Start("1 click PlayButton\n");
    GuideView v = ViewAt(run, 240);
    EXPECT_TRUE(v.guideUp);
    EXPECT_TRUE(v.guideDrawn);
    EXPECT_EQ(v.line, "");
    EXPECT_EQ(v.hint, "");
}

TEST(CoveringPanels, TheGuideComesBackOnItsOwnWhenTheLastHintIsLearnedWhileItIsUp) {
    RunFixture run;
    // Stand up at 300, drag 32 px, lift at 320: all three hints learned while the guide is up.
    run.Start("1 click PlayButton\n300 down 700 300\n302 move 8 0\n303 move 8 0\n304 move 8 0\n305 move 8 0\n320 up\n");
    GuideView folded = ViewAt(run, 310);
    ASSERT_TRUE(folded.guideUp);
    EXPECT_FALSE(folded.guideDrawn);
    EXPECT_EQ(folded.line, kGuideText);
    GuideView after = ViewAt(run, 330);
    ASSERT_TRUE(after.guideUp) << "the guide outlasts the hints here";
    EXPECT_TRUE(after.guideDrawn) << "with no hint up, the guide's own panel is drawn again";
    EXPECT_EQ(after.line, "");
    EXPECT_EQ(after.hint, "");
}
