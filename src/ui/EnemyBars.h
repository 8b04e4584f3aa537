// EnemyBars: each soldier's hit-point bar and reload ring drawn on the overlay as billboards over
// his head — facing the screen, sized by his distance (within readable bounds), and left out when
// something solid stands between the camera and the bar. The soldiers' bar objects still say
// when a bar shows and how full it is; their flat in-world meshes are switched off.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace rl {

class Camera;

class EnemyBars : public Component {
public:
    float barMetres = 0.8f;        // the bar's width in the world
    float barAspect = 0.14f;       // its height over its width
    float ringMetres = 0.5f;       // the reload ring's width in the world
    float minPixels = 44;          // the bar's width kept within these (reference pixels)
    float maxPixels = 130;
    int ringDots = 16;
    Color back{0.05f, 0.05f, 0.07f, 0.85f};
    Color health{0.92f, 0.16f, 0.12f, 1};
    Color ringDone{1, 0.78f, 0.2f, 1};
    Color ringToGo{0.15f, 0.15f, 0.18f, 0.7f};

    void OnGUI() override;

    // The bar's rectangle for a bar object at `world`: centred on the point's screen position,
    // its width `barMetres` at that depth clamped to the pixel bounds times `scale`; nothing when
    // the point is behind the camera or off the screen.
    std::optional<Rect> BarRect(const Camera& camera, Vec3 world, int width, int height, float scale) const;
    // The reload ring's dots around the centre of `ring` (the rectangle of the ring), the first
    // at the top, going clockwise.
    std::vector<Rect> RingDots(const Rect& ring) const;

private:
    bool Visible(const Camera& camera, const GameObject& soldier, Vec3 world) const;
    void HideWorldMesh(GameObject& bar);
};

}  // namespace rl
