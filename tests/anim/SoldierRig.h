// The bundled soldier rig, loaded once for the animation and render tests, and its parts by name.
#pragma once

#include "platform/anim/Rig.h"
#include "platform/resources/Resources.h"

namespace rl::test {

inline const std::shared_ptr<const Rig>& SoldierRig() {
    static const std::shared_ptr<const Rig> rig = Rig::Load(Resources(RIDGELINE_SOURCE_RESOURCES), "rigs/soldier");
    return rig;
}

inline int SoldierPart(const char* name) { return SoldierRig()->skeleton.Find(name); }

}  // namespace rl::test
