#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace rl {

std::vector<Widget*>& UiSystem::HitTest(Vec2 point) {
    hits_.clear();
    int w = scene_.services().screenWidth, h = scene_.services().screenHeight;
    for (Component* c : scene_.ComponentsOfType<Widget>()) {
        auto* wd = static_cast<Widget*>(c);
        if (!wd->raycastTarget || !wd->isActiveAndEnabled()) continue;
        if (wd->ScreenRect(w, h).Contains(point)) hits_.push_back(wd);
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
    // Asked on every frame while a screen is awaited: the scene's kept list of buttons (every live
    // one, so a superset of the walk's) answers "none" without the walk, whose order decides only
    // among several buttons of the name.
    const auto shown = [&](Component* c) {
        auto* b = static_cast<Button*>(c);
        return b->gameObject().name == name && b->isActiveAndEnabled();
    };
    const std::vector<Component*>& kept = scene_.ComponentsOfType<Button>();
    if (std::none_of(kept.begin(), kept.end(), shown)) return nullptr;
    std::vector<Button*> buttons;
    scene_.FindObjectsOfType<Button>(buttons);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->gameObject().name == name && (*it)->isActiveAndEnabled()) return *it;
    return nullptr;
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
