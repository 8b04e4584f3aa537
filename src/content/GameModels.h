// GameModels: Ridgeline's low-poly soldiers (rifleman, sniper, rocket soldier, the player) and their guns as ModelLibrary models on the soldier rig's bones.
#pragma once

#include <array>
#include <string_view>

namespace rl {

class GameModels {
public:
    // The soldier models by the name templates give SkinnedParts.model.
    static constexpr std::array<std::string_view, 4> kSoldiers{"soldier-rifleman", "soldier-sniper", "soldier-rocket", "soldier-player"};

    // Adds every game model to ModelLibrary, once however often it is called; RegisterGameTypes
    // calls it, so every program that registers the game has them before a renderer is made.
    static void Register();
};

}  // namespace rl
