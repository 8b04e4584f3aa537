// The widget hit test: top-most first in the scene's tree order, whatever order the widgets were made in.
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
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

}  // namespace
