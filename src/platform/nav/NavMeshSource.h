// NavMeshSource: marks the BoxCollider or MeshCollider of its object as walkable floor or as an
// obstacle whose footprint is cut out of the navigation mesh.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class NavMeshSource : public Component {
public:
    bool walkable = true;
};

}  // namespace rl
