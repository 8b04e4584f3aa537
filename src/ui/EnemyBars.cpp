/*
 * Draws enemies' health bars and reload rings as screen overlays, using their world objects only
 * as anchors. OnGUI walks the scene's EnemyHealth components and turns off the anchors' mesh
 * renderers. For an active anchor, BarRect projects the position and sizes the bar by depth, then
 * Visible tests the line of sight. The fill comes from the linked image's fillAmount, and RingDots
 * lays out the discs of a ring.
 */
#include "ui/EnemyBars.h"

#include <algorithm>
#include <cmath>

#include "health/EnemyHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "ui/EnemyReloadBar.h"

namespace rl {

std::optional<Rect> EnemyBars::BarRect(const Camera& camera, Vec3 world, int width, int height, float scale) const {
    const Transform& eye = camera.transform();
    const float depth = Dot(world - eye.position(), eye.forward().Normalized());
    // Drops points behind the camera or before the near plane, which also keeps a zero depth out
    // of the division below.
    if (depth <= camera.nearClipPlane) return std::nullopt;
    std::optional<Vec2> p = camera.WorldToScreenPoint(world, width, height);
    if (!p || p->x < 0 || p->y < 0 || p->x > static_cast<float>(width) || p->y > static_cast<float>(height)) return std::nullopt;
    // Half the screen height covers tan(half the field of view) * depth. With 60 degrees, 1080
    // pixels and a depth of 10 that is 540 / 0.577 / 10, about 94 pixels per metre.
    const float pixelsPerMetre = 0.5f * static_cast<float>(height) / std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180) / depth;
    // The limits follow the layout scale, keeping far bars readable and near ones small. minPixels
    // must not exceed maxPixels, or std::clamp is undefined.
    const float w = std::clamp(barMetres * pixelsPerMetre, minPixels * scale, maxPixels * scale);
    const float h = std::max(3.0f, w * barAspect);
    return Rect{p->x - w * 0.5f, p->y - h * 0.5f, w, h};
}

std::vector<Rect> EnemyBars::RingDots(const Rect& ring) const {
    std::vector<Rect> out;
    const int n = std::max(ringDots, 1);
    const Vec2 c = ring.Center();
    const float r = ring.width * 0.5f, s = std::max(3.0f, ring.width * 0.26f);
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        // Sine for x and cosine for y start the ring at the top and run it clockwise, the order in
        // which it fills.
        out.push_back({c.x + r * std::sin(a) - s * 0.5f, c.y + r * std::cos(a) - s * 0.5f, s, s});
    }
    return out;
}

bool EnemyBars::Visible(const Camera& camera, const GameObject& soldier, Vec3 world) const {
    const Vec3 from = camera.transform().position();
    const Vec3 to = world - from;
    const float length = to.Length();
    // A bar at the camera itself gives no direction to cast along, and the division by length
    // below needs one.
    if (length < 1e-3f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(const_cast<Camera&>(camera).scene(), from, to / length, length, hit)) return true;
    // Neither the soldier's own body nor the player's (the camera looks past him) hides the bar;
    // anything else nearer than the bar does.
    for (const GameObject* o = &hit.collider->gameObject(); o; o = o->parent())
        if (o == &soldier || o->CompareTag("Player")) return true;
    // The margin lets a surface right at the anchor count as reached rather than as an obstacle.
    return hit.distance >= length - 0.05f;
}

void EnemyBars::HideWorldMesh(GameObject& bar) {
    // The renderer is disabled, not the object: OnGUI reads the object's active state to decide
    // whether to draw, so deactivating it would remove the overlay too.
    if (auto* mesh = bar.GetComponent<MeshRenderer>(); mesh && mesh->enabled()) mesh->SetEnabled(false);
}

void EnemyBars::OnGUI() {
    Camera* camera = Camera::Main(scene());
    if (!camera) return;
    const Services& sv = scene().services();
    const int w = sv.screenWidth, h = sv.screenHeight;
    const float k = UiLayout(w, h, sv.safeAreaInset, sv.uiScale).scale();
    for (Component* c : scene().ComponentsOfType<EnemyHealth>()) {
        auto* e = static_cast<EnemyHealth*>(c);
        if (!e->isActiveAndEnabled()) continue;
        GameObject* barObj = e->enemyHealthBar.Get();
        GameObject* ringObj = e->enemyReloadBar.Get();
        if (barObj) HideWorldMesh(*barObj);
        if (ringObj) HideWorldMesh(*ringObj);
        if (barObj && barObj->activeInHierarchy()) {
            const Vec3 at = barObj->transform().position();
            if (auto r = BarRect(*camera, at, w, h, k); r && Visible(*camera, e->gameObject(), at)) {
                // Without a linked image the bar shows full, whereas the ring below shows empty.
                const float fill = std::clamp(e->lifeBar ? e->lifeBar->fillAmount : 1.0f, 0.0f, 1.0f);
                const float b = std::max(1.0f, r->height * 0.2f);  // the dark frame around the fill
                Overlay::DrawSprite(scene(), *r, "white", back);
                // The left edge stays put as health drops: a 100 by 10 bar at half health has b =
                // 2 and a fill 48 wide.
                Overlay::DrawSprite(scene(), {r->x + b, r->y + b, (r->width - 2 * b) * fill, r->height - 2 * b}, "white", health);
            }
        }
        if (ringObj && ringObj->activeInHierarchy()) {
            const Vec3 at = ringObj->transform().position();
            if (auto r = BarRect(*camera, at, w, h, k); r && Visible(*camera, e->gameObject(), at)) {
                // The ring is as wide as `ringMetres` in proportion to the bar.
                const float side = r->width * ringMetres / barMetres;
                // The side derives from the clamped bar width, so the ring stops growing and
                // shrinking at the same distances as the bar.
                const Rect ring{r->Center().x - side * 0.5f, r->Center().y - side * 0.5f, side, side};
                const auto* reload = ringObj->GetComponent<EnemyReloadBar>();
                const Image* circle = reload ? reload->redCir.Get() : nullptr;
                const float fill = std::clamp(circle ? circle->fillAmount : 0.0f, 0.0f, 1.0f);
                const auto dots = RingDots(ring);
                for (size_t i = 0; i < dots.size(); ++i) {
                    // A disc changes colour once the fill passes its middle: with 12 discs at 0.5
                    // the limit is 6, so discs 0 to 5 are done (5.5 < 6) and disc 6 is not.
                    bool done = static_cast<float>(i) + 0.5f < fill * static_cast<float>(dots.size());
                    Overlay::DrawSprite(scene(), dots[i], "circle", done ? ringDone : ringToGo);
                }
            }
        }
    }
}

RL_REGISTER_COMPONENT(EnemyBars) {
    t.Field("barMetres", &EnemyBars::barMetres)
        .Field("barAspect", &EnemyBars::barAspect)
        .Field("ringMetres", &EnemyBars::ringMetres)
        .Field("minPixels", &EnemyBars::minPixels)
        .Field("maxPixels", &EnemyBars::maxPixels)
        .Field("ringDots", &EnemyBars::ringDots)
        .Field("back", &EnemyBars::back)
        .Field("health", &EnemyBars::health)
        .Field("ringDone", &EnemyBars::ringDone)
        .Field("ringToGo", &EnemyBars::ringToGo);
}

}  // namespace rl
