#include "platform/anim/Skeleton.h"

#include <stdexcept>

namespace rl {

Skeleton::Skeleton(std::vector<Bone> bones) : bones_(std::move(bones)) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        int p = bones_[i].parent;
        if (p >= static_cast<int>(i) || p < -1)
            throw std::invalid_argument("skeleton part \"" + bones_[i].name + "\" must come after its parent");
    }
}

const Skeleton& Skeleton::Soldier() {
    // Sizes in metres, about 1.8 m tall. The torso's joint is the hips; limbs hang from their
    // joints along -y, so a negative pitch swings an arm or a leg forward.
    static const Skeleton soldier({
        {"torso", -1, {0, 0.95f, 0}, {0, 0.3f, 0}, {0.44f, 0.6f, 0.24f}},
        {"head", kTorso, {0, 0.6f, 0}, {0, 0.13f, 0.01f}, {0.24f, 0.26f, 0.26f}},
        {"armL", kTorso, {-0.29f, 0.55f, 0}, {0, -0.3f, 0}, {0.12f, 0.62f, 0.12f}},
        {"armR", kTorso, {0.29f, 0.55f, 0}, {0, -0.3f, 0}, {0.12f, 0.62f, 0.12f}},
        {"legL", kTorso, {-0.12f, 0, 0}, {0, -0.47f, 0}, {0.17f, 0.95f, 0.17f}},
        {"legR", kTorso, {0.12f, 0, 0}, {0, -0.47f, 0}, {0.17f, 0.95f, 0.17f}},
        // Held in the right hand, the barrel running on along the arm.
        {"gun", kArmR, {0, -0.58f, 0.04f}, {0, -0.2f, 0.03f}, {0.07f, 0.5f, 0.12f}},
    });
    return soldier;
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
            model[i] = {parent.offset + parent.rotation * local[i].offset, (parent.rotation * local[i].rotation).Normalized()};
        }
    }
}

Vec3 Skeleton::BoxCenter(const std::vector<PartPose>& model, int index) const {
    const PartPose& p = model.at(static_cast<size_t>(index));
    return p.offset + p.rotation * bones_.at(static_cast<size_t>(index)).boxCenter;
}

}  // namespace rl
