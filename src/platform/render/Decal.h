// Decal: a small dark mark on a surface (a bullet hole, a scorch) facing along the object's forward.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class Decal : public Component {
public:
    float size = 0.18f;  // metres across
    Color color{0.06f, 0.05f, 0.05f, 0.85f};
    float lifetime = 0;  // seconds before the object destroys itself; 0 keeps it
    float fadeTime = 0.5f;  // the last part of the lifetime over which it fades

    void Update(float dt) override;
    // The colour drawn now (faded near the end of the lifetime).
    Color CurrentColor() const;
    double age() const { return age_; }

private:
    double age_ = 0;  // counted in double, as every duration is (FrameTime)
};

}  // namespace rl
