/*
 * Loads a sky's four settings, refuses a sun size outside 0 to 20 degrees, and picks the scene's
 * sky by a fresh search on each call, so no pointer is kept between calls.
 */
#include "platform/render/Sky.h"

#include <vector>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(Sky) {
    t.Field("zenithColor", &Sky::zenithColor)
        .Field("horizonColor", &Sky::horizonColor)
        .Field("sunColor", &Sky::sunColor)
        .Field("sunSize", &Sky::sunSize);
    t.Rule([](Sky& s, LoadContext& ctx) {
        if (s.sunSize < 0 || s.sunSize > 20) ctx.Fail("sunSize: must be between 0 and 20 degrees");
    });
}

Sky* Sky::Main(Scene& scene) {
    std::vector<Sky*> all;
    scene.FindObjectsOfType(all);
    for (Sky* s : all)
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace rl
