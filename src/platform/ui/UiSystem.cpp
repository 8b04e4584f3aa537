#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widget.h"

namespace rl {

std::vector<Widget*>& UiSystem::HitTest(Vec2 point) {
    hits_.clear();
    const Services& sv = scene_.services();
    const UiLayout layout(sv.screenWidth, sv.screenHeight, sv.safeAreaInset, sv.uiScale);
    for (Component* c : scene_.ComponentsOfType<Widget>()) {
        auto* wd = static_cast<Widget*>(c);
        if (!wd->raycastTarget || !wd->isActiveAndEnabled()) continue;
        if (wd->ScreenRect(layout, sv.screenWidth).Contains(point)) hits_.push_back(wd);
    }
    // Only the few widgets under the point are put in tree order, top-most first.
    if (hits_.size() > 1) {
        std::vector<std::pair<std::vector<size_t>, Widget*>> placed;
        for (Widget* wd : hits_) placed.emplace_back(TreeOrder(*wd), wd);
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < placed.size(); ++i) hits_[i] = placed[i].second;
    }
    return hits_;
}

Button* UiSystem::FindButton(std::string_view name) const {
    // The last shown button of the name in tree order (drawn last, so on top), from the scene's
    // kept list of buttons: it is asked on every frame while a screen is awaited.
    const auto shown = [&](Component* c) { return c->gameObject().name == name && c->isActiveAndEnabled(); };
    return static_cast<Button*>(PickInTreeOrder(scene_.ComponentsOfType<Button>(), shown, /*last=*/true));
}

void UiSystem::EarlyStage(float) {
    Input* input = scene_.services().input;
    if (!input) return;
    auto topButton = [&]() -> Button* {
        for (Widget* w : HitTest(input->mousePosition()))
            if (auto* b = w->gameObject().GetComponent<Button>()) return b;
        return nullptr;
    };
    if (input->GetMouseButtonDown(0)) {
        if (Button* b = topButton()) {
            pressed_ = b;
            b->pressed = true;
        }
    }
    if (input->GetMouseButtonUp(0)) {
        Button* was = pressed_.Get();
        pressed_ = {};
        if (was) {
            was->pressed = false;
            if (topButton() == was) {
                if (was->interactable && !was->clickSound.empty()) PlayClipFlat(scene_, was->clickSound);
                scene_.Guard(was, "Click", [&] { was->Click(); });
            }
        }
    }
}

}  // namespace rl
