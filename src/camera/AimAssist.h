// AimAssist: finds, every frame, the enemy collider closest to the camera's line of sight
// within a detection range, and keeps it as the current target.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class Camera;
class Collider;

class AimAssist : public Component {
public:
    static Ref<AimAssist> Instance;
    Ref<Camera> mainCamera;
    float detectRange = 50;
    int enemyLayer = 0;
    float shootInterval = 0.5f;

    void Start() override;
    void Update(float dt) override;

    // The target chosen in the latest frame, or empty.
    Ref<Transform> currentTarget() const { return currentTarget_; }
    double shootTimer() const { return shootTimer_; }

private:
    Ref<Transform> GetBestTarget();
    // Whether the centre of `c`'s shape lies so far inside the sphere that they surely touch.
    static bool CentreWellInside(const Collider& c, const Vec3& center, float radius);

    // A candidate collider and how straight ahead it lies (the cosine of its angle to the view).
    struct Ranked {
        float value;
        const Collider* collider;
    };

    double shootTimer_ = 0;
    Ref<Transform> currentTarget_;
    std::vector<Ranked> ranked_;  // kept between frames for its storage
};

}  // namespace rl
