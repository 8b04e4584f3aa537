// The widget hit test: top-most first in the scene's tree order, whatever order the widgets were made in.
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

using namespace rl;

namespace {

Widget* AddWidget(GameObject* o) {
    Widget* w = o->AddComponent<Widget>();  // the default rectangle covers the screen's centre
    o->scene().WakeSubtree(*o);
    return w;
}

TEST(UiSystem, HitsComeTopMostFirstInTreeOrderAndSkipHiddenAndDestroyed) {
    Scene scene;
    GameObject* panel = scene.CreateObject("Panel");
    GameObject* later = scene.CreateObject("Later");
    Widget* onLater = AddWidget(later);
    Widget* onPanel = AddWidget(panel);
    GameObject* child = scene.CreateObject("Child", panel);
    Widget* onChild = AddWidget(child);
    Widget* second = AddWidget(panel);  // a second widget of the panel: after it, before its child
    GameObject* hidden = scene.CreateObject("Hidden", later);
    AddWidget(hidden);
    hidden->SetActive(false);
    auto& ui = scene.System<UiSystem>();
    const Vec2 centre{640, 360};
    EXPECT_EQ(ui.HitTest(centre), (std::vector<Widget*>{onLater, onChild, second, onPanel}));
    // Moved under Later, the child comes after Later's own widget, so it is top-most.
    child->transform().SetParent(&later->transform(), false);
    EXPECT_EQ(ui.HitTest(centre), (std::vector<Widget*>{onChild, onLater, second, onPanel}));
    scene.DestroyImmediate(later);
    EXPECT_EQ(ui.HitTest(centre), (std::vector<Widget*>{second, onPanel}));
    EXPECT_TRUE(ui.HitTest({5, 5}).empty());
}

// The hit test places widgets as the screen's safe area and scale lay them out.
TEST(UiSystem, HitsFollowTheSafeAreaAndScale) {
    Services services;
    services.screenWidth = 1280;
    services.screenHeight = 720;
    services.safeAreaInset = 0.1f;  // 128 pixels at each end of the long side
    services.uiScale = 0.5f;
    Scene scene(services);
    Widget* w = AddWidget(scene.CreateObject("Corner"));
    w->anchor = {0, 0};
    w->pivot = {0, 0};
    w->size = {200, 100};  // 100 x 50 pixels from (128, 0)
    auto& ui = scene.System<UiSystem>();
    EXPECT_EQ(ui.HitTest({178, 25}), (std::vector<Widget*>{w}));
    EXPECT_TRUE(ui.HitTest({50, 25}).empty());    // inside the rectangle were there no inset
    EXPECT_TRUE(ui.HitTest({278, 25}).empty());   // inside it at full scale
}

// A button called `name` on an object of its own.
Button* AddButton(Scene& scene, const char* name, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    Button* b = o->AddComponent<Button>();
    scene.WakeSubtree(*o);
    return b;
}

TEST(UiSystem, FindButtonGivesTheLastShownButtonOfTheNameInTreeOrder) {
    Scene scene;
    auto& ui = scene.System<UiSystem>();
    EXPECT_EQ(ui.FindButton("Go"), nullptr) << "no buttons at all";
    GameObject* panel = scene.CreateObject("Panel");
    Button* other = AddButton(scene, "Stop");
    EXPECT_EQ(ui.FindButton("Go"), nullptr) << "none of the name";
    Button* second = AddButton(scene, "Go");  // a root after Panel
    Button* first = AddButton(scene, "Go", panel);  // made later, but met first in a walk
    EXPECT_EQ(ui.FindButton("Stop"), other);
    EXPECT_EQ(ui.FindButton("Go"), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(ui.FindButton("Go"), first) << "a hidden one does not count";
    first->SetEnabled(false);
    EXPECT_EQ(ui.FindButton("Go"), nullptr) << "nor a disabled one";
    first->SetEnabled(true);
    second->gameObject().SetActive(true);
    scene.DestroyImmediate(&second->gameObject());
    EXPECT_EQ(ui.FindButton("Go"), first) << "nor a destroyed one";
}

}  // namespace
