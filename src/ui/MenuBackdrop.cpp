/*
 * Applies the named theme once at start, then turns its own object about the vertical axis at a
 * steady rate.
 */
#include "ui/MenuBackdrop.h"

#include "content/ThemeStage.h"
#include "platform/log/Log.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace rl {

void MenuBackdrop::Start() {
    // The yaw set in the scene is the starting heading; its pitch and roll are overwritten on the
    // next line.
    heading_ = transform().eulerAngles().y;
    transform().SetEulerAngles({pitchDegrees, heading_, 0});
    const Resources* res = scene().services().resources;
    if (theme.empty() || !res) return;
    try {
        ThemeStage::Apply(scene(), *res, theme);
    } catch (const LoadError& e) {
        // A missing theme leaves the scene's own look; the menu still works.
        LogError(std::string("MenuBackdrop.Start: ") + e.what());
    }
}

void MenuBackdrop::Update(float dt) {
    heading_ += turnDegreesPerSecond * dt;
    // Wrapping keeps the float small, so the tiny steps of each frame are not lost to rounding:
    // 360.5 goes on as 0.5.
    if (heading_ >= 360) heading_ -= 360;
    transform().SetEulerAngles({pitchDegrees, heading_, 0});
}

RL_REGISTER_COMPONENT(MenuBackdrop) {
    t.Field("theme", &MenuBackdrop::theme)
        .Field("turnDegreesPerSecond", &MenuBackdrop::turnDegreesPerSecond)
        .Field("pitchDegrees", &MenuBackdrop::pitchDegrees);
}

}  // namespace rl
