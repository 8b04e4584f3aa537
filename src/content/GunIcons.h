// GunIcons: each gun's interface sprite, its model's side outline rasterised from the same mesh the soldier holds.
#pragma once

#include <string>

#include "platform/render/SpriteLibrary.h"

namespace rl {

class GunIcons {
public:
    // The sprite name of gun `number` ("gun0" .. "gun5"), the name the scene's icons use.
    static std::string Name(int number) { return "gun" + std::to_string(number); }
    // Gun `number` seen from its right side, muzzle to the right, fitted into the unit square
    // with its proportions kept. Empty for a number outside the catalogue. The outline is drawn
    // on the first sample, so registering the icons costs nothing until something paints them.
    static SpriteLibrary::Shape Shape(int number);
};

}  // namespace rl
