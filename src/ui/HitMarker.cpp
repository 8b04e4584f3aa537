#include "ui/HitMarker.h"

#include <algorithm>

#include "platform/render/Overlay.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiLayout.h"

namespace rl {

// The first shown marker in tree order, from the scene's kept list: asked on every hit, where a
// walk of the whole scene cost more than the mark itself.
void HitMarker::Note(Scene& scene, bool killed) {
    const auto shown = [](Component* c) { return c->gameObject().activeInHierarchy(); };
    if (auto* marker = static_cast<HitMarker*>(PickInTreeOrder(scene.ComponentsOfType<HitMarker>(), shown)))
        marker->Show(killed);
}

void HitMarker::Show(bool killed) {
    left_ = 2 * showSeconds;
    killed_ = killed;
}

void HitMarker::Update(float dt) { left_ = std::max(0.0f, left_ - dt); }

float HitMarker::alpha() const {
    if (left_ <= 0 || showSeconds <= 0) return 0;
    return std::min(1.0f, left_ / showSeconds);
}

Rect HitMarker::Place(int screenWidth, int screenHeight, float scale, float size) {
    const float s = size * scale;
    return {static_cast<float>(screenWidth / 2) - s * 0.5f, static_cast<float>(screenHeight / 2) - s * 0.5f, s, s};
}

void HitMarker::OnGUI() {
    const float a = alpha();
    if (a <= 0) return;
    const Services& sv = scene().services();
    const float k = UiLayout(sv.screenWidth, sv.screenHeight, sv.safeAreaInset, sv.uiScale).scale();
    Color c = killed_ ? killColor : color;
    c.a *= a;
    // A kill's mark is a little bigger.
    Overlay::DrawSprite(scene(), Place(sv.screenWidth, sv.screenHeight, k, killed_ ? size * 1.25f : size), sprite, c);
}

RL_REGISTER_COMPONENT(HitMarker) {
    t.Field("sprite", &HitMarker::sprite)
        .Field("size", &HitMarker::size)
        .Field("showSeconds", &HitMarker::showSeconds)
        .Field("color", &HitMarker::color)
        .Field("killColor", &HitMarker::killColor);
}

}  // namespace rl
