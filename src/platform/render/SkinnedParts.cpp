#include "platform/render/SkinnedParts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/render/ModelLibrary.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rl {

RL_REGISTER_COMPONENT(SkinnedParts) {
    t.Field("bodyColor", &SkinnedParts::bodyColor)
        .Field("headColor", &SkinnedParts::headColor)
        .Field("legColor", &SkinnedParts::legColor)
        .Field("gunColor", &SkinnedParts::gunColor)
        .Field("castShadow", &SkinnedParts::castShadow)
        .Field("model", &SkinnedParts::model)
        .Field("heldModel", &SkinnedParts::heldModel)
        .Field("crosshairClearance", &SkinnedParts::crosshairClearance)
        .Field("dropStates", &SkinnedParts::dropStates);
}

std::string_view SkinnedParts::ModelFor(std::string_view bone) const {
    if (!heldModel.empty())
        if (const Model* held = ModelLibrary::Find(heldModel); held && held->Find(bone)) return heldModel;
    return model;
}

float SkinnedParts::CrosshairFade(const BoneBox& part, std::string_view bone, const Mat4& viewProj, float aspect) const {
    if (crosshairClearance <= 0) return 1;
    // The part's bounds in its own frame: the dressing mesh's, or the unit box the rig's box scales.
    Vec3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
    const Mat4* to = &part.model;
    const Model* dress = ModelLibrary::Find(ModelFor(bone));
    if (const MeshData* mesh = dress ? dress->Find(bone) : nullptr) {
        if (mesh->vertices.empty()) return 1;  // nothing drawn
        lo = hi = mesh->vertices.front().position;
        for (const MeshVertex& v : mesh->vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        to = &part.joint;
    }
    // The screen rectangle round the projected corners, in screen heights from the centre.
    Mat4 m = viewProj * *to;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int c = 0; c < 8; ++c) {
        Vec3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
        if (w <= 1e-4f) return 1;  // reaching behind the eye: too close to judge, and mostly off screen
        Vec3 ndc = m.TransformPoint(p);
        x0 = std::min(x0, ndc.x * aspect * 0.5f), x1 = std::max(x1, ndc.x * aspect * 0.5f);
        y0 = std::min(y0, ndc.y * 0.5f), y1 = std::max(y1, ndc.y * 0.5f);
    }
    float dx = std::max({x0, -x1, 0.0f}), dy = std::max({y0, -y1, 0.0f});
    float t = std::clamp((std::sqrt(dx * dx + dy * dy) - crosshairClearance) / (0.5f * crosshairClearance), 0.0f, 1.0f);
    // Thinned, never hidden: he stays in the picture while what he stands in front of shows through.
    constexpr float kThinnest = 0.15f;
    return kThinnest + (1 - kThinnest) * t * t * (3 - 2 * t);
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
    const auto* look = animator.gameObject().GetComponent<SkinnedParts>();
    bool dropping = look && std::find(look->dropStates.begin(), look->dropStates.end(), animator.currentState()) != look->dropStates.end();
    for (size_t i = 0; i < parts.size() && i < model.size(); ++i) {
        PartPose p = model[i];
        if (dropping) look->Dropped(parts[i].name, animator.normalizedTime(), p);
        Vec3 centre = p.offset + p.rotation * parts[i].boxCenter;
        out.push_back({root * Mat4::TRS(centre, p.rotation, parts[i].boxSize), root * Mat4::TRS(p.offset, p.rotation, {1, 1, 1}),
                       static_cast<int>(i)});
    }
}

void SkinnedParts::Dropped(std::string_view bone, float progress, PartPose& pose) const {
    const Model* held = heldModel.empty() ? nullptr : ModelLibrary::Find(heldModel);
    const MeshData* mesh = held ? held->Find(bone) : nullptr;
    if (!mesh || mesh->vertices.empty()) return;
    // At rest the piece lies on its side on the ground (the object's y = 0) under where the hand
    // is, its length (-y) turned the way it pointed: its +x axis up, lifted by its half-width.
    const Vec3 up{0, 1, 0};
    Vec3 along = pose.rotation * Vec3{0, -1, 0};
    along.y = 0;
    if (along.SqrLength() < 1e-4f) along = {0, 0, 1};
    along = along.Normalized();
    float lowest = 0;
    for (const MeshVertex& v : mesh->vertices) lowest = std::min(lowest, v.position.x);
    Quat rest = Quat::LookRotation(Cross(up, along * -1), along * -1);
    Vec3 ground{pose.offset.x, -lowest, pose.offset.z};
    // It leaves the hand slowly and lands as the body does.
    float t = std::clamp(progress, 0.0f, 1.0f);
    float s = t * t * (3 - 2 * t);
    pose.offset = Lerp(pose.offset, ground, s);
    pose.rotation = Quat::Slerp(pose.rotation, rest, s);
    // The hand may swing it down through the ground on the way: it stays on top.
    float bottom = 0;
    for (const MeshVertex& v : mesh->vertices) bottom = std::min(bottom, pose.offset.y + (pose.rotation * v.position).y);
    pose.offset.y -= bottom;
}

}  // namespace rl
