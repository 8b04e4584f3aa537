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
    Color fogColor{0.62f, 0.72f, 0.82f, 1};  // used without a Sky; with one, fog takes the sky's colour behind it
    float fogDensity = 0.012f;  // exponential-squared fog per metre; 0 for none
    float shadowStrength = 0.85f;  // share of the sun's light a shadow takes away, 0 to 1
    float exposure = 1;  // scales the light before the tone curve

    // The first active and enabled light of the scene, or nullptr (the renderer then uses defaults).
    static Light* Main(Scene& scene);
    // The direction the light travels in (the object's forward).
    Vec3 direction() const;
};

}  // namespace rl
