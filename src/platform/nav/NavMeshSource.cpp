/*
 * Registers NavMeshSource as a component type with `walkable` as its one field, and has a rule
 * report a failure when the object has neither collider to supply geometry.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(NavMeshSource) {
    t.Field("walkable", &NavMeshSource::walkable);
    t.Rule([](NavMeshSource& s, LoadContext& ctx) {
        if (!s.gameObject().GetComponent<BoxCollider>() && !s.gameObject().GetComponent<MeshCollider>())
            ctx.Fail("a NavMeshSource needs a BoxCollider or a MeshCollider on its object");
    });
}

}  // namespace rl
