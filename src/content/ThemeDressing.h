// ThemeDressing: a theme's scenery beyond the play area (trees, rocks, dunes, houses, cranes...) — placed from the theme file by a generator of its own, drawn only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"

namespace rl {

class GameObject;
class Scene;
class Terrain;

// A theme's "Dressing" block:
//   {"seed": 7, "inner": 58, "outer": 130,
//    "props": [{"model": "prop-pine", "count": 40, "scale": [0.8, 1.3], "tints": [[r, g, b], ...]}, ...]}
// Props stand in the ring between `inner` and `outer` metres around the terrain's centre, never in
// the rectangle the levels are played in, nor in water; each is turned and sized at random and
// takes one of its tints (white without any). The generator is seeded from `seed` alone, so a
// theme always looks the same and the game's own random numbers are never drawn. The props have
// no colliders: nothing in the game can reach them.
class ThemeDressing {
public:
    struct Kind {
        std::string model;
        int count = 0;
        float minScale = 1, maxScale = 1;
        std::vector<Color> tints;
    };
    struct Layout {
        uint32_t seed = 1;
        float inner = 58, outer = 130;
        std::vector<Kind> kinds;
    };
    struct Placement {
        std::string model;
        Vec3 position;
        float yaw = 0, scale = 1;
        Color tint;
    };

    // Where the levels are played, in world x and z, with a margin: no prop stands in it.
    static constexpr float kPlayMinX = -48, kPlayMaxX = 48, kPlayMinZ = -30, kPlayMaxZ = 68;
    static constexpr int kMaxCount = 400;  // per kind
    static constexpr const char* kRootName = "ThemeDressing";

    // Reads and checks a Dressing block; models must be in ModelLibrary. Throws LoadError naming
    // `display` and the field.
    static Layout Parse(const Json& block, const std::string& display);
    // Every prop's place, in the order the kinds list them; `terrain` (may be null) gives the
    // centre, the ground height and the water.
    static std::vector<Placement> Plan(const Layout& layout, const Terrain* terrain);
    // Replaces the scene's dressing with the layout's props, under one root object.
    static GameObject* Place(Scene& scene, const Layout& layout);
};

}  // namespace rl
