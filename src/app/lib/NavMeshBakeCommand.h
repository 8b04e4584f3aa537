// The `bake-navmesh` job: writes the navigation mesh of every level of the resources folder into navmesh/.
#pragma once

#include <cstdio>

#include "app/lib/Commands.h"

namespace rl {

// Bakes each levels/NAME.json into navmesh/NAME.bin, removes bakes whose level is gone, and then
// loads each level as the game does to see that its load is served by the new bake. One line per
// level on `out`; 0, or 1 when a level could not be baked or its load would not use the bake.
int RunBakeNavMeshCommand(const CommonOptions& common, std::FILE* out);

}  // namespace rl
