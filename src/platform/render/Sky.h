// Sky: the backdrop drawn behind the world — a gradient from the horizon to the zenith with the sun's disc along the scene's light.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class Scene;

class Sky : public Component {
public:
    Color zenithColor{0.3f, 0.5f, 0.82f, 1};
    Color horizonColor{0.7f, 0.8f, 0.9f, 1};  // the fog should match it, so far ground melts into the sky
    Color sunColor{1, 0.95f, 0.8f, 1};
    float sunSize = 2.5f;  // angular radius of the disc, degrees; its glow reaches ten times further

    // The first active and enabled sky of the scene, or nullptr (the camera's clear colour then shows).
    static Sky* Main(Scene& scene);
};

}  // namespace rl
