// SupplyManager: for the current stop, the guns the weapon bar shows and whether the player
// owns a helmet and a shield.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rl {

class SupplyManager : public Component {
public:
    std::vector<int> slot;  // at least 4 entries (scene data)
    int hasShied = 0;
    int hasHat = 0;

    // Reads "Slot1".."Slot4" into slot[0..3], then "Shield" and "Hat".
    void LoadSupply();
    // Fills the slots with 0..3 and owns both supplies, in memory only.
    void UnlockAll();
};

}  // namespace rl
