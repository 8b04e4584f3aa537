// Camera: the view the world is drawn from — field of view, clip planes and the clear colour.
#pragma once

#include <optional>

#include "platform/math/Vec3.h"
#include "platform/render/Mat4.h"
#include "platform/scene/Component.h"

namespace rl {

class Scene;

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 300;
    Color clearColor{0.55f, 0.68f, 0.82f, 1};

    // The first active and enabled camera of the scene, or nullptr.
    static Camera* Main(Scene& scene);

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Screen pixel (origin bottom-left) of a world point, or nothing when it is behind the camera.
    std::optional<Vec2> WorldToScreenPoint(const Vec3& world, int width, int height) const;
};

}  // namespace rl
