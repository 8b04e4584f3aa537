// NavMeshSource: marks its object's BoxCollider or MeshCollider as walkable floor or as an obstacle.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

// An obstacle's footprint is cut out of the navigation mesh; its top never becomes walkable.
class NavMeshSource : public Component {
public:
    bool walkable = true;
};

}  // namespace rl
