/*
 * Each call takes one of two paths: while world_ is set it is passed on to the NavWorld, otherwise
 * it works on the agent's own fields and transform. Requests made without a world are thereby kept
 * as plain state, and queries answer from that state without a mesh or a planned path.
 */
#include "platform/nav/NavAgent.h"

#include "platform/math/WorldBounds.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(NavAgent) {
    t.Field("speed", &NavAgent::speed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Op("ResetPath", &NavAgent::ResetPath)
        .Op("SetStopped", &NavAgent::SetStopped);
    t.Rule([](NavAgent& a, LoadContext& ctx) {
        if (a.speed < 0) ctx.Fail("speed must not be negative");
        if (a.acceleration < 0) ctx.Fail("acceleration must not be negative");
        // Written as !(radius > 0) so that NaN fails too; the 10000 in the message is kMaxSize
        // spelled out.
        if (!(a.radius > 0) || a.radius > world::kMaxSize) ctx.Fail("radius must be above 0 and at most 10000");
        if (a.stoppingDistance < 0) ctx.Fail("stoppingDistance must not be negative");
    });
}

void NavAgent::OnEnable() { scene().System<NavWorld>().Add(*this); }

void NavAgent::OnDisable() {
    if (world_) world_->Remove(*this);
}

// Without a world, true only means the target was stored: it has not been matched to the mesh.
bool NavAgent::SetDestination(const Vec3& target) {
    if (!world_) {
        // Disabled: remembered for when it is enabled again.
        requested_ = destination_ = target;
        hasDestination_ = true;
        arrived_ = false;
        return true;
    }
    return world_->SetDestination(*this, target);
}

// Without a world destination_ keeps its old value, so hasDestination_ must be asked first.
void NavAgent::ResetPath() {
    if (world_)
        world_->ResetPath(*this);
    else
        hasDestination_ = arrived_ = false;
}

float NavAgent::remainingDistance() const {
    if (world_) return world_->Remaining(*this);
    return hasDestination_ ? Distance(transform().position(), destination_) : 0.0f;
}

NavAgent::PathStatus NavAgent::pathStatus() const {
    if (world_) return world_->Status(*this);
    return hasDestination_ ? PathStatus::Pending : PathStatus::None;
}

Vec3 NavAgent::velocity() const { return world_ ? world_->Velocity(*this) : Vec3{}; }

void NavAgent::SetStopped(bool stopped) {
    if (world_)
        world_->SetStopped(*this, stopped);
    else
        stopped_ = stopped;
}

// Without a world the object goes exactly to `position`, with no search for a near mesh point.
bool NavAgent::Warp(const Vec3& position) {
    if (world_) return world_->Warp(*this, position);
    transform().SetPosition(position);
    return true;
}

}  // namespace rl
