// Terrain: the ground out to the horizon — flat where the level is played, then a ring of hills high enough to hide the world's edge.
#pragma once

#include <cstdint>

#include "platform/math/Vec3.h"
#include "platform/render/MeshData.h"
#include "platform/scene/Component.h"

namespace rl {

class Scene;

// Centred on its object. Heights rise from 0 at `flatRadius` to about `hillHeight` at
// `hillRadius` and stay there out to `radius`; `dip` lowers the ground between the flat area
// and the hills (below -0.3 m it is drawn as water).
class Terrain : public Component {
public:
    float flatRadius = 65;
    float hillRadius = 150;
    float radius = 200;
    float hillHeight = 22;
    float dip = 0;
    int seed = 1;
    Color groundColor{0.5f, 0.56f, 0.36f, 1};
    Color hillColor{0.42f, 0.5f, 0.3f, 1};
    Color peakColor{0.55f, 0.55f, 0.5f, 1};
    Color waterColor{0.18f, 0.34f, 0.45f, 1};

    // Height above the object of the ground at offset (x, z) from it.
    float HeightAt(float x, float z) const;
    // Flat-shaded facets of the whole terrain in the object's frame, coloured by height.
    MeshData BuildMesh() const;
    // Changes whenever a field that shapes or colours the mesh does, so a renderer knows to rebuild.
    uint64_t Signature() const;

    static Terrain* Main(Scene& scene);
};

}  // namespace rl
