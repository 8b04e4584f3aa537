// UiSystem: the scene's widget event system — the pointer hit test and button taps (a button
// clicks when the pointer goes down and up on it).
#pragma once

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace rl {

class Button;
class Widget;

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}

    // Every active widget under `point` that takes the pointer, top-most first. The list is
    // reused between calls; callers may empty it.
    std::vector<Widget*>& HitTest(Vec2 point);
    // The top-most active button named `name`, or nullptr.
    Button* FindButton(std::string_view name) const;

    void EarlyStage(float dt) override;
    // Taps reach the widgets of a paused scene (its pause menu).
    bool RunsWhilePaused() const override { return true; }

private:
    Scene& scene_;
    std::vector<Widget*> hits_;
    Ref<Button> pressed_;
};

}  // namespace rl
