#include "platform/render/SkinnedParts.h"

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Transform.h"

namespace rl {

RL_REGISTER_COMPONENT(SkinnedParts) {
    t.Field("bodyColor", &SkinnedParts::bodyColor)
        .Field("headColor", &SkinnedParts::headColor)
        .Field("legColor", &SkinnedParts::legColor)
        .Field("gunColor", &SkinnedParts::gunColor)
        .Field("castShadow", &SkinnedParts::castShadow)
        .Field("model", &SkinnedParts::model);
}

Color SkinnedParts::ColorOf(const Animator& animator, int index) const {
    const auto& parts = animator.skeleton().parts();
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) return bodyColor;
    std::string_view name = parts[static_cast<size_t>(index)].name;
    if (name.find("head") != std::string_view::npos) return headColor;
    if (name.find("leg") != std::string_view::npos) return legColor;
    if (name.find("gun") != std::string_view::npos) return gunColor;
    return bodyColor;
}

void SkinnedParts::PoseBoxes(const Animator& animator, const Transform& at, std::vector<BoneBox>& out) {
    thread_local std::vector<PartPose> local, model;
    animator.SamplePose(local);
    const Skeleton& skeleton = animator.skeleton();
    skeleton.ToModelSpace(local, model);
    Mat4 root = Mat4::TRS(at.position(), at.rotation(), at.lossyScale());
    out.clear();
    const auto& parts = skeleton.parts();
    for (size_t i = 0; i < parts.size() && i < model.size(); ++i) {
        const PartPose& p = model[i];
        Vec3 centre = p.offset + p.rotation * parts[i].boxCenter;
        out.push_back({root * Mat4::TRS(centre, p.rotation, parts[i].boxSize), root * Mat4::TRS(p.offset, p.rotation, {1, 1, 1}),
                       static_cast<int>(i)});
    }
}

}  // namespace rl
