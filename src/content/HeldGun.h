// HeldGun: the look of one gun object of the player's soldier — while the object is active, its model dresses the gun bone of the soldier carrying it.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace rl {

class HeldGun : public Component {
public:
    // One of GunModels::kGuns.
    std::string model;

    // The soldier is the nearest ancestor with a SkinnedParts; the gun in hand is drawn on his
    // rig's gun bone, so it follows his hand through every clip, his fall included.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rl
