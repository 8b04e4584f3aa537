// TrailRenderer: a fading streak behind a moving object (bullet tracers), or between points it is given.
#pragma once

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class TrailRenderer : public Component {
public:
    float time = 0.08f;   // seconds a point of the trail stays
    float width = 0.04f;  // metres
    Color color{1, 0.9f, 0.55f, 0.9f};
    Color endColor{1, 0.6f, 0.2f, 0};
    bool emitting = true;  // follows the object's position every frame

    struct Point {
        Vec3 position;
        double time;
    };

    void Start() override;
    void LateUpdate(float dt) override;

    // Adds a point at the current scene time (a tracer from a muzzle to a hit).
    void AddPosition(const Vec3& p);
    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }
    // Colour of a point of the trail at the current scene time.
    Color ColorAt(const Point& p) const;

private:
    void Expire();
    std::vector<Point> points_;
};

}  // namespace rl
