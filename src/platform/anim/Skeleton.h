// Skeleton: a character built from rigid boxes, each hung from a joint of its parent part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rl {

// Where a part sits and how it is turned. Local poses are relative to the parent's joint; model
// poses are in the character's own space (feet at y = 0, facing +z).
struct PartPose {
    Vec3 offset;
    Quat rotation;
};

// One rigid part: a box hung from a joint.
struct Bone {
    std::string name;
    int parent = -1;   // index of an earlier part, -1 for the root
    Vec3 restOffset;   // the joint's place in the parent's frame (the root's: above the feet)
    Vec3 boxCenter;    // the box's centre in the part's own frame, relative to its joint
    Vec3 boxSize;
};

class Skeleton {
public:
    Skeleton() = default;
    // Parents must come before their children; throws std::invalid_argument otherwise.
    explicit Skeleton(std::vector<Bone> bones);

    const std::vector<Bone>& parts() const { return bones_; }
    size_t size() const { return bones_.size(); }
    // Index of the part called `name`, or -1.
    int Find(std::string_view name) const;

    // Every part at its rest offset, unrotated.
    void RestPose(std::vector<PartPose>& out) const;
    // Composes local poses down the parent chain into model space.
    void ToModelSpace(const std::vector<PartPose>& local, std::vector<PartPose>& model) const;
    // Model-space centre of part `index`'s box for the given model poses.
    Vec3 BoxCenter(const std::vector<PartPose>& model, int index) const;

private:
    std::vector<Bone> bones_;
};

}  // namespace rl
