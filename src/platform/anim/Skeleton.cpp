/*
 * Keeps the parts in a flat array where each parent stands before its children, which lets one
 * forward pass turn local poses into model-space ones. The constructor enforces that order and
 * ToModelSpace depends on it. BoxCenter expects the model poses from that pass, not local ones.
 */
#include "platform/anim/Skeleton.h"

#include <stdexcept>

namespace rl {

Skeleton::Skeleton(std::vector<Bone> bones) : bones_(std::move(bones)) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        int p = bones_[i].parent;
        // Part 2 may have parent -1, 0 or 1; its own index is refused too.
        if (p >= static_cast<int>(i) || p < -1)
            throw std::invalid_argument("skeleton part \"" + bones_[i].name + "\" must come after its parent");
    }
}

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Skeleton::RestPose(std::vector<PartPose>& out) const {
    out.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) out[i] = {bones_[i].restOffset, Quat::Identity()};
}

void Skeleton::ToModelSpace(const std::vector<PartPose>& local, std::vector<PartPose>& model) const {
    model.resize(bones_.size());
    for (size_t i = 0; i < bones_.size() && i < local.size(); ++i) {
        int p = bones_[i].parent;
        if (p < 0) {
            model[i] = local[i];
        } else {
            const PartPose& parent = model[static_cast<size_t>(p)];
            // The parent's turn also swings the child's offset: under a parent at (0, 1, 0) turned
            // 180 degrees about y, an offset of (1, 0, 0) lands at (-1, 1, 0). Normalizing keeps
            // rounding errors from building up along the chain.
            model[i] = {parent.offset + parent.rotation * local[i].offset, (parent.rotation * local[i].rotation).Normalized()};
        }
    }
}

Vec3 Skeleton::BoxCenter(const std::vector<PartPose>& model, int index) const {
    // A negative index becomes a huge one in the cast, so at() throws for it as well.
    const PartPose& p = model.at(static_cast<size_t>(index));
    return p.offset + p.rotation * bones_.at(static_cast<size_t>(index)).boxCenter;
}

}  // namespace rl
