// Light: the scene's sun — a directional light along the object's forward, with ambient light and fog.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class Scene;

class Light : public Component {
public:
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.42f, 0.45f, 0.5f, 1};
    Color fogColor{0.62f, 0.72f, 0.82f, 1};
    float fogDensity = 0.012f;  // exponential-squared fog per metre; 0 for none
    float shadowStrength = 0.45f;  // darkness of the flattened shadows, 0 to 1

    // The first active and enabled light of the scene, or nullptr (the renderer then uses defaults).
    static Light* Main(Scene& scene);
    // The direction the light travels in (the object's forward).
    Vec3 direction() const;
};

}  // namespace rl
