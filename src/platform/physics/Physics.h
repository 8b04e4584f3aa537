// Physics: collision queries against the scene's colliders (rays and overlaps), by layer mask.
#pragma once

#include <vector>

#include "platform/math/Vec3.h"

namespace rl {

class Collider;
class Scene;

// The closest thing a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;  // unit, facing back along the ray
    float distance = 0;
};

namespace Physics {

constexpr int IgnoreRaycastLayer = 2;
constexpr int AllLayers = ~0;
constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
// The mask of one layer (0 to 31).
constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

// Whether trigger volumes count in a query.
enum class Triggers { Ignore, Collide };

// The closest collider on layers of `layerMask` met within `length` of `origin` along `direction`
// (need not be unit). Rules of the game: a shape the ray starts inside is not hit (a shot fired
// from within cover hits what lies beyond it); triggers are passed through unless asked for.
bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float length, RaycastHit& hit,
             int layerMask = DefaultRaycastLayers, Triggers triggers = Triggers::Ignore);

// Every collider on layers of `layerMask` that overlaps the sphere, each once, in registration order.
std::vector<Collider*> OverlapSphere(Scene& scene, const Vec3& center, float radius, int layerMask = AllLayers,
                                     Triggers triggers = Triggers::Collide);

}  // namespace Physics
}  // namespace rl
